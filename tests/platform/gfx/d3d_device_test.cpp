// The Direct3D-shaped face: texel mapping of quads, the stage operations and
// blending (expected values from the rounding rules), 16-bit targets, rotated
// quads, clears, resources, loss and reset, and the fault hooks.
#include "platform/gfx/d3d_device.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/bmp_reader.h"
#include "platform/gfx/fault_hooks.h"
#include "platform/gfx/pixel_rules.h"

namespace plat::gfx {
namespace {

// The quad the drawing library builds for a blit: corners at pixel edges
// (-0.5), texture coordinates over the allocated texture size.
void MakeBlitQuad(GFXVERTEX* v, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                  const cImage& tex, uint32_t dwDiffuse = 0xFFFFFFFF) {
  // Corners sit half a pixel before the integer edges. For x = 0 and w = 8 the quad runs from -0.5
  // to 7.5, so pixel centres 0 through 7 fall inside it and no centre lies on an edge.
  const float x0 = float(x) - 0.5f, x1 = float(x + w) - 0.5f;
  const float y0 = float(y) - 0.5f, y1 = float(y + h) - 0.5f;
  // u is divided by the texture's allocated width, not by the source rectangle's width, so a
  // padded texture still maps texel columns one to one. For sx = 2, sw = 6 on a 16-wide texture, u
  // runs from 0.125 to 0.5. A negative sw gives u1 below u0, which the mirrored cases use.
  const float u0 = float(sx) / float(tex.GetWidth()), u1 = float(sx + sw) / float(tex.GetWidth());
  const float t0 = float(sy) / float(tex.GetHeight()), t1 = float(sy + sh) / float(tex.GetHeight());
  // Corners go in the order top-left, bottom-left, top-right, bottom-right by texture coordinates,
  // (u0,t0), (u0,t1), (u1,t0), (u1,t1). The hand-built vertices in the rotated and degenerate
  // tests keep the same texture-coordinate order.
  v[0] = {x0, y0, 0, 1, dwDiffuse, u0, t0};
  v[1] = {x0, y1, 0, 1, dwDiffuse, u0, t1};
  v[2] = {x1, y0, 0, 1, dwDiffuse, u1, t0};
  v[3] = {x1, y1, 0, 1, dwDiffuse, u1, t1};
}

// Every test gets a freshly created 32 x 16 device with cleared faults and default capabilities.
class D3DDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fault hooks and default capabilities are set through free functions, not through the device.
    // So a FailNext left armed, or caps set by InjectedCapabilities, are cleared here and in
    // TearDown before the next test can see them.
    ClearAllFaults();
    SetDefaultCaps({});
    GFXPRESENTPARAMS pp;
    // Clipping cases are sized against this 32 x 16 back buffer: x = 28 with w = 8 crosses the
    // right edge, and a clear at 30,14 crosses the corner.
    pp.nWidth = 32, pp.nHeight = 16;
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null device.
    ASSERT_EQ(cD3DDevice::Create(pp, false, m_pDev), eGfxResult::Ok);
  }
  void TearDown() override { ClearAllFaults(); }

  // The default is a managed A8R8G8B8 sampling texture. Render targets must pass ePool::Default,
  // since ResourcesAndFaults shows other pools refused for them. EXPECT is used because ASSERT
  // cannot appear in a function that returns a value.
  cImagePtr Texture(int w, int h, ePixelFormat f = ePixelFormat::A8R8G8B8,
                    ePool pool = ePool::Managed, bool bRT = false) {
    cImagePtr p;
    EXPECT_EQ(m_pDev->CreateTexture(w, h, f, pool, bRT, p), eGfxResult::Ok);
    return p;
  }
  // Binds tex before each draw, so the texture bound last stays current after the call. The stage,
  // blend state and render target are whatever the caller set.
  void Blit(cImage& tex, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
            uint32_t dwDiffuse = 0xFFFFFFFF) {
    GFXVERTEX v[4];
    MakeBlitQuad(v, x, y, w, h, sx, sy, sw, sh, tex, dwDiffuse);
    m_pDev->SetTexture(&tex);
    ASSERT_EQ(m_pDev->DrawQuad(v), eGfxResult::Ok);
  }
  // The stage set-up of the library's blits.
  static GFXTEXTURESTAGE BlitStage(int nColorOp = TOP_MODULATE, int nAlphaOp = TOP_SELECTARG1) {
    // Colour is texture times diffuse and alpha is texture alone. With a white diffuse, the
    // texel-mapping test expects texels back unchanged, so modulating by 255 must leave a channel
    // as it is.
    return {nColorOp, TA_TEXTURE, TA_DIFFUSE, nAlphaOp, TA_TEXTURE, TA_DIFFUSE};
  }
  // Owned by the fixture and recreated in each SetUp. Tests that need another back-buffer format
  // make their own local device.
  std::unique_ptr<cD3DDevice> m_pDev;
};

TEST_F(D3DDeviceTest, TexelMappingOfBlitQuads) {
  struct CASE {
    const char* szName;
    int nTexWidth, x, w, sx, sw;
    // Each entry is the texel expected at one destination pixel. The expected column is floor of
    // sx + (px - x + 0.5) * sw / w, wrapped into the texture. For "2:1" pixel k reads (k + 0.5) *
    // 2 = 1, 3, 5, 7. For "mirrored" pixel 2 reads 8 - 0.5 = 7.5, so texel 7.
    std::vector<int> cols;  // texel column read at destination x nFrom .. (-1: untouched)
    // First destination x checked. The right-edge case starts at 27, so the untouched pixel before
    // the quad is checked too.
    int nFrom = 0;
  };
  // Traced cases: "1:2" reads 1 + (k + 0.5) / 2, which gives 1, 1, 2, 2, 3, 3. "Wrap" reads 6.5,
  // 7.5, 8.5 and 9.5, which wrap to columns 6, 7, 0 and 1. "Cut by the left edge" puts x = -3, so
  // pixel 0 reads texel 3.
  const CASE cases[] = {
      {"identity", 8, 0, 8, 0, 8, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"2:1 reads the odd columns", 8, 0, 4, 0, 8, {1, 3, 5, 7, -1}},
      {"1:2 doubles", 8, 0, 6, 1, 3, {1, 1, 2, 2, 3, 3, -1}},
      {"mirrored, source x at the right edge",
       8,
       2,
       8,
       8,
       -8,
       {-1, -1, 7, 6, 5, 4, 3, 2, 1, 0, -1}},
      {"padded texture, u over the allocated width", 16, 0, 6, 2, 6, {2, 3, 4, 5, 6, 7, -1}},
      {"cut by the left edge", 8, -3, 8, 0, 8, {3, 4, 5, 6, 7, -1}},
      {"cut by the right edge", 8, 28, 8, 0, 8, {-1, 0, 1, 2, 3}, 27},
      {"wrap addressing", 8, 0, 4, 6, 4, {6, 7, 0, 1, -1}},
  };
  // Each case makes its own texture of the case's width, so the padded case really has 16
  // allocated columns while sampling only 6 of them.
  for (const CASE& c : cases) {
    cImagePtr tex = Texture(c.nTexWidth, 1);
    // Blue carries the column index and alpha is opaque, so a read-back pixel names the texel it
    // came from.
    for (int i = 0; i < c.nTexWidth; ++i) tex->WritePixel(i, 0, 0xFF000000u | uint32_t(i));
    cImage& bb = *m_pDev->GetBackBuffer();
    // A fill colour that no texel can produce marks the pixels the quad must not touch (the -1
    // entries).
    bb.FillRaw(0xFFABCDEF);
    m_pDev->SetTextureStage(BlitStage());
    Blit(*tex, c.x, 0, c.w, 1, c.sx, 0, c.sw, 1);
    for (size_t k = 0; k < c.cols.size(); ++k) {
      const uint32_t want = c.cols[k] < 0 ? 0xFFABCDEFu : 0xFF000000u | uint32_t(c.cols[k]);
      EXPECT_EQ(bb.ReadPixel(c.nFrom + int(k), 0), want) << c.szName << " x " << c.nFrom + int(k);
    }
  }
  // Rows follow the same rule: 2:1 reads the odd rows.
  cImagePtr tex = Texture(1, 8);
  for (int j = 0; j < 8; ++j) tex->WritePixel(0, j, 0xFF000000u | uint32_t(j));
  Blit(*tex, 0, 0, 1, 4, 0, 0, 1, 8);
  for (int j = 0; j < 4; ++j)
    EXPECT_EQ(m_pDev->GetBackBuffer()->ReadPixel(0, j), 0xFF000000u | uint32_t(2 * j + 1));
}

// Three colours whose channels all differ. If an argument were swapped or the wrong operation
// applied, the result would differ from the expected one.
TEST_F(D3DDeviceTest, StageOperationsFollowTheRules) {
  const uint32_t T = MakeArgb(200, 100, 150, 250), D = MakeArgb(128, 60, 70, 80),
                 F = MakeArgb(64, 10, 220, 30);
  // Applies a two-argument channel rule to A, R, G and B separately. This builds the expected
  // value for stages whose colour and alpha operations agree.
  auto each = [](uint32_t a, uint32_t b, auto f) {
    return MakeArgb(f(GetA(a), GetA(b)), f(GetR(a), GetR(b)), f(GetG(a), GetG(b)),
                    f(GetB(a), GetB(b)));
  };
  // Keeps c's colour and puts a in the top byte. It is used where the alpha operation, usually
  // SELECTARG1 of the texture, differs from the colour operation.
  auto rgbOf = [](uint32_t c, int a) { return (c & 0xFFFFFF) | uint32_t(a) << 24; };
  struct CASE {
    const char* szName;
    GFXTEXTURESTAGE stage;
    bool bTexture;
    uint32_t want;
  };
  // "Subtract the other way" puts the factor first, so the expected value is F - T per channel.
  // "Colour disabled" expects the diffuse alpha too, although the alpha op selects the texture.
  // "No texture" expects D, as if the texel were opaque white.
  const CASE cases[] = {
      {"modulate, texture alpha",
       {TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE},
       true,
       rgbOf(each(T, D, MulChannel), GetA(T))},
      {"modulate both",
       {TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE},
       true,
       each(T, D, MulChannel)},
      {"texture factor fill",
       {TOP_SELECTARG2, TA_TEXTURE, TA_TFACTOR, TOP_SELECTARG2, TA_TEXTURE, TA_TFACTOR},
       true,
       F},
      {"add",
       {TOP_ADD, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE},
       true,
       rgbOf(each(T, D, AddChannel), GetA(T))},
      {"subtract",
       {TOP_SUBTRACT, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE},
       true,
       rgbOf(each(T, D, SubChannel), GetA(T))},
      {"subtract the other way",
       {TOP_SUBTRACT, TA_TFACTOR, TA_TEXTURE, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE},
       true,
       rgbOf(each(F, T, SubChannel), GetA(T))},
      {"blend by the factor's alpha",
       {TOP_BLENDFACTORALPHA, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE},
       true,
       rgbOf(each(T, D, [&](int a, int b) { return LerpChannel(a, b, GetA(F)); }), GetA(T))},
      {"alpha disabled takes the diffuse alpha",
       {TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE, TOP_DISABLE, TA_TEXTURE, TA_DIFFUSE},
       true,
       rgbOf(T, GetA(D))},
      {"colour disabled gives the diffuse colour",
       {TOP_DISABLE, TA_TEXTURE, TA_DIFFUSE, TOP_SELECTARG1, TA_TEXTURE, TA_DIFFUSE},
       true,
       D},
      {"no texture samples opaque white",
       {TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE, TOP_MODULATE, TA_TEXTURE, TA_DIFFUSE},
       false,
       D},
  };
  // A 4 x 4 render target gets a 2 x 2 quad at 1,1, leaving an untouched ring around it. The
  // texture is filled with T, so every sampled texel is T whatever the mapping.
  cImagePtr target = Texture(4, 4, ePixelFormat::A8R8G8B8, ePool::Default, true);
  cImagePtr tex = Texture(2, 2);
  tex->FillRaw(T);
  ASSERT_EQ(m_pDev->SetRenderTarget(target.get()), eGfxResult::Ok);
  // Set once for all cases. It is read by TA_TFACTOR arguments and by the factor-alpha blend.
  m_pDev->SetTextureFactor(F);
  for (const CASE& c : cases) {
    // The target is zeroed each case, so the corner checks below see only this case's draw.
    target->FillRaw(0);
    m_pDev->SetTextureStage(c.stage);
    GFXVERTEX v[4];
    MakeBlitQuad(v, 1, 1, 2, 2, 0, 0, 2, 2, *tex, D);
    // The last case binds no texture at all.
    m_pDev->SetTexture(c.bTexture ? tex.get() : nullptr);
    ASSERT_EQ(m_pDev->DrawQuad(v), eGfxResult::Ok);
    EXPECT_EQ(target->ReadPixel(1, 1), c.want)
        << c.szName << std::hex << " got " << target->ReadPixel(1, 1);
    EXPECT_EQ(target->ReadPixel(2, 2), c.want) << c.szName;
    // Corner pixels 0,0 and 3,3 must stay 0, which bounds the quad to pixels 1 and 2 on each axis.
    EXPECT_EQ(target->ReadPixel(0, 0), 0u) << c.szName;
    EXPECT_EQ(target->ReadPixel(3, 3), 0u) << c.szName;
  }
}

TEST_F(D3DDeviceTest, SourceAlphaBlendingOnColourAndAlpha) {
  cImagePtr tex = Texture(4, 1);
  // Alpha 0 (keyed), 255 (opaque), 128 (half) and 1 (just above keyed) cover both ends of the
  // blend and the values nearest them.
  const uint32_t texels[4] = {0x00FFFFFF, 0xFF102030, MakeArgb(128, 200, 100, 0),
                              MakeArgb(1, 255, 255, 255)};
  for (int i = 0; i < 4; ++i) tex->WritePixel(i, 0, texels[i]);
  const uint32_t dst = MakeArgb(100, 40, 80, 120);
  m_pDev->SetAlphaBlend(true);
  m_pDev->SetTextureStage(BlitStage());
  // White diffuse takes the span path, a tint the general one: same rule.
  for (uint32_t dif : {0xFFFFFFFFu, MakeArgb(255, 128, 64, 255)})
    for (ePixelFormat f : {ePixelFormat::A8R8G8B8, ePixelFormat::X8R8G8B8, ePixelFormat::R5G6B5}) {
      // A fresh target for each format and tint, so no result carries over from the previous pass.
      cImagePtr target = Texture(4, 1, f, ePool::Default, true);
      // Targets without alpha read it as opaque (and X8R8G8B8 writes its top byte as 0xFF).
      const uint32_t d = ArgbToPixel(dst, f);
      // The target is filled with the destination converted to its own format. The 16-bit target
      // starts from the already rounded colour.
      target->FillRaw(d);
      ASSERT_EQ(m_pDev->SetRenderTarget(target.get()), eGfxResult::Ok);
      Blit(*tex, 0, 0, 4, 1, 0, 0, 4, 1, dif);
      // The destination read back as ARGB is what the blend sees. Its alpha is opaque for the
      // formats that have none.
      const uint32_t dArgb = PixelToArgb(d, f);
      for (int i = 0; i < 4; ++i) {
        // The source is the texel modulated by the diffuse per colour channel. Alpha comes from
        // the texel alone because the alpha op is SELECTARG1.
        const uint32_t c = MakeArgb(GetA(texels[i]), MulChannel(GetR(texels[i]), GetR(dif)),
                                    MulChannel(GetG(texels[i]), GetG(dif)),
                                    MulChannel(GetB(texels[i]), GetB(dif)));
        const int a = GetA(c);
        // Alpha blends like a colour channel, lerping source alpha toward destination alpha by the
        // source alpha. With a = 0, every channel comes out as the destination.
        const uint32_t want =
            MakeArgb(LerpChannel(a, GetA(dArgb), a), LerpChannel(GetR(c), GetR(dArgb), a),
                     LerpChannel(GetG(c), GetG(dArgb), a), LerpChannel(GetB(c), GetB(dArgb), a));
        // The expected ARGB is converted to the target's format, so 16-bit truncation applies to
        // the expectation exactly as to the draw.
        EXPECT_EQ(target->ReadPixel(i, 0), ArgbToPixel(want, f))
            << GetFormatName(f) << " texel " << i << " tint " << std::hex << dif;
      }
      // Alpha 0 leaves the target exactly as it was.
      EXPECT_EQ(target->ReadPixel(0, 0), d);
    }
}

// Keyed pictures blend four or eight pixels at a time when a group holds
// only alpha 0 and 255; groups with other alphas go pixel by pixel, and the
// last group of a row may reach back over pixels already done. Rows of
// every length and start must follow the blend rule all the same, drawn
// over the target or over a clear of the quad's own rectangle.
TEST_F(D3DDeviceTest, BlendedRowsFollowTheRuleAtAnyLengthAndStart) {
  const int kTexW = 44;
  // Texel i sits at destination x = 3 + i - sx, because the quads below copy one to one.
  cImagePtr tex = Texture(kTexW, 1);
  // Groups of four: all keyed/opaque, then one with a half alpha, then
  // mixed; then eight keyed/opaque, and a translucent texel near the end.
  const int alphas[kTexW] = {0, 255, 255, 0, 255, 255, 255, 255, 0, 128, 255, 0,   255, 0,   1,
                             0, 0,   0,   0, 0,   254, 255, 255, 0, 255, 0,   0,   255, 255, 255,
                             0, 0,   255, 0, 255, 255, 0,   0,   0, 255, 255, 200, 0,   255};
  // All channel values stay within 0..255 (red at most 215, green at least 40, blue at most 129).
  // Each texel's colour is distinct, so a pixel taken from a neighbouring texel shows up.
  for (int i = 0; i < kTexW; ++i)
    tex->WritePixel(i, 0, MakeArgb(alphas[i], 5 * i, 255 - 5 * i, 3 * i));
  m_pDev->SetAlphaBlend(true);
  m_pDev->SetTextureStage(BlitStage());
  for (ePixelFormat f : {ePixelFormat::A8R8G8B8, ePixelFormat::X8R8G8B8}) {
    // The quad starts at x = 3 and ends by x = 47 at most, inside a 52-wide target. Pixels on both
    // sides must stay untouched.
    cImagePtr target = Texture(52, 1, f, ePool::Default, true);
    ASSERT_EQ(m_pDev->SetRenderTarget(target.get()), eGfxResult::Ok);
    // The underlying pixel carries alpha 90 on the A8R8G8B8 target, so the destination alpha
    // actually takes part in the blend there.
    const uint32_t under = ArgbToPixel(MakeArgb(90, 40, 80, 120), f);
    const uint32_t dwClear = MakeArgb(0, 255, 0, 255);
    // sx from 0 to 3 shifts the texels against any group of four. Every width up to the texture's
    // end (sx + w <= 44) is tried, so each possible row tail is hit.
    for (bool bClear : {false, true})
      for (int sx = 0; sx < 4; ++sx)
        for (int w = 1; sx + w <= kTexW; ++w) {
          // The target is refilled before every draw, so each width is checked against the same
          // starting pixels.
          target->FillRaw(under);
          // Fields are destination x, y, w, h, then source x, y, w, h and the diffuse colour.
          // Equal sizes give a one-to-one copy.
          const GFXBLITRECT q{3, 0, w, 1, sx, 0, w, 1, 0xFFFFFFFF};
          m_pDev->SetTexture(tex.get());
          if (bClear)
            ASSERT_EQ(m_pDev->ClearAndDrawBlitRect(MakeRect(3, 0, w, 1), dwClear, q),
                      eGfxResult::Ok);
          else
            ASSERT_EQ(m_pDev->DrawBlitRect(q), eGfxResult::Ok);
          // With the clear, the blend reads the clear colour (alpha 0) in place of the target.
          // Outside the quad the target keeps `under`, because the clear rectangle is the quad's
          // own rectangle.
          const uint32_t below = bClear ? ArgbToPixel(dwClear, f) : under;
          const uint32_t d = PixelToArgb(below, f);
          for (int x = 0; x < 52; ++x) {
            uint32_t want = under;
            if (x >= 3 && x < 3 + w) {
              const uint32_t c = tex->ReadPixel(sx + x - 3, 0);
              const int a = GetA(c);
              want = ArgbToPixel(
                  MakeArgb(LerpChannel(a, GetA(d), a), LerpChannel(GetR(c), GetR(d), a),
                           LerpChannel(GetG(c), GetG(d), a), LerpChannel(GetB(c), GetB(d), a)),
                  f);
            }
            // ASSERT stops at the first wrong pixel, out of roughly 670 draws of 52 pixels per
            // format pass, and the message names the case.
            ASSERT_EQ(target->ReadPixel(x, 0), want) << GetFormatName(f) << " clear " << bClear
                                                     << " sx " << sx << " w " << w << " x " << x;
          }
        }
  }
}

// Keyed 16-bit texels onto 16-bit targets, one quad at a time and as a
// batch's run: an opaque texel's colour, and under a transparent one what
// was there (or the clear), wherever the row starts and ends and however the
// two kinds mix within a group of texels (every other texel keyed included).
TEST_F(D3DDeviceTest, KeyedSixteenBitRowsFollowTheRuleAtAnyLengthAndStart) {
  const int kTexW = 44;
  // Runs of eight and sixteen of one kind, every other texel keyed both
  // ways round, and a mix.
  const char* const szOpaque = "11111111000000001010101001010101111100000111011100000000111111110";
  // A1R5G5B5 texels have alpha in their top bit (0x8000), so every texel is either keyed or opaque
  // and nothing is blended partway.
  cImagePtr tex = Texture(kTexW, 2, ePixelFormat::A1R5G5B5);
  for (int y = 0; y < 2; ++y)
    for (int i = 0; i < kTexW; ++i)
      tex->WritePixel(
          i, y, Pack1555(szOpaque[i + 3 * y] == '1', i % 32, (3 * i + 7 * y) % 32, 31 - i % 32));
  m_pDev->SetAlphaBlend(true);
  m_pDev->SetTextureStage(BlitStage());
  for (ePixelFormat f : {ePixelFormat::R5G6B5, ePixelFormat::A1R5G5B5}) {
    cImagePtr target = Texture(52, 2, f, ePool::Default, true);
    ASSERT_EQ(m_pDev->SetRenderTarget(target.get()), eGfxResult::Ok);
    // 0x9234 is 0x1234 with the alpha bit set, so the A1R5G5B5 target starts opaque. R5G6B5 has no
    // alpha bit, and 0x1234 is a plain colour there.
    const uint32_t under = f == ePixelFormat::R5G6B5 ? 0x1234u : 0x9234u;
    const uint32_t dwClear = MakeArgb(0, 255, 0, 255);
    // Three routes: a single DrawBlitRect, a DrawBlitRects batch of one, and a clear of the quad's
    // rectangle followed by the draw.
    for (int nWay = 0; nWay < 3; ++nWay)
      for (int sx = 0; sx < 4; ++sx)
        for (int w = 1; sx + w <= kTexW; ++w) {
          target->FillRaw(under);
          const GFXBLITRECT q{3, 0, w, 2, sx, 0, w, 2, 0xFFFFFFFF};
          m_pDev->SetTexture(tex.get());
          if (nWay == 0)
            ASSERT_EQ(m_pDev->DrawBlitRect(q), eGfxResult::Ok);
          else if (nWay == 1)
            ASSERT_EQ(m_pDev->DrawBlitRects(&q, 1), eGfxResult::Ok);
          else
            ASSERT_EQ(m_pDev->ClearAndDrawBlitRect(MakeRect(3, 0, w, 2), dwClear, q),
                      eGfxResult::Ok);
          // A keyed texel shows the clear colour converted to the target format, or the original
          // pixel when nothing was cleared.
          const uint32_t below = nWay == 2 ? ArgbToPixel(dwClear, f) : under;
          for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 52; ++x) {
              uint32_t want = under;
              if (x >= 3 && x < 3 + w) {
                const uint32_t c = tex->ReadPixel(sx + x - 3, y);
                // An opaque texel is converted to ARGB and back to the target format. On an R5G6B5
                // target this widens green from five bits to six.
                want = c & 0x8000 ? ArgbToPixel(PixelToArgb(c, ePixelFormat::A1R5G5B5), f) : below;
              }
              ASSERT_EQ(target->ReadPixel(x, y), want)
                  << GetFormatName(f) << " way " << nWay << " sx " << sx << " w " << w << " at "
                  << x << "," << y;
            }
        }
  }
}

// A run of quads drawn by DrawBlitRects (whose keyed run takes a
// rectangle loop straight for the quads it can) gives the pixels of each
// quad's strip drawn by DrawQuad in turn, whatever the formats, the stage,
// the blending and the quad: cut by each edge of the target, reaching out of
// the texture, mirrored, stretched, beyond the integer rule, with the
// diffuse colour changing within the run, and the quads handed over inside
// larger records.
TEST_F(D3DDeviceTest, BlitRectRunsDrawWhatTheirStripsDraw) {
  // x, y, w, h, sx, sy, sw, sh on a 32 x 16 target and a 16 x 16 texture.
  const GFXBLITRECT quads[] = {
      {3, 2, 8, 8, 0, 0, 8, 8},       {-5, 1, 16, 9, 2, 3, 16, 9},
      {24, 4, 16, 5, 0, 7, 16, 5},    {6, -3, 9, 7, 4, 0, 9, 7},
      {10, 12, 11, 16, 1, 0, 11, 16}, {-2, -2, 40, 20, 0, 0, 40, 20},
      {0, 0, 1, 1, 15, 15, 1, 1},     {2, 3, 12, 6, 9, 12, 12, 6},
      {5, 5, 7, 7, 14, 3, -7, 7},     {1, 8, 10, 6, 3, 9, 10, -6},
      {4, 2, 12, 12, 0, 0, 6, 6},     {40, 2, 4, 4, 0, 0, 4, 4},
      {9000, 2, 4, 4, 0, 0, 4, 4},    {-9000, 1, 9016, 4, 0, 0, 9016, 4},
      {7, 9, 0, 4, 0, 0, 0, 4},       {20, 0, 9, 16, -4, -2, 9, 16},
  };
  // Quad i takes diffuses[i / 4 % 5]. Quads 8 to 11 get the tint 0xC080FF40 and the others white,
  // so the diffuse changes twice within one run.
  const uint32_t diffuses[] = {0xFFFFFFFF, 0xFFFFFFFF, 0xC080FF40, 0xFFFFFFFF, 0x80FFFFFF};
  struct STATE {
    ePixelFormat TexFormat;
    bool bBlend;
    GFXTEXTURESTAGE Stage;
  };
  // The states cover blended and unblended runs, an ADD colour op, a texture without alpha, and
  // 1-bit-alpha textures.
  const STATE states[] = {
      {ePixelFormat::A8R8G8B8, true, BlitStage()},
      {ePixelFormat::A8R8G8B8, false, BlitStage()},
      {ePixelFormat::A8R8G8B8, true, BlitStage(TOP_ADD, TOP_SELECTARG1)},
      {ePixelFormat::X8R8G8B8, true, BlitStage()},
      {ePixelFormat::A1R5G5B5, true, BlitStage()},
      {ePixelFormat::A1R5G5B5, false, BlitStage()},
  };
  const ePixelFormat targets[] = {ePixelFormat::A8R8G8B8, ePixelFormat::X8R8G8B8,
                                  ePixelFormat::R5G6B5, ePixelFormat::A1R5G5B5};
  // Keyed texels (0 and 255) with now and then one half seen through.
  const int alphas[] = {255, 0, 255, 255, 0, 0, 255, 128, 255, 0, 255, 255, 0};
  // Records that each hold a quad, as a caller's queue does.
  struct RECORD {
    // The ints on either side make each record larger than a GFXBLITRECT. DrawBlitRects must step
    // by the stride it is given; stepping by the quad's own size would read these -1 values as
    // quad fields.
    int nBefore = -1;
    GFXBLITRECT Quad;
    int nAfter = -1;
  };
  for (const STATE& st : states) {
    cImagePtr tex = Texture(16, 16, st.TexFormat);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // Alpha is drawn from the 13-entry list by (x + 5y) % 13, so the keyed pattern shifts from
        // row to row. The colour channels stay within 0..255.
        const uint32_t c = MakeArgb(alphas[(x + 5 * y) % 13], 16 * x, 255 - 16 * y, 8 * (x + y));
        // A1R5G5B5 textures take values already packed by ArgbToTexel. The 32-bit formats take
        // ARGB directly.
        tex->WritePixel(x, y,
                        st.TexFormat == ePixelFormat::A1R5G5B5 ? ArgbToTexel(c, st.TexFormat) : c);
      }
    std::vector<RECORD> records;
    // Every quad is copied into a record and given the diffuse for its block of four.
    for (size_t i = 0; i < std::size(quads); ++i) {
      records.push_back({});
      records.back().Quad = quads[i];
      records.back().Quad.dwDiffuse = diffuses[i / 4 % std::size(diffuses)];
    }
    for (ePixelFormat f : targets) {
      // a is drawn quad by quad with DrawQuad, b with one DrawBlitRects call. Both start from the
      // same gradient, so blending reads equal destinations.
      cImagePtr a = Texture(32, 16, f, ePool::Default, true);
      cImagePtr b = Texture(32, 16, f, ePool::Default, true);
      for (cImage* t : {a.get(), b.get()})
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 32; ++x)
            t->WritePixel(x, y, ArgbToPixel(MakeArgb(7 * x, 9 * y, 200, 50), f));
      // Texture, blend and stage are set before both passes, so the two paths draw under identical
      // state.
      m_pDev->SetTexture(tex.get());
      m_pDev->SetAlphaBlend(st.bBlend);
      m_pDev->SetTextureStage(st.Stage);
      ASSERT_EQ(m_pDev->SetRenderTarget(a.get()), eGfxResult::Ok);
      for (const RECORD& r : records) {
        GFXVERTEX v[4];
        const GFXBLITRECT& q = r.Quad;
        MakeBlitQuad(v, q.x, q.y, q.nWidth, q.nHeight, q.nSrcX, q.nSrcY, q.nSrcWidth, q.nSrcHeight,
                     *tex, q.dwDiffuse);
        // Only the pixels of the reference pass matter here, so its results are not checked.
        // Off-target and zero-width quads are part of the run.
        m_pDev->DrawQuad(v);
      }
      ASSERT_EQ(m_pDev->SetRenderTarget(b.get()), eGfxResult::Ok);
      // The pointer is to the first record's Quad member and the stride is the record size, so
      // each quad is found inside its record.
      ASSERT_EQ(m_pDev->DrawBlitRects(&records[0].Quad, int(records.size()), sizeof(RECORD)),
                eGfxResult::Ok);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
          ASSERT_EQ(b->ReadPixel(x, y), a->ReadPixel(x, y))
              << "target " << GetFormatName(f) << " texture " << GetFormatName(st.TexFormat)
              << " blend " << st.bBlend << " colour op " << st.Stage.nColorOp << " at " << x << ","
              << y;
    }
  }
}

// ClearAndDrawQuad gives the pixels and results of Clear and then DrawQuad,
// whether the quad covers the rectangle exactly (one pass) or not.
TEST_F(D3DDeviceTest, ClearAndDrawQuadEqualsClearThenDraw) {
  // Rect is the rectangle to clear. x through sh describe the quad. bRotated moves two corners, so
  // the quad is no longer an axis-aligned rectangle.
  struct GEOMETRY {
    const char* szName;
    GFXRECT Rect;
    int x, y, w, h, sx, sy, sw, sh;
    bool bRotated = false;
  };
  // Only "exact" and "cut by the target" have a quad on its clear rectangle. The others differ in
  // size, orientation, emptiness or position, and the combined call must still match Clear then
  // DrawQuad.
  const GEOMETRY geometries[] = {
      {"exact", MakeRect(2, 1, 13, 9), 2, 1, 13, 9, 1, 2, 13, 9},
      {"cut by the target", MakeRect(-3, 10, 16, 8), -3, 10, 16, 8, 0, 0, 16, 8},
      {"rectangle larger", MakeRect(0, 0, 20, 12), 4, 2, 9, 7, 3, 3, 9, 7},
      {"rectangle smaller", MakeRect(5, 3, 4, 4), 4, 2, 9, 7, 3, 3, 9, 7},
      {"mirrored", MakeRect(6, 2, 10, 10), 6, 2, 10, 10, 12, 0, -10, 10},
      {"stretched", MakeRect(1, 1, 16, 12), 1, 1, 16, 12, 0, 0, 8, 6},
      {"wrapped", MakeRect(20, 0, 12, 16), 20, 0, 12, 16, 10, 10, 12, 16},
      {"empty quad", MakeRect(3, 3, 5, 5), 3, 3, 0, 5, 0, 0, 0, 5},
      {"off the target", MakeRect(40, 3, 5, 5), 40, 3, 5, 5, 0, 0, 5, 5},
      {"rotated", MakeRect(4, 4, 10, 8), 4, 4, 10, 8, 0, 0, 10, 8, true},
  };
  struct STATE {
    ePixelFormat TexFormat;
    bool bBlend;
    uint32_t dwDiffuse;
  };
  const STATE states[] = {
      {ePixelFormat::A8R8G8B8, true, 0xFFFFFFFF}, {ePixelFormat::A8R8G8B8, false, 0xFFFFFFFF},
      {ePixelFormat::A8R8G8B8, true, 0xC080FF40}, {ePixelFormat::X8R8G8B8, true, 0xFFFFFFFF},
      {ePixelFormat::A1R5G5B5, true, 0xFFFFFFFF}, {ePixelFormat::A1R5G5B5, false, 0xFFFFFFFF},
      {ePixelFormat::A1R5G5B5, true, 0x80FF8040},
  };
  const ePixelFormat targets[] = {ePixelFormat::A8R8G8B8, ePixelFormat::X8R8G8B8,
                                  ePixelFormat::R5G6B5, ePixelFormat::A1R5G5B5};
  // x / 2 in the index makes pairs of neighbouring texels share an alpha. The list mixes keyed,
  // opaque and translucent values.
  const int alphas[] = {0, 255, 255, 128, 0, 255, 1, 255, 0, 0, 255};
  for (const STATE& st : states) {
    cImagePtr tex = Texture(16, 16, st.TexFormat);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const int a = alphas[(x / 2 + y * 3) % 11];
        const uint32_t c = MakeArgb(a, 16 * x, 255 - 16 * y, 8 * (x + y));
        tex->WritePixel(x, y,
                        st.TexFormat == ePixelFormat::A1R5G5B5 ? ArgbToTexel(c, st.TexFormat) : c);
      }
    m_pDev->SetTexture(tex.get());
    m_pDev->SetAlphaBlend(st.bBlend);
    m_pDev->SetTextureStage(BlitStage());
    for (ePixelFormat f : targets)
      for (const GEOMETRY& g : geometries) {
        GFXVERTEX v[4];
        MakeBlitQuad(v, g.x, g.y, g.w, g.h, g.sx, g.sy, g.sw, g.sh, *tex, st.dwDiffuse);
        // Moving the first corner right by 1.5 and the last left by 1 skews the quad, so it can no
        // longer match the clear rectangle.
        if (g.bRotated) v[0].x += 1.5f, v[3].x -= 1.0f;
        // Fresh targets for each geometry, filled with the same gradient, so the two routes start
        // from identical pixels.
        cImagePtr a = Texture(32, 16, f, ePool::Default, true);
        cImagePtr b = Texture(32, 16, f, ePool::Default, true);
        for (cImage* t : {a.get(), b.get()})
          for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
              t->WritePixel(x, y, ArgbToPixel(MakeArgb(7 * x, 9 * y, 200, 50), f));
        const uint32_t dwClear = MakeArgb(0, 255, 0, 255);
        ASSERT_EQ(m_pDev->SetRenderTarget(a.get()), eGfxResult::Ok);
        // The reference route is a separate Clear then DrawQuad, with both results kept for the
        // comparison below.
        const eGfxResult r1 = m_pDev->Clear(&g.Rect, 1, dwClear);
        const eGfxResult r2 = m_pDev->DrawQuad(v);
        ASSERT_EQ(m_pDev->SetRenderTarget(b.get()), eGfxResult::Ok);
        // If Clear failed, the combined call must return Clear's result. Otherwise it must return
        // DrawQuad's result.
        EXPECT_EQ(m_pDev->ClearAndDrawQuad(g.Rect, dwClear, v), Failed(r1) ? r1 : r2);
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 32; ++x)
            ASSERT_EQ(b->ReadPixel(x, y), a->ReadPixel(x, y))
                << g.szName << " target " << GetFormatName(f) << " texture "
                << GetFormatName(st.TexFormat) << " blend " << st.bBlend << " diffuse " << std::hex
                << st.dwDiffuse << " at " << std::dec << x << "," << y;
      }
  }
  // A lost device accepts both, as it accepts each of them.
  GFXVERTEX v[4];
  cImagePtr tex = Texture(4, 4);
  MakeBlitQuad(v, 0, 0, 4, 4, 0, 0, 4, 4, *tex);
  m_pDev->LoseDevice(false);
  // Returns Ok on a lost device, as LossAndReset shows DrawQuad does.
  EXPECT_EQ(m_pDev->ClearAndDrawQuad(MakeRect(0, 0, 4, 4), 0, v), eGfxResult::Ok);
}

TEST_F(D3DDeviceTest, SixteenBitTargetsAndTextures) {
  // 0x7FFF is white with the alpha bit clear (keyed), 0xFFFF opaque white, and the last two opaque
  // colours with odd channel values.
  const uint16_t texels[4] = {0x7FFF, 0xFFFF, Pack1555(1, 16, 1, 31), Pack1555(1, 3, 17, 0)};
  for (ePixelFormat f : {ePixelFormat::R5G6B5, ePixelFormat::A1R5G5B5}) {
    GFXPRESENTPARAMS pp;
    // The device has an 8 x 2 back buffer in the 16-bit format under test, so the back buffer
    // itself is the target.
    pp.nWidth = 8, pp.nHeight = 2, pp.BackBufferFormat = f;
    std::unique_ptr<cD3DDevice> dev;
    ASSERT_EQ(cD3DDevice::Create(pp, false, dev), eGfxResult::Ok);
    cImagePtr tex;
    ASSERT_EQ(dev->CreateTexture(4, 1, ePixelFormat::A1R5G5B5, ePool::Managed, false, tex),
              eGfxResult::Ok);
    for (int i = 0; i < 4; ++i) tex->WritePixel(i, 0, texels[i]);
    cImage& bb = *dev->GetBackBuffer();
    // The back buffer is filled with a recognisable value, so a keyed texel shows as 0x1234 left
    // in place.
    bb.FillRaw(0x1234);
    dev->SetAlphaBlend(true);
    dev->SetTextureStage(BlitStage());
    dev->SetTexture(tex.get());
    GFXVERTEX v[4];
    MakeBlitQuad(v, 0, 0, 4, 1, 0, 0, 4, 1, *tex);
    ASSERT_EQ(dev->DrawQuad(v), eGfxResult::Ok);
    EXPECT_EQ(bb.ReadPixel(0, 0), 0x1234u) << "transparent texel, " << GetFormatName(f);
    for (int i = 1; i < 4; ++i)
      EXPECT_EQ(bb.ReadPixel(i, 0), ArgbToPixel(PixelToArgb(texels[i], ePixelFormat::A1R5G5B5), f))
          << GetFormatName(f) << " texel " << i;
    // The general path (a tinted blit) converts the same way.
    const uint32_t tint = MakeArgb(255, 128, 255, 64);
    // The tinted copy goes to row 1 at x = 4, so the untinted results in row 0 stay to be checked.
    MakeBlitQuad(v, 4, 1, 4, 1, 0, 0, 4, 1, *tex, tint);
    ASSERT_EQ(dev->DrawQuad(v), eGfxResult::Ok);
    // i starts at 1 because texels 1 to 3 are opaque. The expected alpha is 255 and only the
    // colour is modulated by the tint.
    for (int i = 1; i < 4; ++i) {
      const uint32_t t = PixelToArgb(texels[i], ePixelFormat::A1R5G5B5);
      const uint32_t c = MakeArgb(255, MulChannel(GetR(t), 128), MulChannel(GetG(t), 255),
                                  MulChannel(GetB(t), 64));
      EXPECT_EQ(bb.ReadPixel(4 + i, 1), ArgbToPixel(c, f))
          << GetFormatName(f) << " tinted texel " << i;
    }
  }
  // White keeps full green on a 565 target.
  EXPECT_EQ(ArgbToPixel(PixelToArgb(0xFFFF, ePixelFormat::A1R5G5B5), ePixelFormat::R5G6B5),
            0xFFFFu);
}

TEST_F(D3DDeviceTest, RotatedQuadsCoverEachPixelOnce) {
  cImagePtr tex = Texture(4, 4);
  // Blue carries y * 4 + x, so a read-back pixel names its texel.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) tex->WritePixel(x, y, 0xFF000000u | uint32_t(y * 4 + x));
  cImage& bb = *m_pDev->GetBackBuffer();
  bb.FillRaw(0xFFFFFFFF);
  m_pDev->SetTextureStage(BlitStage());
  m_pDev->SetTexture(tex.get());
  // Turned a quarter clockwise: the picture's top-left corner lands top-right.
  const float x0 = 9.5f, x1 = 13.5f, y0 = 1.5f, y1 = 5.5f;
  // Vertices follow MakeBlitQuad's texture-coordinate order, but at screen positions turned a
  // quarter clockwise. Texture (0,0) sits at the top-right corner (x1, y0).
  const GFXVERTEX v[4] = {{x1, y0, 0, 1, 0xFFFFFFFF, 0, 0},
                          {x0, y0, 0, 1, 0xFFFFFFFF, 0, 1},
                          {x1, y1, 0, 1, 0xFFFFFFFF, 1, 0},
                          {x0, y1, 0, 1, 0xFFFFFFFF, 1, 1}};
  ASSERT_EQ(m_pDev->DrawQuad(v), eGfxResult::Ok);
  // The quad spans 9.5..13.5 by 1.5..5.5, which holds exactly the centres of pixels 10..13 by
  // 2..5. Any other changed pixel or any gap makes the count differ from 16.
  int nDrawn = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) nDrawn += bb.ReadPixel(x, y) != 0xFFFFFFFF;
  EXPECT_EQ(nDrawn, 16);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_EQ(bb.ReadPixel(10 + i, 2 + j), 0xFF000000u | uint32_t(4 * (3 - i) + j))
          << i << "," << j;

  // A half-transparent quad turned 30 degrees: pixels on the shared diagonal
  // are blended once, never twice.
  tex->FillRaw(MakeArgb(128, 255, 0, 0));
  bb.FillRaw(0xFF000000);
  m_pDev->SetAlphaBlend(true);
  GFXVERTEX r[4];
  // A 10 x 10 square centred at 16,8 is turned 30 degrees, so its diagonal crosses pixel centres
  // at slanted positions.
  const double a = 30 * 3.14159265358979 / 180, cx = 16, cy = 8;
  const double corners[4][2] = {{-5, -5}, {-5, 5}, {5, -5}, {5, 5}};
  for (int k = 0; k < 4; ++k) {
    // Each corner is rotated about the centre. u = (k >= 2) and v = (k & 1) give the same corner
    // order as MakeBlitQuad.
    r[k] = {float(cx + corners[k][0] * std::cos(a) - corners[k][1] * std::sin(a)),
            float(cy + corners[k][0] * std::sin(a) + corners[k][1] * std::cos(a)),
            0,
            1,
            0xFFFFFFFF,
            float(k >= 2),
            float(k & 1)};
  }
  ASSERT_EQ(m_pDev->DrawQuad(r), eGfxResult::Ok);
  const uint32_t once = MakeArgb(255, LerpChannel(255, 0, 128), 0, 0);
  nDrawn = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      const uint32_t p = bb.ReadPixel(x, y);
      // Every pixel must be either untouched black or blended exactly once. Anything else means
      // double coverage or a wrong blend.
      ASSERT_TRUE(p == 0xFF000000u || p == once) << x << "," << y << std::hex << " " << p;
      nDrawn += p == once;
    }
  // Pixel centres along the slanted edges fall in or out of the square, so the count is allowed a
  // few pixels either side of the area.
  EXPECT_NEAR(nDrawn, 100, 8);  // the area of a 10 x 10 square
}

TEST_F(D3DDeviceTest, FarOffAndDegenerateQuadsAreHarmless) {
  cImagePtr tex = Texture(4, 4);
  tex->FillRaw(0xFF00FF00);
  m_pDev->SetTexture(tex.get());
  cImage& bb = *m_pDev->GetBackBuffer();
  bb.FillRaw(0xFF000000);
  // 3e9 is beyond the range of a 32-bit int (about 2.1e9), so these coordinates cannot be taken to
  // integer pixels directly.
  const float big = 3e9f, nan = std::nanf("");
  const struct {
    const char* szName;
    GFXVERTEX v[4];
    eGfxResult want;
  } cases[] = {
      {"far right",
       {{big, 0, 0, 1, ~0u, 0, 0},
        {big, 4, 0, 1, ~0u, 0, 1},
        {big * 2, 0, 0, 1, ~0u, 1, 0},
        {big * 2, 4, 0, 1, ~0u, 1, 1}},
       eGfxResult::Ok},
      {"far left, rotated",
       {{-big, 0, 0, 1, ~0u, 0, 0},
        {-big, 4, 0, 1, ~0u, 0, 1},
        {-big + 5, 1, 0, 1, ~0u, 1, 0},
        {-big, 9, 0, 1, ~0u, 1, 1}},
       eGfxResult::Ok},
      {"huge texture coordinates",
       {{0, 0, 0, 1, ~0u, -big, big},
        {0, 2, 0, 1, ~0u, -big, -big},
        {2, 1, 0, 1, ~0u, big, big},
        {2, 3, 0, 1, ~0u, big, 0}},
       eGfxResult::Ok},
      {"zero area",
       {{1, 1, 0, 1, ~0u, 0, 0},
        {1, 1, 0, 1, ~0u, 0, 1},
        {1, 1, 0, 1, ~0u, 1, 0},
        {1, 1, 0, 1, ~0u, 1, 1}},
       eGfxResult::Ok},
      {"not a number",
       {{nan, 0, 0, 1, ~0u, 0, 0},
        {0, 4, 0, 1, ~0u, 0, 1},
        {4, 0, 0, 1, ~0u, 1, 0},
        {4, 4, 0, 1, ~0u, 1, 1}},
       eGfxResult::InvalidCall},
  };
  // Only the NaN case must be refused. Far-off, huge-coordinate and zero-area quads must return
  // Ok.
  for (const auto& c : cases) EXPECT_EQ(m_pDev->DrawQuad(c.v), c.want) << c.szName;
  // None of the Ok cases covers pixel 20,10, so it must still be black.
  EXPECT_EQ(bb.ReadPixel(20, 10), 0xFF000000u);
}

TEST_F(D3DDeviceTest, ClearConvertsAndClips) {
  cImage& bb = *m_pDev->GetBackBuffer();
  // Both rectangles reach past the target. The first clears only pixels 0..1 on each axis, and the
  // second only 30..31 by 14..15.
  const GFXRECT rects[2] = {MakeRect(-4, -4, 6, 6), MakeRect(30, 14, 10, 10)};
  ASSERT_EQ(m_pDev->Clear(rects, 2, 0x00123456), eGfxResult::Ok);
  // The clear's alpha is 0, yet the back buffer reads back with alpha 0xFF.
  EXPECT_EQ(bb.ReadPixel(0, 0), 0xFF123456u);
  EXPECT_EQ(bb.ReadPixel(1, 1), 0xFF123456u);
  // Pixel 2,2 lies just past the first rectangle and keeps the new buffer's 0.
  EXPECT_EQ(bb.ReadPixel(2, 2), 0u);
  EXPECT_EQ(bb.ReadPixel(31, 15), 0xFF123456u);
  cImagePtr rt16 = Texture(2, 2, ePixelFormat::A1R5G5B5, ePool::Default, true);
  ASSERT_EQ(m_pDev->SetRenderTarget(rt16.get()), eGfxResult::Ok);
  // A null list with count 0 clears the whole render target.
  ASSERT_EQ(m_pDev->Clear(nullptr, 0, MakeArgb(255, 132, 8, 255)), eGfxResult::Ok);
  // Channels 132, 8 and 255 become 16, 1 and 31 of 31, and alpha 255 sets the alpha bit.
  EXPECT_EQ(rt16->ReadPixel(1, 1), uint32_t(Pack1555(1, 16, 1, 31)));
  // ARGB 0 has alpha 0, so the alpha bit is cleared along with every colour bit.
  ASSERT_EQ(m_pDev->Clear(nullptr, 0, 0), eGfxResult::Ok);  // transparent black
  EXPECT_EQ(rt16->ReadPixel(1, 1), 0u);
}

TEST_F(D3DDeviceTest, ResourcesAndFaults) {
  cImagePtr p;
  // Render targets live in the default pool only.
  EXPECT_EQ(m_pDev->CreateTexture(4, 4, ePixelFormat::A8R8G8B8, ePool::System, true, p),
            eGfxResult::InvalidCall);
  // P8 is refused as a texture format even for a managed, non-target texture.
  EXPECT_EQ(m_pDev->CreateTexture(4, 4, ePixelFormat::P8, ePool::Managed, false, p),
            eGfxResult::InvalidCall);
  // The armed fault surfaces as CreateTexture's own result.
  FailNext(eFaultPoint::CreateVideoImage, eGfxResult::OutOfVideoMemory);
  EXPECT_EQ(m_pDev->CreateTexture(4, 4, ePixelFormat::A8R8G8B8, ePool::Default, true, p),
            eGfxResult::OutOfVideoMemory);
  // p is a 4 x 4 system-pool A8R8G8B8 image, kept for the read-back check and the live-image count
  // below.
  EXPECT_EQ(m_pDev->CreateTexture(4, 4, ePixelFormat::A8R8G8B8, ePool::System, false, p),
            eGfxResult::Ok);
  EXPECT_EQ(m_pDev->SetRenderTarget(p.get()), eGfxResult::InvalidCall);
  FailNext(eFaultPoint::CreateSystemImage, eGfxResult::Fail);
  cImagePtr q;
  EXPECT_EQ(m_pDev->CreateOffscreenPlain(4, 4, ePixelFormat::A8R8G8B8, q), eGfxResult::Fail);

  EXPECT_EQ(m_pDev->BeginScene(), eGfxResult::Ok);
  // A second BeginScene inside a scene is refused. The EndScene that follows still closes the
  // first one.
  EXPECT_EQ(m_pDev->BeginScene(), eGfxResult::InvalidCall);
  EXPECT_EQ(m_pDev->EndScene(), eGfxResult::Ok);
  FailNext(eFaultPoint::BeginScene, eGfxResult::Fail);
  EXPECT_EQ(m_pDev->BeginScene(), eGfxResult::Fail);
  // A failed BeginScene leaves the device outside a scene.
  EXPECT_FALSE(m_pDev->IsInScene());
  cImagePtr rt = Texture(4, 4, ePixelFormat::A8R8G8B8, ePool::Default, true);
  FailNext(eFaultPoint::SetRenderTarget, eGfxResult::Fail);
  EXPECT_EQ(m_pDev->SetRenderTarget(rt.get()), eGfxResult::Fail);
  // After a failed SetRenderTarget, the back buffer stays the current target.
  EXPECT_EQ(m_pDev->GetRenderTarget(), m_pDev->GetBackBuffer().get());

  // Render-target read-back and write-back are copies of the whole image.
  rt->FillRaw(0x11223344);
  cImagePtr sys;
  ASSERT_EQ(m_pDev->CreateOffscreenPlain(4, 4, ePixelFormat::A8R8G8B8, sys), eGfxResult::Ok);
  ASSERT_EQ(m_pDev->GetRenderTargetData(*rt, *sys), eGfxResult::Ok);
  EXPECT_EQ(sys->ReadPixel(3, 3), 0x11223344u);
  sys->WritePixel(0, 0, 0x55667788);
  ASSERT_EQ(m_pDev->UpdateSurface(*sys, *rt), eGfxResult::Ok);
  EXPECT_EQ(rt->ReadPixel(0, 0), 0x55667788u);
  // Read-back works into any system image of matching size and format. The 2 x 2 image below does
  // not match.
  EXPECT_EQ(m_pDev->GetRenderTargetData(*rt, *p), eGfxResult::Ok);  // p is 4x4 system A8R8G8B8 too
  cImagePtr small;
  ASSERT_EQ(m_pDev->CreateOffscreenPlain(2, 2, ePixelFormat::A8R8G8B8, small), eGfxResult::Ok);
  EXPECT_EQ(m_pDev->GetRenderTargetData(*rt, *small), eGfxResult::InvalidCall);
  FailNext(eFaultPoint::GetRenderTargetData, eGfxResult::Fail);
  EXPECT_EQ(m_pDev->GetRenderTargetData(*rt, *sys), eGfxResult::Fail);
  FailNext(eFaultPoint::UpdateSurface, eGfxResult::Fail);
  EXPECT_EQ(m_pDev->UpdateSurface(*sys, *rt), eGfxResult::Fail);

  // What is still held of the images it made; its own back buffer does not
  // count, nor do images let go of, however many came and went.
  EXPECT_EQ(m_pDev->CountLiveImages(), 4);  // p, rt, sys, small
  // Each image made here is released at the end of its iteration, so the count after the loop must
  // not grow.
  for (int i = 0; i < 100; ++i) {
    cImagePtr passing;
    ASSERT_EQ(m_pDev->CreateOffscreenPlain(2, 2, ePixelFormat::A8R8G8B8, passing), eGfxResult::Ok);
  }
  p.reset();
  small.reset();
  EXPECT_EQ(m_pDev->CountLiveImages(), 2);
  rt.reset();
  sys.reset();
  EXPECT_EQ(m_pDev->CountLiveImages(), 0);

  // Device creation: the hardware attempt and the software retry fail separately.
  std::unique_ptr<cD3DDevice> dev;
  FailNext(eFaultPoint::CreateDeviceHardware, eGfxResult::Fail);
  // With the hardware attempt failing and the second argument false, Create returns the failure.
  EXPECT_EQ(cD3DDevice::Create({}, false, dev), eGfxResult::Fail);
  EXPECT_EQ(cD3DDevice::Create({}, true, dev), eGfxResult::Ok);
}

TEST_F(D3DDeviceTest, InjectedCapabilities) {
  GFXCAPS caps;
  caps.bPow2Only = caps.bSquareOnly = true;
  caps.nMaxTextureWidth = caps.nMaxTextureHeight = 512;
  // The injected caps reach devices created afterwards. SetUp resets them to {} for the next test.
  SetDefaultCaps(caps);
  std::unique_ptr<cD3DDevice> dev;
  ASSERT_EQ(cD3DDevice::Create({}, false, dev), eGfxResult::Ok);
  EXPECT_TRUE(dev->GetCaps().bPow2Only);
  EXPECT_TRUE(dev->GetCaps().bSquareOnly);
  EXPECT_EQ(dev->GetCaps().nMaxTextureWidth, 512);
}

TEST_F(D3DDeviceTest, LossAndReset) {
  cImagePtr rt = Texture(4, 4, ePixelFormat::A8R8G8B8, ePool::Default, true);
  cImagePtr managed = Texture(4, 4);
  cImagePtr sys = Texture(4, 4, ePixelFormat::A8R8G8B8, ePool::System);
  managed->FillRaw(0xFF010203);
  sys->FillRaw(0xFF040506);
  // The old back buffer's address is kept only for comparison: after Reset a new back buffer must
  // be in place.
  const cImage* pOldBack = m_pDev->GetBackBuffer().get();

  m_pDev->LoseDevice(false);
  // While lost, Present, TestCooperativeLevel and Reset all report DeviceLost.
  EXPECT_EQ(m_pDev->Present(), eGfxResult::DeviceLost);
  EXPECT_EQ(m_pDev->TestCooperativeLevel(), eGfxResult::DeviceLost);
  EXPECT_EQ(m_pDev->Reset(m_pDev->GetPresentParams()), eGfxResult::DeviceLost);
  // Default-pool images are marked lost together with the device.
  EXPECT_TRUE(rt->IsLost());
  GFXVERTEX v[4];
  MakeBlitQuad(v, 0, 0, 4, 4, 0, 0, 4, 4, *managed);
  m_pDev->SetTexture(managed.get());
  EXPECT_EQ(m_pDev->DrawQuad(v), eGfxResult::Ok);  // accepted and dropped
  cImagePtr p;
  // New default-pool resources are refused while the device is lost.
  EXPECT_EQ(m_pDev->CreateTexture(4, 4, ePixelFormat::A8R8G8B8, ePool::Default, true, p),
            eGfxResult::DeviceLost);

  m_pDev->MakeResettable();
  // After MakeResettable the device reports DeviceNotReset until a Reset succeeds.
  EXPECT_EQ(m_pDev->TestCooperativeLevel(), eGfxResult::DeviceNotReset);
  FailNext(eFaultPoint::Reset, eGfxResult::Fail);
  // A failed Reset can be retried, and the next Reset succeeds.
  EXPECT_EQ(m_pDev->Reset(m_pDev->GetPresentParams()), eGfxResult::Fail);
  ASSERT_EQ(m_pDev->Reset(m_pDev->GetPresentParams()), eGfxResult::Ok);
  EXPECT_EQ(m_pDev->TestCooperativeLevel(), eGfxResult::Ok);
  EXPECT_NE(m_pDev->GetBackBuffer().get(), pOldBack);
  // Reset makes the new back buffer the render target again.
  EXPECT_EQ(m_pDev->GetRenderTarget(), m_pDev->GetBackBuffer().get());
  // Default-pool images of the old device stay lost; managed and system ones kept their pixels.
  EXPECT_TRUE(rt->IsLost());
  // A lost image from before the Reset cannot become the render target.
  EXPECT_EQ(m_pDev->SetRenderTarget(rt.get()), eGfxResult::InvalidCall);
  EXPECT_FALSE(managed->IsLost());
  EXPECT_EQ(managed->ReadPixel(2, 2), 0xFF010203u);
  EXPECT_EQ(sys->ReadPixel(2, 2), 0xFF040506u);
  EXPECT_EQ(m_pDev->Present(), eGfxResult::Ok);

  // A present that fails with a lost device loses it.
  FailNext(eFaultPoint::Present, eGfxResult::DeviceLost);
  EXPECT_EQ(m_pDev->Present(), eGfxResult::DeviceLost);
  // The device counts as lost once Present has returned DeviceLost.
  EXPECT_TRUE(m_pDev->IsLost());
}

TEST_F(D3DDeviceTest, TexturesFromBitmaps) {
  cBitmap bmp;
  // A 3 x 1 bitmap goes into a 4 x 2 texture, leaving a padding column and a padding row. Both are
  // expected to be 0.
  bmp.m_nWidth = 3, bmp.m_nHeight = 1, bmp.m_nBitCount = 24;
  bmp.m_Colors = {0xFFFF00FF, 0xFFFFFFFF, MakeArgb(255, 7, 8, 9)};
  // Pixels equal to this colour become fully transparent, 0 in either format.
  const uint32_t key = 0xFFFF00FF;
  struct CASE {
    ePixelFormat f;
    std::vector<uint32_t> want;  // row 0 then the padding row
  };
  const CASE cases[] = {
      {ePixelFormat::A8R8G8B8, {0, 0xFFFFFFFF, 0xFF070809, 0, 0, 0, 0, 0}},
      {ePixelFormat::A1R5G5B5, {0, 0xFFFF, Pack1555(1, 0, 1, 1), 0, 0, 0, 0, 0}},
  };
  for (const CASE& c : cases) {
    cImagePtr t;
    ASSERT_EQ(m_pDev->CreateTextureFromBitmap(bmp, 4, 2, c.f, ePool::Managed, key, t),
              eGfxResult::Ok);
    std::vector<uint32_t> got;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) got.push_back(t->ReadPixel(x, y));
    EXPECT_EQ(got, c.want) << GetFormatName(c.f);
  }
  // An indexed bitmap keys by its colours, not its indices.
  cBitmap ind;
  ind.m_nWidth = 2, ind.m_nHeight = 1, ind.m_nBitCount = 8;
  // The expected 0xFF010203 shows that entry {1, 2, 3, 0} is read as red 1, green 2, blue 3. Entry
  // 0 matches the key colour.
  ind.m_ColorTable = {{255, 0, 255, 0}, {1, 2, 3, 0}};
  // Pixel 0 uses index 1, an ordinary colour. Pixel 1 uses index 0, whose colour is the key, so
  // only pixel 1 becomes transparent.
  ind.m_Indices = {1, 0};
  cImagePtr t;
  ASSERT_EQ(
      m_pDev->CreateTextureFromBitmap(ind, 2, 1, ePixelFormat::A8R8G8B8, ePool::Managed, key, t),
      eGfxResult::Ok);
  EXPECT_EQ(t->ReadPixel(0, 0), 0xFF010203u);
  EXPECT_EQ(t->ReadPixel(1, 0), 0u);
}

}  // namespace
}  // namespace plat::gfx
