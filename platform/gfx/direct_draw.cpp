// The DirectDraw-shaped face: display mode, flip chain, off-screen images,
// keyed and stretched blits, colour fills, loss and restore.
#include "platform/gfx/direct_draw.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/blit_kernels.h"
#include "platform/gfx/fault_hooks.h"
#include "platform/gfx/pixel_rules.h"

namespace plat::gfx {

cDirectDraw::~cDirectDraw() = default;

eGfxResult cDirectDraw::SetCooperativeLevel(bool) {
  // Nothing is recorded here: the call only gives the fault hook a chance to fail and otherwise
  // reports success.
  if (auto f = TakeFault(eFaultPoint::SetCooperativeLevel)) return *f;
  return eGfxResult::Ok;
}

eGfxResult cDirectDraw::SetDisplayMode(int nWidth, int nHeight, int nBpp, int) {
  if (auto f = TakeFault(eFaultPoint::SetDisplayMode)) return *f;
  // The size goes through IsImageSizeAllowed and the depth must be one of the four accepted
  // values; on refusal the previous mode stays in force unchanged.
  if (!IsImageSizeAllowed(nWidth, nHeight) || (nBpp != 8 && nBpp != 16 && nBpp != 24 && nBpp != 32))
    return eGfxResult::InvalidCall;
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  m_nBpp = nBpp;
  return eGfxResult::Ok;
}

eGfxResult cDirectDraw::RestoreDisplayMode() { return eGfxResult::Ok; }

ePixelFormat cDirectDraw::GetScreenFormat() const {
  switch (m_nBpp) {
    case 8:
      return ePixelFormat::P8;
    case 16:
      return m_SixteenBit;
    default:
      return ePixelFormat::X8R8G8B8;  // 24-bit screens are kept as 32-bit pixels
  }
}

void cDirectDraw::Track(const cImagePtr& p) {
  // Rid of released images once the list has doubled since: a screen of
  // thousands of texts, each a surface, would otherwise walk the whole list
  // for every one made.
  if (m_Made.size() >= 2 * m_nMadeKept + 16) {
    // Worked through: with m_nMadeKept at 0 the first pass runs when the list reaches 16 entries;
    // if 10 images survive, m_nMadeKept becomes 10 and the next pass waits for 36 entries.
    std::erase_if(m_Made, [](const std::weak_ptr<cImage>& w) { return w.expired(); });
    m_nMadeKept = m_Made.size();
  }
  m_Made.push_back(p);
}

eGfxResult cDirectDraw::CreatePrimary(int nBackBuffers, cImagePtr& pPrimary) {
  // The out pointer is emptied first, so every failure, the fault hook's included, leaves the
  // caller holding nothing.
  pPrimary.reset();
  if (auto f = TakeFault(eFaultPoint::CreatePrimary)) return *f;
  const ePixelFormat fmt = GetScreenFormat();
  // A second call replaces the chain: the object lets go of the old primary and back buffers,
  // which then live on only where the caller still holds them.
  m_pPrimary = std::make_shared<cImage>(m_nWidth, m_nHeight, fmt, ePool::Video, false);
  m_Backs.clear();
  // The count is clamped: below 0 gives a windowed primary with no back buffers, and above 2 gives
  // two.
  for (int i = 0; i < std::clamp(nBackBuffers, 0, 2); ++i)
    m_Backs.push_back(std::make_shared<cImage>(m_nWidth, m_nHeight, fmt, ePool::Video, false));
  Track(m_pPrimary);
  for (const cImagePtr& p : m_Backs) Track(p);
  pPrimary = m_pPrimary;
  return eGfxResult::Ok;
}

eGfxResult cDirectDraw::GetAttachedBackBuffer(cImagePtr& pBack) {
  pBack.reset();
  if (auto f = TakeFault(eFaultPoint::GetAttachedSurface)) return *f;
  if (m_Backs.empty()) return eGfxResult::InvalidCall;
  pBack = m_Backs.front();
  return eGfxResult::Ok;
}

eGfxResult cDirectDraw::CreateOffscreen(int nWidth, int nHeight, bool bSystemMemory,
                                        cImagePtr& pImage) {
  pImage.reset();
  // The size check comes before the fault hook, so a refused size always reports InvalidCall.
  if (!IsImageSizeAllowed(nWidth, nHeight)) return eGfxResult::InvalidCall;
  if (auto f =
          TakeFault(bSystemMemory ? eFaultPoint::CreateSystemImage : eFaultPoint::CreateVideoImage))
    return *f;
  pImage = std::make_shared<cImage>(nWidth, nHeight, GetScreenFormat(),
                                    bSystemMemory ? ePool::System : ePool::Video, false);
  // When the primary already has a palette, the new image shares it whatever its format, so 8-bit
  // off-screen images show through the screen's colours.
  if (m_pPrimary && m_pPrimary->GetPalette()) pImage->SetPalette(m_pPrimary->GetPalette());
  Track(pImage);
  return eGfxResult::Ok;
}

eGfxResult cDirectDraw::CreatePalette(const GFXPALENTRY* pEntries256,
                                      std::shared_ptr<cPalette>& pPalette) {
  pPalette.reset();
  if (auto f = TakeFault(eFaultPoint::CreatePalette)) return *f;
  pPalette = std::make_shared<cPalette>();
  // Without entries the palette keeps the all-zero table that the cPalette constructor fills in.
  if (pEntries256) pPalette->SetEntries(0, 256, pEntries256);
  return eGfxResult::Ok;
}

eGfxResult cDirectDraw::SetPalette(cImage& primary, const std::shared_ptr<cPalette>& pPalette) {
  if (auto f = TakeFault(eFaultPoint::SetPalette)) return *f;
  primary.SetPalette(pPalette);
  // The palette belongs to the screen: every image of the chain shows through it.
  if (&primary == m_pPrimary.get())
    for (const cImagePtr& p : m_Backs) p->SetPalette(pPalette);
  // Other tracked 8-bit images that have no palette yet take this one. Those already given a
  // palette keep theirs, and released images fail the lock and are passed over.
  for (const auto& w : m_Made)
    if (auto p = w.lock(); p && p->GetFormat() == ePixelFormat::P8 && !p->GetPalette())
      p->SetPalette(pPalette);
  return eGfxResult::Ok;
}

eGfxResult cDirectDraw::SetColorKey(cImage& image, uint32_t dwKey) {
  if (auto f = TakeFault(eFaultPoint::SetColorKey)) return *f;
  image.SetColorKey(dwKey);
  return eGfxResult::Ok;
}

eGfxResult cDirectDraw::CheckPair(cImage& dst, cImage& src) const {
  // A lost image reports SurfaceLost even when it is also locked, and a format mismatch is
  // reported only for two usable images.
  if (dst.IsLost() || src.IsLost()) return eGfxResult::SurfaceLost;
  if (dst.IsLocked() || src.IsLocked()) return eGfxResult::SurfaceBusy;
  if (dst.GetFormat() != src.GetFormat()) return eGfxResult::InvalidCall;
  return eGfxResult::Ok;
}

eGfxResult cDirectDraw::Blt(const cImageView& dst, const cImageView& src, bool bSrcKey) {
  if (auto f = TakeFault(eFaultPoint::Blt)) return *f;
  if (!dst.GetImage() || !src.GetImage()) return eGfxResult::InvalidCall;
  cImage& dstImage = *dst.GetImage();
  cImage& srcImage = *src.GetImage();
  if (eGfxResult r = CheckPair(dstImage, srcImage); Failed(r)) return r;
  if (!src.IsInsideImage() || !dst.IsInsideImage()) return eGfxResult::InvalidCall;
  // The key is used only when it is asked for and the source image has one; otherwise every source
  // pixel is copied.
  const bool bKey = bSrcKey && srcImage.HasColorKey();
  // Equal sizes take the plain copy. Any difference in width or height, such as a 32x32 source
  // into a 64x32 view, takes the stretch.
  if (dst.GetWidth() == src.GetWidth() && dst.GetHeight() == src.GetHeight())
    CopyRect(dst, src, bKey, srcImage.GetColorKey());
  else
    StretchRect(dst, src, bKey, srcImage.GetColorKey());
  // Windowed drawing: a blit into the primary is shown at once.
  if (&dstImage == m_pPrimary.get()) ShowPrimary();
  return eGfxResult::Ok;
}

eGfxResult cDirectDraw::Blt(cImage& dst, const GFXRECT& dstRect, cImage& src,
                            const GFXRECT& srcRect, bool bSrcKey) {
  return Blt(cImageView(&dst, dstRect), cImageView(&src, srcRect), bSrcKey);
}

eGfxResult cDirectDraw::BltFast(cImage& dst, int x, int y, cImage& src, const GFXRECT& srcRect,
                                bool bSrcKey) {
  const cImageView source(&src, srcRect);
  // The destination view starts at x, y with the source view's width and height, and Blt's checks
  // then apply to it as to any other view.
  return Blt(cImageView(dst).Sub(x, y, source.GetWidth(), source.GetHeight()), source, bSrcKey);
}

eGfxResult cDirectDraw::ColorFill(cImage& dst, const GFXRECT* pRect, uint32_t dwValue) {
  // Fills share the Blt fault point, so a fault armed for blits can also fail a fill.
  if (auto f = TakeFault(eFaultPoint::Blt)) return *f;
  if (dst.IsLost()) return eGfxResult::SurfaceLost;
  if (dst.IsLocked()) return eGfxResult::SurfaceBusy;
  // Worked: on a 100x50 image the rectangle -10,-10 to 200,200 clips to 0,0,100,50 and takes the
  // whole-image path below.
  const cImageView area = pRect ? cImageView(&dst, *pRect).ClipToImage() : cImageView(dst);
  // A rectangle that IsInsideImage refuses after clipping writes nothing, and the call still
  // reports Ok.
  const GFXRECT& r = area.GetRect();
  // A fill of the whole image waits for its first drawing: a surface is
  // filled as it is made, and a picture's pixels replace the fill at once.
  if (r.nLeft == 0 && r.nTop == 0 && r.nRight == dst.GetWidth() && r.nBottom == dst.GetHeight())
    dst.FillRaw(dwValue);
  else if (area.IsInsideImage())
    FillRectRaw(area, dwValue);
  if (&dst == m_pPrimary.get()) ShowPrimary();
  return eGfxResult::Ok;
}

eGfxResult cDirectDraw::Flip() {
  if (auto f = TakeFault(eFaultPoint::Flip)) {
    // As a display change would: the video-memory images are gone.
    if (*f == eGfxResult::SurfaceLost) LoseSurfaces();
    return *f;
  }
  // Flip needs a full-screen chain, so a windowed primary with no back buffers, or no primary at
  // all, is refused.
  if (!m_pPrimary || m_Backs.empty()) return eGfxResult::InvalidCall;
  if (m_pPrimary->IsLost()) return eGfxResult::SurfaceLost;
  for (const cImagePtr& p : m_Backs)
    if (p->IsLost()) return eGfxResult::SurfaceLost;
  // front <- back 1 <- back 2 <- front: the drawing target stays the first back buffer.
  m_pPrimary->SwapBits(*m_Backs[0]);
  if (m_Backs.size() > 1) m_Backs[0]->SwapBits(*m_Backs[1]);
  ShowPrimary();
  return eGfxResult::Ok;
}

void cDirectDraw::ShowPrimary() {
  // A lost primary is not handed to the presenter.
  if (m_pPrimary && !m_pPrimary->IsLost()) PresentImage(*m_pPrimary);
}

eGfxResult cDirectDraw::Restore(cImage& image) {
  // Orphaned images cannot come back, and SetLost keeps them lost on its own as well. Other images
  // were zeroed when they were lost, so their owner must redraw.
  if (image.IsOrphaned()) return eGfxResult::SurfaceLost;
  image.SetLost(false);
  return eGfxResult::Ok;
}

void cDirectDraw::LoseSurfaces() {
  // System-memory images come through a loss untouched; only the video pool is marked.
  for (const auto& w : m_Made)
    if (auto p = w.lock(); p && p->GetPool() == ePool::Video) p->SetLost(true);
}

int cDirectDraw::CountLiveImages() const {
  int n = 0;
  for (const auto& w : m_Made) {
    cImagePtr p = w.lock();
    if (!p) continue;
    long nOwn = 2;  // the local copy and the object's own chain reference
    // Images outside the chain hold no reference of this object, so only the local copy counts.
    // Worked: an off-screen image the caller still holds has use_count 2 against nOwn 1 and
    // counts; an unheld back buffer has 2 against 2 and does not.
    if (p != m_pPrimary && std::find(m_Backs.begin(), m_Backs.end(), p) == m_Backs.end()) nOwn = 1;
    if (p.use_count() > nOwn) ++n;
  }
  return n;
}

}  // namespace plat::gfx
