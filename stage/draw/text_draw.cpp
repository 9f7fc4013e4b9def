// A text's frame: its time, the refresh of writing that shows variables,
// its place, the grow-in of a framed window, and its picture; and the
// screen's texts drawn in their order.
#include <cstdint>
#include <iterator>
#include <list>
#include <string>

#include "base/trunc_int.h"
#include "draw/blit.h"
#include "draw/built_in_tables.h"
#include "draw/font_tables.h"
#include "stage/draw/object_paint.h"
#include "stage/draw/sprite_source.h"
#include "stage/objects/play_state.h"
#include "stage/objects/text_copies.h"
#include "stage/objects/text_obj.h"

namespace {

constexpr int kAccessorySheet = 49;  // bmp\Accessory.bmp
// A framed text's window opens over this many frames.
constexpr double kGrowInFrames = 10;

// Positions come from data: sums are taken wide and wrapped to 32 bits.
int32_t Wrap32(int64_t n) { return static_cast<int32_t>(static_cast<uint32_t>(n)); }

int32_t Rise(const cTextObj& text) { return Wrap32((30 - int64_t{text.m_nFramesLeft}) >> 2); }

int End(cTextObj& text, int bStill) {
  if (text.m_nKind == TEXTKIND_TEXT) text.ReleaseSurface();
  if (!bStill) return 1;
  text.m_bEnded = 1;
  return 0;
}

}  // namespace

int Draw(cPlayState& play, cTextObj& text, DDSURFACEDATA* pTarget, int bStill) {
  if (text.m_bEnded) return bStill ? 0 : 1;

  if (text.m_nDispMode == TEXTSHOW_TIMED && (!bStill || text.m_bCountWhenStill)) {
    text.m_nFramesLeft = Wrap32(int64_t{text.m_nFramesLeft} - 1);
    if (text.m_nFramesLeft < 0) return End(text, bStill);
  }

  if (text.m_bRefresh && text.m_nKind == TEXTKIND_TEXT && text.m_bExpand) {
    const int64_t nFrame = play.Clock().m_nFrames;
    // An interval below 1 refreshes every frame.
    if (text.m_nRefreshInterval <= 0 || nFrame % text.m_nRefreshInterval == 0) {
      std::string strNew = text.m_strSource;
      ExpandTextVars(&play, strNew);
      if (strNew != text.m_strText) text.Rewrite(strNew);
    }
  }

  int32_t x = 0, y = 0;
  if (!text.PlaceOnScreen(play, x, y) && text.m_nKind == TEXTKIND_TEXT) return End(text, bStill);
  if (text.m_bKeepOnScreen) text.KeepOnScreen(x, y);

  switch (text.m_nKind) {
    case TEXTKIND_TEXT: {
      if (!text.m_pSurface) break;
      if (text.m_pSurface->bLost) {
        text.Render(text.m_pSurface);
        text.m_pSurface->bLost = 0;
      }
      if (text.m_strText.empty()) break;
      if (text.m_bGrowIn) {
        text.m_dGrowIn += 1;
        if (text.m_dGrowIn < kGrowInFrames) {
          if (text.m_bFramed) {
            const double s = text.m_dGrowIn * 0.1;
            const int32_t w = text.m_nWidth, h = text.m_nHeight;
            g_Font[1].DrawFrame(pTarget,
                                TruncI32(static_cast<double>(int64_t{x} + w / 2) - s * w / 2),
                                TruncI32(static_cast<double>(int64_t{y} + h / 2) - s * h / 2),
                                TruncI32(s * w), TruncI32(s * h));
          }
          break;
        }
        text.m_bGrowIn = 0;
        text.m_bSettled = 1;
      }
      // A text longer than its surface draws the band of it that holds the
      // part on the screen.
      const int32_t w = cTextObj::SurfaceSpan(text.m_nWidth);
      const int32_t h = cTextObj::SurfaceSpan(text.m_nHeight);
      if ((w != text.m_nWidth || h != text.m_nHeight) &&
          (!pTarget || !text.BandOver(x, y, pTarget->nWidth, pTarget->nHeight)))
        break;
      DDBlt(pTarget, Wrap32(int64_t{x} + text.BandX()), Wrap32(int64_t{y} + text.BandY()), w, h,
            text.m_pSurface, 0, 0, 1);
      break;
    }
    case TEXTKIND_GRAPHIC:
      DrawGraphicIcon(pTarget, text.m_nValueA, text.m_nValueB, text.m_nValueC, x,
                      Wrap32(int64_t{y} - Rise(text)));
      break;
    case TEXTKIND_LIFE:
      DDBlt(pTarget, x, Wrap32(int64_t{y} - Rise(text)), 16, 16, &g_SurfaceTable[kAccessorySheet],
            0, 48, 1);
      break;
    default:
      break;
  }
  return 0;
}

void DrawTexts(cPlayState& play, DDSURFACEDATA* pTarget, int bStill) {
  std::list<cTextObj>& texts = play.Screen().m_TextList;
  for (auto it = texts.begin(); it != texts.end();)
    it = Draw(play, *it, pTarget, bStill) ? texts.erase(it) : std::next(it);
  FoldHiddenCopies(texts);
}
