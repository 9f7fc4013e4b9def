// The Direct3D-shaped device: resources, scene bracket, render targets,
// clears, present, loss and reset. The quad rasteriser is quad_raster.cpp.
#include "platform/gfx/d3d_device.h"

#include <algorithm>
#include <mutex>

#include "platform/gfx/bitmap_rows.h"
#include "platform/gfx/blit_kernels.h"
#include "platform/gfx/bmp_reader.h"
#include "platform/gfx/fault_hooks.h"
#include "platform/gfx/pixel_rules.h"

namespace plat::gfx {

namespace {
// Guards g_DefaultCaps, which SetDefaultCaps writes and each device's constructor copies, so a
// copy never sees a half-written set of capabilities.
std::mutex g_CapsMutex;
GFXCAPS g_DefaultCaps;

// The five formats any image made through MakeImage may have; the back buffer's own formats are
// checked separately in Create.
bool IsTextureFormat(ePixelFormat f) {
  return f == ePixelFormat::A8R8G8B8 || f == ePixelFormat::A1R5G5B5 ||
         f == ePixelFormat::X8R8G8B8 || f == ePixelFormat::R5G6B5 || f == ePixelFormat::X1R5G5B5;
}
}  // namespace

void SetDefaultCaps(const GFXCAPS& caps) {
  std::lock_guard<std::mutex> lock(g_CapsMutex);
  g_DefaultCaps = caps;
}

GFXCAPS GetDefaultCaps() {
  std::lock_guard<std::mutex> lock(g_CapsMutex);
  return g_DefaultCaps;
}

eGfxResult cD3DDevice::Create(const GFXPRESENTPARAMS& params, bool bSoftwareVertexProcessing,
                              std::unique_ptr<cD3DDevice>& pDevice) {
  // Emptied first so that every failing return below leaves the caller with no device.
  pDevice.reset();
  // The fault hook comes before the argument checks, so an injected failure is returned even for
  // parameters that would be accepted.
  if (auto f = TakeFault(bSoftwareVertexProcessing ? eFaultPoint::CreateDeviceSoftware
                                                   : eFaultPoint::CreateDeviceHardware))
    return *f;
  if (!IsImageSizeAllowed(params.nWidth, params.nHeight) ||
      (params.BackBufferFormat != ePixelFormat::X8R8G8B8 &&
       params.BackBufferFormat != ePixelFormat::R5G6B5 &&
       params.BackBufferFormat != ePixelFormat::A1R5G5B5))
    return eGfxResult::InvalidCall;
  pDevice = std::make_unique<cD3DDevice>(params);
  return eGfxResult::Ok;
}

// Capabilities are copied once here; a later SetDefaultCaps does not reach an existing device.
// Drawing starts on the back buffer.
cD3DDevice::cD3DDevice(const GFXPRESENTPARAMS& params)
    : m_Params(params), m_Caps(GetDefaultCaps()) {
  m_pBackBuffer = std::make_shared<cImage>(params.nWidth, params.nHeight, params.BackBufferFormat,
                                           ePool::Default, true);
  m_pTarget = m_pBackBuffer.get();
}

cD3DDevice::~cD3DDevice() = default;

eGfxResult cD3DDevice::MakeImage(int nWidth, int nHeight, ePixelFormat format, ePool pool,
                                 bool bRenderTarget, cImagePtr& pImage) {
  pImage.reset();
  if (!IsImageSizeAllowed(nWidth, nHeight) || !IsTextureFormat(format))
    return eGfxResult::InvalidCall;
  // Render targets exist only in the Default pool; asking for one elsewhere is InvalidCall before
  // any hook is consulted.
  if (bRenderTarget && pool != ePool::Default) return eGfxResult::InvalidCall;
  // From here Video counts as Default, so such images are tracked in m_DefaultPool and are lost
  // and orphaned with it.
  if (pool == ePool::Video) pool = ePool::Default;
  const bool bVideo = pool == ePool::Default || pool == ePool::Managed;
  if (auto f = TakeFault(bVideo ? eFaultPoint::CreateVideoImage : eFaultPoint::CreateSystemImage))
    return *f;
  // While lost, Default images are refused but Managed and System ones are still made.
  if (pool == ePool::Default && m_bLost) return eGfxResult::DeviceLost;
  pImage = std::make_shared<cImage>(nWidth, nHeight, format, pool, bRenderTarget);
  // Released images are dropped from the list once it has doubled, so it
  // stays in step with the live ones however many come and go.
  if (m_Made.size() >= 2 * m_nMadeKept + 16) {
    std::erase_if(m_Made, [](const std::weak_ptr<cImage>& w) { return w.expired(); });
    // Example: with 10 kept, the sweep runs once the list reaches 36 entries; if 30 of those were
    // released, 6 remain and the next sweep waits for 28.
    m_nMadeKept = m_Made.size();
  }
  m_Made.push_back(pImage);
  if (pool == ePool::Default) {
    // Swept on every Default image, so LoseDevice and Reset walk only live images.
    std::erase_if(m_DefaultPool, [](const std::weak_ptr<cImage>& w) { return w.expired(); });
    m_DefaultPool.push_back(pImage);
  }
  return eGfxResult::Ok;
}

eGfxResult cD3DDevice::CreateTexture(int nWidth, int nHeight, ePixelFormat format, ePool pool,
                                     bool bRenderTarget, cImagePtr& pTexture) {
  return MakeImage(nWidth, nHeight, format, pool, bRenderTarget, pTexture);
}

eGfxResult cD3DDevice::CreateOffscreenPlain(int nWidth, int nHeight, ePixelFormat format,
                                            cImagePtr& pImage) {
  return MakeImage(nWidth, nHeight, format, ePool::System, false, pImage);
}

eGfxResult cD3DDevice::CreateTextureFromBitmap(const cBitmap& bitmap, int nTexWidth, int nTexHeight,
                                               ePixelFormat format, ePool pool, uint32_t dwKeyArgb,
                                               cImagePtr& pTexture) {
  // An empty bitmap is refused before MakeImage, so no texture is made or counted for it.
  if (bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0) return eGfxResult::InvalidCall;
  // Going through MakeImage gives the same size, format, pool and fault rules as CreateTexture,
  // never as a render target.
  if (eGfxResult r = MakeImage(nTexWidth, nTexHeight, format, pool, false, pTexture); Failed(r))
    return r;
  cImage& t = *pTexture;
  // A key whose alpha is not 0xFF keys nothing: no colour of 24 bits
  // equals 0xFFFFFFFF.
  const uint32_t dwKeyRgb = (dwKeyArgb >> 24) == 0xFF ? dwKeyArgb & 0xFFFFFF : 0xFFFFFFFFu;
  // Each pixel the bitmap covers is written once; the padding of a texture
  // larger than its bitmap is transparent black, as a new image reads.
  const bool bCovered = nTexWidth <= bitmap.GetWidth() && nTexHeight <= bitmap.GetHeight();
  // When the bitmap covers every texel all will be written, so the old contents are not needed;
  // otherwise the padding must keep what a new image reads.
  uint8_t* pBits = bCovered ? t.GetBitsToOverwrite() : t.GetBits();
  // The visitor hands the lambda a texel of the format's type and the narrowing function for
  // opaque colours; keyed pixels become texel 0.
  VisitTexelRule(format, [&](auto texel, auto opaque) {
    using TEXEL = decltype(texel);
    WriteBitmapRows<TEXEL>(pBits, size_t(t.GetPitch()), nTexWidth, nTexHeight, bitmap,
                           [dwKeyRgb, opaque](uint32_t c) {
                             // Only the 24 RGB bits are compared. Example: key 0xFF00FF00 keys
                             // 0x00FF00, while key 0x00FF00FF becomes 0xFFFFFFFF and matches
                             // nothing.
                             return (c & 0xFFFFFF) == dwKeyRgb ? TEXEL{0} : opaque(c);
                           });
  });
  return eGfxResult::Ok;
}

// Checks run hook, device loss, lost target, then shape; the copy is made only between images of
// equal size and format with the destination in the System pool.
eGfxResult cD3DDevice::GetRenderTargetData(const cImage& renderTarget, cImage& systemImage) {
  if (auto f = TakeFault(eFaultPoint::GetRenderTargetData)) return *f;
  if (m_bLost) return eGfxResult::DeviceLost;
  if (renderTarget.IsLost()) return eGfxResult::InvalidCall;
  if (renderTarget.GetWidth() != systemImage.GetWidth() ||
      renderTarget.GetHeight() != systemImage.GetHeight() ||
      renderTarget.GetFormat() != systemImage.GetFormat() || systemImage.GetPool() != ePool::System)
    return eGfxResult::InvalidCall;
  CopyRect(cImageView(systemImage), cConstImageView(renderTarget), false, 0);
  return eGfxResult::Ok;
}

// The mirror of GetRenderTargetData: the source must be a System image matching the target, which
// must not be lost.
eGfxResult cD3DDevice::UpdateSurface(const cImage& systemImage, cImage& target) {
  if (auto f = TakeFault(eFaultPoint::UpdateSurface)) return *f;
  if (m_bLost) return eGfxResult::DeviceLost;
  if (target.IsLost()) return eGfxResult::InvalidCall;
  if (systemImage.GetWidth() != target.GetWidth() ||
      systemImage.GetHeight() != target.GetHeight() ||
      systemImage.GetFormat() != target.GetFormat() || systemImage.GetPool() != ePool::System)
    return eGfxResult::InvalidCall;
  CopyRect(cImageView(target), cConstImageView(systemImage), false, 0);
  return eGfxResult::Ok;
}

eGfxResult cD3DDevice::BeginScene() {
  if (auto f = TakeFault(eFaultPoint::BeginScene)) return *f;
  // The hook is checked before nesting, so an injected failure leaves the scene flag untouched.
  if (m_bInScene) return eGfxResult::InvalidCall;
  m_bInScene = true;
  return eGfxResult::Ok;
}

eGfxResult cD3DDevice::EndScene() {
  if (!m_bInScene) return eGfxResult::InvalidCall;
  m_bInScene = false;
  return eGfxResult::Ok;
}

eGfxResult cD3DDevice::SetRenderTarget(cImage* pTarget) {
  if (auto f = TakeFault(eFaultPoint::SetRenderTarget)) return *f;
  // A target that is merely lost is accepted here; Clear then refuses it until a reset.
  if (!pTarget || !pTarget->IsRenderTarget() || pTarget->IsOrphaned())
    return eGfxResult::InvalidCall;
  m_pTarget = pTarget;
  return eGfxResult::Ok;
}

eGfxResult cD3DDevice::Clear(const GFXRECT* pRects, int nRects, uint32_t dwArgb) {
  if (m_bLost) return eGfxResult::Ok;  // a lost device accepts and drops drawing
  // The device is fine but the target was lost with an earlier loss.
  if (!m_pTarget || m_pTarget->IsLost()) return eGfxResult::InvalidCall;
  cImage& t = *m_pTarget;
  // Converted once into the target's raw pixel value, shared by every rectangle.
  const uint32_t v = ArgbToPixel(dwArgb, t.GetFormat());
  if (!pRects) {
    // A whole clear of pixels nobody has used yet is only noted.
    t.FillRaw(v);
    return eGfxResult::Ok;
  }
  for (int i = 0; i < nRects; ++i) {
    // Each rectangle is clipped to the image; one left with nothing inside it is skipped.
    const cImageView area = cImageView(&t, pRects[i]).ClipToImage();
    if (area.IsInsideImage()) FillRectRaw(area, v);
  }
  return eGfxResult::Ok;
}

eGfxResult cD3DDevice::Present() {
  if (auto f = TakeFault(eFaultPoint::Present)) {
    // An injected DeviceLost also loses the device, not yet resettable, so later calls see the
    // loss until MakeResettable.
    if (*f == eGfxResult::DeviceLost) LoseDevice(false);
    return *f;
  }
  if (m_bLost) return eGfxResult::DeviceLost;
  PresentImage(*m_pBackBuffer);
  return eGfxResult::Ok;
}

eGfxResult cD3DDevice::TestCooperativeLevel() const {
  if (!m_bLost) return eGfxResult::Ok;
  return m_bResettable ? eGfxResult::DeviceNotReset : eGfxResult::DeviceLost;
}

eGfxResult cD3DDevice::Reset(const GFXPRESENTPARAMS& params) {
  // An unresettable loss is reported before the hook, so the hook is only consulted when a reset
  // could succeed.
  if (m_bLost && !m_bResettable) return eGfxResult::DeviceLost;
  if (auto f = TakeFault(eFaultPoint::Reset)) return *f;
  if (!IsImageSizeAllowed(params.nWidth, params.nHeight)) return eGfxResult::InvalidCall;
  // Everything of the old default pool is gone for good; its owners make new ones.
  for (const auto& w : m_DefaultPool)
    if (auto p = w.lock()) p->SetOrphaned();
  m_DefaultPool.clear();
  // The previous back buffer is orphaned too, so anyone still holding it can tell it is gone.
  if (m_pBackBuffer) m_pBackBuffer->SetOrphaned();
  m_Params = params;
  m_pBackBuffer = std::make_shared<cImage>(params.nWidth, params.nHeight, params.BackBufferFormat,
                                           ePool::Default, true);
  m_pTarget = m_pBackBuffer.get();
  // The texture is unbound and stage, factor, blending and scene bracket return to a fresh
  // device's state.
  m_pTexture = nullptr;
  m_Stage = {};
  m_dwTFactor = 0xFFFFFFFF;
  m_bBlend = false;
  m_bInScene = false;
  m_bLost = false;
  m_bResettable = false;
  return eGfxResult::Ok;
}

// Default images are only marked lost here; Reset later orphans them. Managed and System images
// are untouched.
void cD3DDevice::LoseDevice(bool bResettable) {
  m_bLost = true;
  m_bResettable = bResettable;
  m_bInScene = false;
  for (const auto& w : m_DefaultPool)
    if (auto p = w.lock()) p->SetLost(true);
  if (m_pBackBuffer) m_pBackBuffer->SetLost(true);
}

// Released images awaiting the next sweep are still in m_Made, so its size alone would overcount.
int cD3DDevice::CountLiveImages() const {
  int n = 0;
  for (const auto& w : m_Made)
    if (!w.expired()) ++n;
  return n;
}

eGfxResult cD3DDevice::SetDialogBoxMode(bool bOn) {
  // The mode is only recorded; the hook is its sole way to fail.
  if (auto f = TakeFault(eFaultPoint::SetDialogBoxMode)) return *f;
  m_bDialogMode = bOn;
  return eGfxResult::Ok;
}

}  // namespace plat::gfx
