// A message text: its set-up, its surface, and its place on the screen.
#include "stage/objects/text_obj.h"

#include <algorithm>

#include "base/logs.h"
#include "base/trunc_int.h"
#include "scenes/message_surfaces.h"
#include "stage/objects/play_state.h"
#include "stage/objects/text_room.h"

namespace {

constexpr int kCell = 32;

// Positions come from data: sums are taken wide and wrapped to 32 bits.
int32_t Wrap32(int64_t n) { return static_cast<int32_t>(static_cast<uint32_t>(n)); }

int32_t MarginCells(const cScrollAxis* pAxis) { return pAxis ? pAxis->m_nMarginCells : 10; }

}  // namespace

cTextObj::~cTextObj() {
  ReleaseSurface();
  HoldRoom(nullptr);
}

int64_t cTextObj::RoomPixels() const {
  return m_nKind == TEXTKIND_TEXT ? int64_t{m_nWidth} * m_nHeight : 0;
}

int64_t cTextObj::RoomBytes() const {
  return m_nKind == TEXTKIND_TEXT ? static_cast<int64_t>(m_strText.size() + m_strSource.size()) : 0;
}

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
  m_nLastX = m_nLastY = 0;

  if (m_bExpand) ExpandTextVars(&play, m_strText);
  if (m_nKind == TEXTKIND_TEXT) {
    Measure();
  } else if (m_nKind == TEXTKIND_GRAPHIC || m_nKind == TEXTKIND_LIFE) {
    m_nWidth = m_nHeight = 16;
  } else {
    m_nWidth = m_nHeight = 0;
  }
  m_bGrowIn = m_nDispMode == TEXTSHOW_UNTIL_KEY && !bNoGrowIn ? 1 : 0;
  m_dGrowIn = 0;
  m_bLatched = 0;

  HoldRoom(&play.Screen().m_TextRoom);
  if (m_nKind != TEXTKIND_TEXT) {
    ReleaseSurface();
    return;
  }
  if (!bDeferSurface || !m_pSurface) {
    NewSurface();
  } else if (m_pSurface->nWidth != m_nWidth || m_pSurface->nHeight != m_nHeight) {
    // Kept surfaces are of the text's size; one that is not is made again
    // in its place.
    MakeSurface(MessageSurfaceIndex(m_pSurface));
  }
  if (m_pSurface) Render(m_pSurface);
}

void cTextObj::Measure() {
  MeasureText(m_strText, &m_nWidth, &m_nHeight);
  m_nWidth = std::min(m_nWidth, kMaxTextSurface);
  m_nHeight = std::min(m_nHeight, kMaxTextSurface);
}

void cTextObj::NewSurface() { MakeSurface(static_cast<int32_t>(Off_Msg.size())); }

void cTextObj::MakeSurface(int32_t n) {
  // The play run without a drawing context (tests of the play alone) has
  // nothing to make a surface in: the text lives on without one.
  const int w = std::clamp(m_nWidth, 1, kMaxTextSurface);
  const int h = std::clamp(m_nHeight, 1, kMaxTextSurface);
  if (!MakeMessageSurface(n, w, h, m_pSurface, m_pImage))
    FailedClose("cannot make the surface of a text the stage shows", "");
}

void cTextObj::Render(DDSURFACEDATA* pSD) {
  if (pSD) WriteMessageSurface(pSD, m_strText, m_bFramed);
}

void cTextObj::ReleaseSurface() {
  if (m_pSurface) EraseMessageSurface(m_pSurface);
  DropSurface();
}

bool cTextObj::PlaceOnScreen(cPlayState& play, int32_t& x, int32_t& y) {
  const int64_t w = m_nWidth, h = m_nHeight;
  const double dCamX = play.Screen().CameraX(), dCamY = play.Screen().CameraY();
  const int32_t nMode = m_nPosMode;
  if (nMode >= TEXTPOS_ABOVE_SELF && nMode <= TEXTPOS_CENTRE_PLAYER) {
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
  if (y <= 19) y = 20;
}

void cTextObj::Rewrite(const std::string& strText) {
  m_strText = strText;
  const int32_t nOldWidth = m_nWidth, nOldHeight = m_nHeight;
  Measure();
  HoldRoom(m_pRoom);
  if (!m_pSurface)
    NewSurface();
  else if (m_nWidth != nOldWidth || m_nHeight != nOldHeight)
    MakeSurface(MessageSurfaceIndex(m_pSurface));
  Render(m_pSurface);
}
