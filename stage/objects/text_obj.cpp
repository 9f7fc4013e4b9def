// A message text: its set-up, its surface, and its place on the screen.
#include "stage/objects/text_obj.h"

#include <algorithm>

#include "base/logs.h"
#include "base/trunc_int.h"
#include "draw/font.h"
#include "scenes/message_surfaces.h"
#include "stage/objects/play_state.h"
#include "stage/objects/text_room.h"

namespace {

// Grid cells are 32 pixels square; a screen cell at column 3 with offset 5 lands at x = 5 + 3 * 32
// = 101.
constexpr int kCell = 32;

// Positions come from data: sums are taken wide and wrapped to 32 bits.
int32_t Wrap32(int64_t n) { return static_cast<int32_t>(static_cast<uint32_t>(n)); }

// A null axis counts as 10 margin cells, so stage column 0 starts at 10 * 32 = 320 pixels before
// the camera is taken off.
int32_t MarginCells(const cScrollAxis* pAxis) { return pAxis ? pAxis->m_nMarginCells : 10; }

// A digest of the writing as shown and as given (FNV-1a, the two apart).
uint64_t WritingKey(const std::string& strText, const std::string& strSource) {
  // After each string a value above any byte (0x100) is mixed in, so "ab" with "c" and "a" with
  // "bc" give different digests.
  uint64_t n = 0xCBF29CE484222325u;
  for (const std::string* p : {&strText, &strSource}) {
    for (const char ch : *p) n = (n ^ static_cast<unsigned char>(ch)) * 0x100000001B3u;
    n = (n ^ 0x100u) * 0x100000001B3u;
  }
  return n;
}

}  // namespace

// HoldRoom with no room gives the text's pixels and bytes back to the room it held them in.
cTextObj::~cTextObj() {
  ReleaseSurface();
  HoldRoom(nullptr);
}

// Sides up to kWholeTextSurface keep their own size but at least 1 pixel, so 0 gives 1; longer
// sides keep a band, so 5000 gives 1024.
int32_t cTextObj::SurfaceSpan(int32_t nExtent) {
  return nExtent <= kWholeTextSurface ? std::max(nExtent, 1) : kTextBand;
}

// Only writing costs room: icons and timers hold no surface of their own and count 0.
int64_t cTextObj::RoomPixels() const {
  return m_nKind == TEXTKIND_TEXT ? SurfacePixels(m_nWidth, m_nHeight) : 0;
}

int64_t cTextObj::RoomBytes() const {
  return m_nKind == TEXTKIND_TEXT ? static_cast<int64_t>(m_strText.size() + m_strSource.size()) : 0;
}

// The old amounts are given back before the new ones are measured, so calling this with the same
// room after the writing changed brings the room's count up to date.
void cTextObj::HoldRoom(cTextRoom* pRoom) {
  if (m_pRoom) m_pRoom->Give(m_nHeldPixels, m_nHeldBytes);
  m_pRoom = pRoom;
  m_nHeldPixels = pRoom ? RoomPixels() : 0;
  m_nHeldBytes = pRoom ? RoomBytes() : 0;
  if (m_pRoom) m_pRoom->Take(m_nHeldPixels, m_nHeldBytes);
}

void cTextObj::Setup(cPlayState& play, int32_t nKind, const char* szText, int32_t nValueA,
                     int32_t nValueB, int32_t nValueC, int32_t nPosMode, int32_t nColumn,
                     int32_t nRow, int32_t nOffsetX, int32_t nOffsetY, int32_t bKeepOnScreen,
                     int32_t bFixed, int32_t nDispMode, int32_t nFrames, int32_t bCountWhenStill,
                     int32_t nOwnerId, int32_t bNoGrowIn, int32_t bExpand, int32_t bRefresh,
                     int32_t nRefreshInterval, int32_t bFramed, int32_t nCmdValue1,
                     int32_t nCmdValue2, int32_t bDeferSurface) {
  // A deferred set-up keeps its surface so it can be reused or remade below; otherwise it is
  // released now.
  if (!bDeferSurface) ReleaseSurface();
  m_nKind = nKind;
  m_strText = szText ? szText : "";
  m_strSource = m_strText;
  m_nValueA = nValueA;
  m_nValueB = nValueB;
  m_nValueC = nValueC;
  m_nPosMode = nPosMode;
  m_nColumn = nColumn;
  m_nRow = nRow;
  m_nOffsetX = nOffsetX;
  m_nOffsetY = nOffsetY;
  m_bKeepOnScreen = bKeepOnScreen;
  m_bFixed = bFixed;
  m_nDispMode = nDispMode;
  m_nFramesLeft = nFrames;
  m_bCountWhenStill = bCountWhenStill;
  m_nOwnerId = nOwnerId;
  m_bExpand = bExpand;
  m_bRefresh = bRefresh;
  m_nRefreshInterval = nRefreshInterval;
  m_bFramed = bFramed;
  m_nCmdValue1 = nCmdValue1;
  m_nCmdValue2 = nCmdValue2;
  m_bEnded = 0;
  m_bWaitedOn = 0;
  // Marks the text for FoldHiddenCopies, which looks only at texts that have just settled.
  m_bSettled = 1;
  m_nLastX = m_nLastY = 0;
  m_nBandX = m_nBandY = 0;

  // Only the shown writing is expanded; m_strSource keeps its escapes.
  if (m_bExpand) ExpandTextVars(&play, m_strText);
  if (m_nKind == TEXTKIND_TEXT) {
    Measure();
  } else if (m_nKind == TEXTKIND_GRAPHIC || m_nKind == TEXTKIND_LIFE) {
    m_nWidth = m_nHeight = 16;
  } else {
    m_nWidth = m_nHeight = 0;
  }
  // Only texts that last until a key grow in, unless the command turns it off.
  m_bGrowIn = m_nDispMode == TEXTSHOW_UNTIL_KEY && !bNoGrowIn ? 1 : 0;
  m_dGrowIn = 0;
  m_bLatched = 0;

  // Taken after the size is known, so the room counts this text's new surface and writing.
  HoldRoom(&play.Screen().m_TextRoom);
  // Icons and timers draw without a surface, so one kept from a deferred set-up is released.
  if (m_nKind != TEXTKIND_TEXT) {
    ReleaseSurface();
    return;
  }
  if (!bDeferSurface || !m_pSurface) {
    NewSurface();
  } else if (m_pSurface->nWidth != SurfaceSpan(m_nWidth) ||
             m_pSurface->nHeight != SurfaceSpan(m_nHeight)) {
    // Kept surfaces are of the text's size; one that is not is made again
    // in its place.
    MakeSurface(MessageSurfaceIndex(m_pSurface));
  }
  if (m_pSurface) Render(m_pSurface);
}

void cTextObj::Measure() {
  MeasureText(m_strText, &m_nWidth, &m_nHeight);
  m_nWritingKey = WritingKey(m_strText, m_strSource);
  // A nonzero length means a line ran past kMeasuredLineBytes and was measured only that far.
  if (const size_t nCut = LineCutByMeasure(m_strText))
    ReportRepeatF(
        "text cut at the first %d bytes of a line of %zu bytes: its width is measured "
        "there, and the rest of the line is not shown",
        kMeasuredLineBytes, nCut);
}

// Keeps a whole band inside the writing: for a height of 5000, a band of 4500 becomes 3976, so its
// 1024 pixels end at the writing's last row.
int32_t cTextObj::BandWithin(int32_t nBand, int32_t nExtent) {
  if (nExtent <= kWholeTextSurface) return 0;
  return std::clamp(nBand, 0, nExtent - kTextBand);
}

bool cTextObj::BandOver(int32_t x, int32_t y, int32_t nTargetWidth, int32_t nTargetHeight) {
  // The part of the writing the target shows, along one side; false when
  // none. A band that does not hold it is moved to hold it in its middle.
  bool bMoved = false;
  // nFrom to nTo is the span of the writing on the target. For y = -2000, height 5000 and a target
  // of 480, it is 2000 to 2480; a band at 0 does not hold it, so the slack is 544 and the band
  // moves to 1728, which leaves 272 pixels on each side.
  auto Cover = [&bMoved](int64_t nAt, int32_t nExtent, int32_t nTarget, int32_t& nBand) {
    const int64_t nFrom = std::max<int64_t>(0, -nAt);
    const int64_t nTo = std::min<int64_t>(nExtent, int64_t{nTarget} - nAt);
    if (nFrom >= nTo) return false;
    // Writing that fits whole in its surface needs no band.
    if (nExtent <= kWholeTextSurface || (nFrom >= nBand && nTo <= int64_t{nBand} + kTextBand))
      return true;
    const int64_t nSlack = std::max<int64_t>(0, kTextBand - (nTo - nFrom));
    nBand =
        BandWithin(static_cast<int32_t>(std::min<int64_t>(nFrom - nSlack / 2, INT32_MAX)), nExtent);
    bMoved = true;
    return true;
  };
  // Both sides are checked first, so a band moved on both is rendered only once.
  if (!Cover(x, m_nWidth, nTargetWidth, m_nBandX) || !Cover(y, m_nHeight, nTargetHeight, m_nBandY))
    return false;
  if (bMoved) Render(m_pSurface);
  return true;
}

// The new surface's index is the current count of message surfaces, so it is added at their end.
void cTextObj::NewSurface() { MakeSurface(static_cast<int32_t>(Off_Msg.size())); }

void cTextObj::MakeSurface(int32_t n) {
  // The play run without a drawing context (tests of the play alone) has
  // nothing to make a surface in: the text lives on without one.
  if (!MakeMessageSurface(n, SurfaceSpan(m_nWidth), SurfaceSpan(m_nHeight), m_pSurface, m_pImage))
    FailedClose("cannot make the surface of a text the stage shows", "");
}

void cTextObj::Render(DDSURFACEDATA* pSD) {
  if (pSD) WriteMessagePart(pSD, m_strText, m_bFramed, m_nWidth, m_nHeight, m_nBandX, m_nBandY);
}

// The pointers are cleared after the surface is erased, so a second release does nothing.
void cTextObj::ReleaseSurface() {
  if (m_pSurface) EraseMessageSurface(m_pSurface);
  DropSurface();
}

bool cTextObj::PlaceOnScreen(cPlayState& play, int32_t& x, int32_t& y) {
  const int64_t w = m_nWidth, h = m_nHeight;
  const double dCamX = play.Screen().CameraX(), dCamY = play.Screen().CameraY();
  const int32_t nMode = m_nPosMode;
  if (nMode >= TEXTPOS_ABOVE_SELF && nMode <= TEXTPOS_CENTRE_PLAYER) {
    // The modes that follow something look up the owner by ID each frame; when it is gone, the
    // last frame's place is kept and false is returned.
    const cGameObj* pOwner = FindObjEntry(play, m_nOwnerId);
    if (!pOwner) {
      x = m_nLastX;
      y = m_nLastY;
      return false;
    }
    const int64_t nLeft = TruncI32(pOwner->m_dX - dCamX);
    const int64_t nTop = TruncI32(pOwner->m_dY - dCamY);
    const int64_t dx = pOwner->m_nDrawDX, dy = pOwner->m_nDrawDY;
    const int64_t dw = pOwner->m_nDrawW, dh = pOwner->m_nDrawH;
    // Centred over the owner's drawn box: owner x 400, camera 100, draw width 32, dx 0 and text
    // width 64 give 300 + 16 - 32 = 284.
    x = Wrap32(nLeft + dw / 2 + m_nOffsetX - w / 2 - dx);
    if (nMode == TEXTPOS_ABOVE_SELF || nMode == TEXTPOS_ABOVE_PLAYER)
      y = Wrap32(nTop - dy - h + m_nOffsetY);
    else if (nMode == TEXTPOS_BELOW_SELF || nMode == TEXTPOS_BELOW_PLAYER)
      y = Wrap32(nTop + dh - dy + 1 + m_nOffsetY);
    else
      y = Wrap32(nTop + dh / 2 - h / 2 - dy + m_nOffsetY);
  } else if (nMode == TEXTPOS_SCREEN_CELL) {
    x = Wrap32(int64_t{m_nOffsetX} + int64_t{m_nColumn} * kCell);
    y = Wrap32(int64_t{m_nOffsetY} + int64_t{m_nRow} * kCell);
  } else if (nMode == TEXTPOS_STAGE_CELL) {
    // For column 2, a margin of 10 and camera x 300: (2 + 10) * 32 - 300 = 84.
    const cScrollAxis* pX = &play.Screen().m_ScrollX;
    const cScrollAxis* pY = &play.Screen().m_ScrollY;
    x = TruncI32(static_cast<double>((int64_t{m_nColumn} + MarginCells(pX)) * kCell) + m_nOffsetX -
                 dCamX);
    y = TruncI32(static_cast<double>((int64_t{m_nRow} + MarginCells(pY)) * kCell) + m_nOffsetY -
                 dCamY);
  } else {
    // The screen's centre, and so every mode the command does not offer.
    x = Wrap32(int64_t{m_nOffsetX} - w / 2 + 320);
    y = Wrap32(int64_t{m_nOffsetY} - h / 2 + 240);
  }

  // The modes that move with an owner or the stage are 1 to 6 and 8; modes 0 and 7 are screen
  // places.
  const bool bFollows =
      nMode >= TEXTPOS_ABOVE_SELF && nMode <= TEXTPOS_STAGE_CELL && nMode != TEXTPOS_SCREEN_CELL;
  const bool bOnScreen = nMode == TEXTPOS_SCREEN_CENTRE || nMode == TEXTPOS_SCREEN_CELL;
  if (m_bFixed && bFollows) {
    // Kept at the screen place it first had.
    if (!m_bLatched) {
      m_nLatchX = x;
      m_nLatchY = y;
      m_bLatched = 1;
    }
    x = m_nLatchX;
    y = m_nLatchY;
  } else if (!m_bFixed && bOnScreen) {
    // Kept at the stage place where it appeared, scrolling with the stage;
    // whole pixels of the camera both ways, so it does not move on its first
    // frame.
    const int64_t nCamX = TruncI32(dCamX), nCamY = TruncI32(dCamY);
    if (!m_bLatched) {
      m_nLatchX = Wrap32(x + nCamX);
      m_nLatchY = Wrap32(y + nCamY);
      m_bLatched = 1;
    }
    x = Wrap32(m_nLatchX - nCamX);
    y = Wrap32(m_nLatchY - nCamY);
  }
  // Kept for frames when the owner has gone.
  m_nLastX = x;
  m_nLastY = y;
  return true;
}

void cTextObj::KeepOnScreen(int32_t& x, int32_t& y) const {
  // The right and bottom edges first: a text larger than the screen keeps
  // its top left corner in view.
  if (int64_t{x} + m_nWidth > 638) x = Wrap32(640 - int64_t{m_nWidth});
  if (x < 0) x = 0;
  if (int64_t{y} + m_nHeight > 478) y = Wrap32(480 - int64_t{m_nHeight});
  // The top 20 rows stay clear; y of 19 or less becomes 20.
  if (y <= 19) y = 20;
}

// m_strSource is not changed, so the digest pairs the new writing with the escapes first given.
void cTextObj::Rewrite(const std::string& strText) {
  m_strText = strText;
  Measure();
  m_bSettled = 1;
  m_nBandX = BandWithin(m_nBandX, m_nWidth);
  m_nBandY = BandWithin(m_nBandY, m_nHeight);
  // The same room is held again so its count follows the new size and writing.
  HoldRoom(m_pRoom);
  if (!m_pSurface)
    NewSurface();
  else if (m_pSurface->nWidth != SurfaceSpan(m_nWidth) ||
           m_pSurface->nHeight != SurfaceSpan(m_nHeight))
    MakeSurface(MessageSurfaceIndex(m_pSurface));
  Render(m_pSurface);
}

bool cTextObj::DrawsAlike(const cTextObj& o) const {
  // What the place, the time, the refresh, the grow-in and the picture of
  // each frame to come are made of; of the frames left, only that this
  // text's run out first, or with the later's.
  const bool bSamePlace = m_nPosMode == o.m_nPosMode && m_nColumn == o.m_nColumn &&
                          m_nRow == o.m_nRow && m_nOffsetX == o.m_nOffsetX &&
                          m_nOffsetY == o.m_nOffsetY && m_bKeepOnScreen == o.m_bKeepOnScreen &&
                          m_bFixed == o.m_bFixed && m_nOwnerId == o.m_nOwnerId &&
                          m_bLatched == o.m_bLatched &&
                          (!m_bLatched || (m_nLatchX == o.m_nLatchX && m_nLatchY == o.m_nLatchY));
  const bool bSameTime = m_nDispMode == o.m_nDispMode && m_bCountWhenStill == o.m_bCountWhenStill &&
                         (m_nDispMode != TEXTSHOW_TIMED || m_nFramesLeft <= o.m_nFramesLeft);
  const bool bSameLook = m_nKind == o.m_nKind && m_bFramed == o.m_bFramed &&
                         m_bGrowIn == o.m_bGrowIn && (!m_bGrowIn || m_dGrowIn == o.m_dGrowIn) &&
                         m_bEnded == o.m_bEnded &&
                         (m_pSurface != nullptr) == (o.m_pSurface != nullptr);
  const bool bSameWriting = m_bExpand == o.m_bExpand && m_bRefresh == o.m_bRefresh &&
                            m_nRefreshInterval == o.m_nRefreshInterval &&
                            m_nCmdValue1 == o.m_nCmdValue1 && m_nCmdValue2 == o.m_nCmdValue2 &&
                            m_nWritingKey == o.m_nWritingKey && m_strText == o.m_strText &&
                            m_strSource == o.m_strSource;
  return bSamePlace && bSameTime && bSameLook && bSameWriting;
}

// Mixes what DrawsAlike compares, except frames left, grow-in progress, the ended flag and whether
// there is a surface. Equal keys therefore only point to possible copies, and FoldHiddenCopies
// still calls DrawsAlike. Latch places count as 0 when not latched, as DrawsAlike ignores them
// then.
uint64_t cTextObj::DrawKey() const {
  uint64_t n = m_nWritingKey;
  auto Mix = [&n](int64_t v) { n = (n ^ static_cast<uint64_t>(v)) * 0x100000001B3u; };
  for (int64_t v : {int64_t{m_nPosMode},
                    int64_t{m_nColumn},
                    int64_t{m_nRow},
                    int64_t{m_nOffsetX},
                    int64_t{m_nOffsetY},
                    int64_t{m_bKeepOnScreen},
                    int64_t{m_bFixed},
                    int64_t{m_nOwnerId},
                    int64_t{m_bLatched},
                    int64_t{m_bLatched ? m_nLatchX : 0},
                    int64_t{m_bLatched ? m_nLatchY : 0},
                    int64_t{m_nDispMode},
                    int64_t{m_bCountWhenStill},
                    int64_t{m_nKind},
                    int64_t{m_bFramed},
                    int64_t{m_bGrowIn},
                    int64_t{m_bExpand},
                    int64_t{m_bRefresh},
                    int64_t{m_nRefreshInterval},
                    int64_t{m_nCmdValue1},
                    int64_t{m_nCmdValue2}})
    Mix(v);
  return n;
}
