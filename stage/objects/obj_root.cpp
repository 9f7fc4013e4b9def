/*
 * cObjRoot keeps an object's collision rectangle in stage pixels as m_dX and m_dY, with m_dRight,
 * m_dBottom, the edge cells, the hit rectangle and m_BoxWatch derived from them. Every clamp and
 * axis move ends in RefreshEdgesX or RefreshEdgesY, so code that writes m_dX or m_dY directly must
 * refresh the axis before the tests read it. The on-screen, inside-stage and removal tests compare
 * those edges with the scroll axes of play's screen. The free functions turn per-second speeds,
 * launch distances and wave phases into per-step speeds using the stage's m_dSteps.
 */
#include "stage/objects/obj_root.h"

#include <cmath>
#include <cstdint>

#include "base/trunc_int.h"
#include "files/stage_data.h"
#include "files/system_data.h"
#include "stage/objects/play_state.h"

namespace {

// 32 x a block count as the wrapping 32-bit product the rules were made with.
int32_t Blocks(int32_t n) { return static_cast<int32_t>(32u * static_cast<uint32_t>(n)); }

}  // namespace

cObjRoot::cObjRoot() = default;
cObjRoot::~cObjRoot() = default;

void cObjRoot::CopyFrom(const cObjRoot& src) {
  // The guard skips the defaulted member-wise assignment on self-copy.
  if (&src != this) *this = src;
}

void cObjRoot::Init(int32_t nId, int32_t nControl, int32_t nSetupValue, int32_t nGroup,
                    int32_t nKindValue, const ANIMESTEP* const* ppTables, int32_t nStartAnim,
                    int32_t nDrawDX, int32_t nDrawDY, int32_t nWidth, int32_t nHeight,
                    int32_t nDrawW, int32_t nDrawH, int32_t nFacing, int32_t nFlightKind,
                    int16_t sSetupWord) {
  m_nId = nId;
  m_nControl = nControl;
  m_nSetupValue = nSetupValue;
  m_nGroup = nGroup;
  m_nKindValue = nKindValue;
  // Each size goes into both the scaled field and its scale-1 base, because SetScale rebuilds the
  // scaled ones from the bases.
  m_nDrawDX = m_nBaseDrawDX = nDrawDX;
  m_nDrawDY = m_nBaseDrawDY = nDrawDY;
  m_nWidth = m_nBaseWidth = nWidth;
  m_nHeight = m_nBaseHeight = nHeight;
  m_nDrawW = m_nBaseDrawW = nDrawW;
  m_nDrawH = m_nBaseDrawH = nDrawH;
  m_nFacing = nFacing;
  m_sSetupWord = sSetupWord;
  m_nLife = INT32_MAX;
  m_dVX = m_dVY = m_dPushVX = m_dPushVY = 0;
  m_nActive = 0;
  m_nOnScreen = 0;
  m_cCondLatch = 0;
  // With null tables the animator is left untouched.
  if (ppTables) {
    m_Anim.SetTables(ppTables);
    m_Anim.Set(nStartAnim, 1);
  }
  // An unknown flight kind leaves m_nFlying and m_cBlockMode as they were, since Init does not
  // reset them.
  SetFlightKind(nFlightKind);
}

void cObjRoot::UpdateScreenRect(const cPlayState& play) {
  const cScrollAxis& sx = play.Screen().m_ScrollX;
  const cScrollAxis& sy = play.Screen().m_ScrollY;
  // The camera position is cut to an integer before it is subtracted; flyers on a scrolling axis
  // instead use the uncut camera position.
  const int32_t nWalkLeft = TruncI32((m_dX - m_nDrawDX) - TruncI32(sx.m_dPos));
  const int32_t nWalkTop = TruncI32((m_dY - m_nDrawDY) - TruncI32(sy.m_dPos));
  if (!m_nFlying) {
    m_nScrLeft = nWalkLeft;
    m_nScrTop = nWalkTop;
  } else {
    if (sx.IsScrolling())
      m_nScrLeft = m_nScrollSync ? TruncI32(m_dX - sx.m_dPos) - m_nDrawDX : nWalkLeft;
    else
      m_nScrLeft = TruncI32(m_dX) - TruncI32(sx.m_dPos) - m_nDrawDX;
    // A flyer on a vertically scrolling stage is drawn one pixel lower.
    if (sy.IsScrolling())
      m_nScrTop = TruncI32(m_dY - sy.m_dPos) - m_nDrawDY + 1;
    else
      m_nScrTop = TruncI32(m_dY) - TruncI32(sy.m_dPos) - m_nDrawDY;
  }
  // The right and bottom edges are inclusive: a left edge of 46 with a width of 32 gives 77.
  m_nScrRight = m_nScrLeft + m_nDrawW - 1;
  m_nScrBottom = m_nScrTop + m_nDrawH - 1;
}

int cObjRoot::IsOnScreenAxes(const cPlayState& play, int bIgnoreX, int bIgnoreY) const {
  const double dCamX = play.Screen().m_ScrollX.m_dPos;
  const double dCamY = play.Screen().m_ScrollY.m_dPos;
  // On each axis the far edge may touch the camera position, but a near edge at camera plus 640
  // (or 480) counts as off screen.
  if (!bIgnoreX && !(m_dRight >= dCamX && dCamX + 640 > m_dX)) return 0;
  if (!bIgnoreY && !(m_dBottom >= dCamY && dCamY + 480 > m_dY)) return 0;
  return 1;
}

int cObjRoot::IsOnScreen(const cPlayState& play) const {
  return IsOnScreenAt(play.Screen().m_ScrollX.m_dPos, play.Screen().m_ScrollY.m_dPos);
}

int cObjRoot::IsInsideStage(const cPlayState& play, int nMode) const {
  const cScrollAxis& sx = play.Screen().m_ScrollX;
  const cScrollAxis& sy = play.Screen().m_ScrollY;
  // Mode 1 uses 0 up to the outer limit; every other mode uses the base up to the stage limit.
  if (nMode == 1)
    return m_dX >= 0 && m_dRight < sx.m_nOuterLimit && m_dY >= 0 && m_dBottom < sy.m_nOuterLimit;
  return m_dX >= sx.m_nBase && m_dRight < sx.m_nStageLimit && m_dY >= sy.m_nBase &&
         m_dBottom < sy.m_nStageLimit;
}

int cObjRoot::IsOutOfRange(const cPlayState& play, int nRule) const {
  // An object marked on screen is never removed, and neither is one tested with a rule index
  // outside the table.
  if (m_nOnScreen) return 0;
  if (nRule < 0 || nRule >= STAGE_RULE_COUNT) return 0;
  const cStageParam8& rule = play.Stage().m_aRules[nRule];
  const cScrollAxis& sx = play.Screen().m_ScrollX;
  const cScrollAxis& sy = play.Screen().m_ScrollY;
  const double dCamX = sx.m_dPos;
  const double dCamY = sy.m_dPos;
  // Margins are counted in blocks of 32 pixels. With a camera x of 100 and a left margin of 2, the
  // line is at 36, so an object whose right edge is 36 or less is removed.
  if (rule.m_bLeft && TruncI32(dCamX - Blocks(rule.m_nLeftMargin)) >= m_dRight) return 1;
  if (rule.m_bRight && TruncI32(dCamX + Blocks(rule.m_nRightMargin) + 640) <= m_dX) return 1;
  if (rule.m_bBottom && TruncI32(dCamY + Blocks(rule.m_nBottomMargin) + 480) <= m_dY) return 1;
  if (rule.m_bTop && TruncI32(dCamY - Blocks(rule.m_nTopMargin)) >= m_dBottom) return 1;
  // Whatever the rule's flags, an object is removed once it touches or passes the stage's outer
  // edges; an x of exactly 0 already counts.
  if (m_dX <= 0 || m_dRight >= static_cast<double>(sx.m_nOuterLimit) - 1) return 1;
  if (m_dY <= 0 || m_dBottom >= static_cast<double>(sy.m_nOuterLimit) - 1) return 1;
  return 0;
}

void cObjRoot::UpdateEdgeCols() {
  // The shift by 5 gives 32-pixel cells, so an x of 70 falls in column 2.
  m_nColL = TruncI32(m_dX) >> 5;
  m_nColR = TruncI32(m_dRight) >> 5;
}

void cObjRoot::UpdateEdgeRows() {
  m_nRowT = TruncI32(m_dY) >> 5;
  m_nRowB = TruncI32(m_dBottom) >> 5;
}

// Mode 0 clamps to the view, from m_nMin up to m_nMax. With a width of 32, an m_nMax of 640 and an
// x of 620, the far edge 651 is past the view, so x becomes 608. When mode 1 has to move the
// object, the result is 0.
int cObjRoot::ClampX(const cPlayState& play, int nMode) {
  const cScrollAxis& a = play.Screen().m_ScrollX;
  const int32_t w = m_nWidth;
  int nResult = 0;
  // OutsideView only tests the view; it never moves the object.
  auto OutsideView = [&] { return a.m_nMin > m_dX || m_dX + w - 1 >= a.m_nMax; };
  if (nMode == 0) {
    if (a.m_nMin > m_dX)
      m_dX = a.m_nMin;
    else if (m_dX + w - 1 >= a.m_nMax)
      m_dX = static_cast<double>(a.m_nMax) - w;
  } else if (nMode == 1) {
    if (a.m_nBase > m_dX)
      m_dX = a.m_nBase;
    else if (m_dX + w - 1 >= a.m_nStageLimit)
      m_dX = static_cast<double>(a.m_nStageLimit) - w;
    else
      nResult = OutsideView() ? 1 : 0;
  } else if (HoldInStageX(a)) {
    // Other modes move the object only when it lies outside the stage's outer edges.
    nResult = 3;
  } else if (m_dX < a.m_nBase || m_dX + w - 1 >= a.m_nStageLimit) {
    nResult = 2;
  } else {
    nResult = OutsideView() ? 1 : 0;
  }
  // The edges are refreshed on every path, even when nothing moved.
  RefreshEdgesX();
  return nResult;
}

namespace {

// A place held between the stage's outer edges on one axis; true when it
// had to be moved.
bool HoldInStage(double& dPos, int32_t nSize, const cScrollAxis& a) {
  if (dPos < 0) {
    dPos = 0;
    return true;
  }
  // The far pixel ends at the outer limit minus 1. With a limit of 2000 and a size of 32, a
  // position of 1980 becomes 1968.
  if (dPos + nSize - 1 >= a.m_nOuterLimit) {
    dPos = static_cast<double>(a.m_nOuterLimit) - nSize;
    return true;
  }
  return false;
}

}  // namespace

bool cObjRoot::HoldInStageX(const cScrollAxis& a) { return HoldInStage(m_dX, m_nWidth, a); }

void cObjRoot::RefreshEdgesX() {
  // m_dRight is set first because UpdateEdgeCols reads it.
  m_dRight = m_dX + m_nWidth - 1;
  m_BoxWatch.Moved();
  UpdateHitRectX();
  UpdateEdgeCols();
}

int cObjRoot::ClampY(const cPlayState& play, int nMode) {
  const cScrollAxis& a = play.Screen().m_ScrollY;
  const int32_t h = m_nHeight;
  int nResult = 0;
  // Unlike the x axis, the y axis tells the two sides apart: 1 for above the view and 4 for below
  // it.
  auto ViewResult = [&] {
    if (a.m_nMin > m_dY) return 1;
    if (m_dY + h - 1 >= a.m_nMax) return 4;
    return 0;
  };
  if (nMode == 0) {
    if (a.m_nMin > m_dY)
      m_dY = a.m_nMin;
    else if (m_dY + h - 1 >= a.m_nMax)
      m_dY = static_cast<double>(a.m_nMax) - h;
  } else if (nMode == 1) {
    if (a.m_nBase > m_dY)
      m_dY = a.m_nBase;
    else if (m_dY + h - 1 >= a.m_nStageLimit)
      m_dY = static_cast<double>(a.m_nStageLimit) - h;
    else
      nResult = ViewResult();
  } else {
    // This is read before the hold, because the hold sets a negative y to 0.
    const bool bAbove = m_dY < 0;
    if (HoldInStageY(a)) {
      nResult = bAbove ? 3 : 6;
    } else if (m_dY < a.m_nBase) {
      nResult = 2;
    } else if (m_dY + h - 1 >= a.m_nStageLimit) {
      // The bottom edge, as on the x axis: a walker falls out of the stage
      // as soon as its feet pass the active area.
      nResult = 5;
    } else {
      nResult = ViewResult();
    }
  }
  RefreshEdgesY();
  return nResult;
}

bool cObjRoot::HoldInStageY(const cScrollAxis& a) { return HoldInStage(m_dY, m_nHeight, a); }

void cObjRoot::RefreshEdgesY() {
  m_dBottom = m_dY + m_nHeight - 1;
  m_BoxWatch.Moved();
  UpdateHitRectY();
  UpdateEdgeRows();
}

void cObjRoot::KeepCentreX(const cPlayState& play, int32_t nNew, int32_t nOld) {
  // The object shifts left by half its scale-1 width for each scale step. With a base width of 32
  // going from scale 1 to 2, x drops by 16 and the width grows to 64, so the centre stays at the
  // old x plus 16. With an odd base width, the integer half makes the centre drift.
  m_dX -= static_cast<double>((nNew - nOld) * (m_nBaseWidth / 2));
  ClampX(play, 2);
}

void cObjRoot::SetFlightKind(int32_t nKind) {
  switch (nKind) {
    case FLIGHT_OFF:
      m_nFlying = 0;
      m_cBlockMode = 1;
      break;
    case FLIGHT_THROUGH:
      m_nFlying = 1;
      m_cBlockMode = 0;
      break;
    case FLIGHT_STOPPED:
      m_nFlying = 1;
      m_cBlockMode = 1;
      break;
    case FLIGHT_DEADLY:
      m_nFlying = 1;
      m_cBlockMode = 2;
      break;
    default:
      break;
  }
}

void cObjRoot::SetScale(cPlayState& play, int32_t nNew, int32_t nOld) {
  // Sizes are rebuilt from the bases, so repeated calls do not compound.
  m_nWidth = nNew * m_nBaseWidth;
  m_nHeight = nNew * m_nBaseHeight;
  m_nDrawDX = nNew * m_nBaseDrawDX;
  m_nDrawDY = nNew * m_nBaseDrawDY;
  m_nDrawW = nNew * m_nBaseDrawW;
  m_nDrawH = nNew * m_nBaseDrawH;
  // The position moves only when the size does; the boxes are made from
  // the scale every time (a block character's from its whole rectangle).
  if (nNew != nOld) {
    KeepCentreX(play, nNew, nOld);
    OnSizeChange(play, nNew, nOld);
  }
  // The hit boxes are rescaled even when the scale is unchanged.
  ScaleHitBoxes(nNew);
}

namespace {

// A step's speed within the stage's per-step limit.
double LimitStepSpeed(const cPlayState& play, double dSpeed) {
  const double dLimit = play.Stage().m_dStepSpeedLimit;
  // The limit is symmetric: with a limit of 8, a speed of -10 becomes -8.
  if (dSpeed > dLimit) return dLimit;
  if (dSpeed < -dLimit) return -dLimit;
  return dSpeed;
}

}  // namespace

int cObjRoot::AxisMoveX(const cPlayState& play, int nClampMode) {
  // The clipped speed is stored back, so later steps start from it.
  m_dVX = LimitStepSpeed(play, m_dVX);
  m_dX += m_dVX;
  return ClampX(play, nClampMode);
}

int cObjRoot::AxisMoveY(const cPlayState& play, int nClampMode) {
  m_dVY = LimitStepSpeed(play, m_dVY);
  m_dY += m_dVY;
  return ClampY(play, nClampMode);
}

void cObjRoot::AxisMoveInStageX(const cPlayState& play) {
  m_dVX = LimitStepSpeed(play, m_dVX);
  m_dX += m_dVX;
  // Only the outer edges hold the object here; the view and active-area results are not computed.
  HoldInStageX(play.Screen().m_ScrollX);
  RefreshEdgesX();
}

void cObjRoot::AxisMoveInStageY(const cPlayState& play) {
  m_dVY = LimitStepSpeed(play, m_dVY);
  m_dY += m_dVY;
  HoldInStageY(play.Screen().m_ScrollY);
  RefreshEdgesY();
}

void cObjRoot::DecaySpeed(double& dSpeed, int bEnabled) const {
  if (!bEnabled) return;
  if (dSpeed > 0) {
    // Decay stops at zero and never crosses it: a speed of 0.3 with a decay of 0.5 becomes 0, not
    // -0.2.
    dSpeed -= m_dDecay;
    if (dSpeed < 0) dSpeed = 0;
  } else if (dSpeed < 0) {
    dSpeed += m_dDecay;
    if (dSpeed > 0) dSpeed = 0;
  }
}

void cObjRoot::AddGravity(cPlayState& play) {
  // Flyers get no gravity; each call adds one step's worth.
  if (!m_nFlying) m_dVY += play.Stage().m_dStepGravity;
}

double ToStepSpeed(const cPlayState& play, double dPerSecond) {
  // For example, 120 per second with m_dSteps 2 gives 120 / 2 / 60 = 1 per step.
  return dPerSecond / play.Stage().m_dSteps / 60;
}

void CalcLaunchSpeed(const cPlayState& play, double dx, double dy, int8_t cDistance, double& dVX,
                     double& dVY) {
  // A distance of 0 leaves dVX and dVY untouched, while a zero direction zeroes them.
  if (cDistance == 0) return;
  const double dSum = std::fabs(dx) + std::fabs(dy);
  if (dSum == 0) {
    dVX = dVY = 0;
    return;
  }
  const double n = play.Stage().m_dSteps;
  // Speed returns the v that solves n·v² + v = 32·a, mirrored for negative a. With n 1 and a 1, v
  // is about 5.18, and 5.18² + 5.18 is about 32.
  auto Speed = [n](double a) {
    if (a > 0) return (std::sqrt(n * a * 128 + 1) - 1) / (2 * n);
    if (a < 0) return -((std::sqrt(1 - n * a * 128) - 1) / (2 * n));
    return 0.0;
  };
  // The distance is split by each axis's share of |dx| + |dy|: dx 3, dy -1 and a distance of 8
  // give shares of 6 and -2.
  dVX = Speed(cDistance * dx / dSum);
  dVY = Speed(cDistance * dy / dSum);
}

namespace {

// Advances the phase and gives the one it had.
double AdvancePhase(const cPlayState& play, double& dPhase, double dStep) {
  const double dOld = dPhase;
  const double dTurn = play.Stage().m_dSteps * 360;
  dPhase += dStep;
  // The phase wraps at m_dSteps × 360, with at most one subtraction per call.
  if (dPhase >= dTurn) dPhase -= dTurn;
  return dOld;
}

}  // namespace

double CalcWaveSpeed(const cPlayState& play, double dAmplitude, double dPeriod, double& dPhase,
                     double dStep, double dOffset) {
  const double n = play.Stage().m_dSteps;
  const double dOld = AdvancePhase(play, dPhase, dStep);
  const double k = dPeriod * M_PI / 180;
  // The result is the rate of change of dAmplitude·sin(k·(phase/n + dOffset)) per phase unit,
  // evaluated at the phase before the advance.
  return k * std::cos(k * (dOld / n + dOffset)) * dAmplitude / n;
}

double CalcWaveSpeedY(const cPlayState& play, double dAmplitude, double dPeriod, double& dPhase,
                      double dStep, double dOffset) {
  const double n = play.Stage().m_dSteps;
  const double dOld = AdvancePhase(play, dPhase, dStep);
  const double k = dPeriod * M_PI / 180;
  // The result is the rate of change of CalcWaveSpeed's value per phase unit: -A·k²·sin(...)/n².
  return -(k * std::sin(k * (dOld / n + dOffset)) * (k / n) * dAmplitude) / n;
}

void CalcFacingSpan(int32_t nPos, int32_t nWidth, int32_t nLeftExt, int32_t nRightExt, int bBody,
                    int32_t& nLeft, int32_t& nRight) {
  // With a position of 100, a width of 20, a left extent of 5 and no body, the span is 95 to 110.
  // With body set and no extents, it is 100 to 120.
  const int32_t nHalf = nWidth / 2;
  nLeft = nRight = nPos + nHalf;
  if (nLeftExt != 0) nLeft -= nHalf;
  if (nRightExt != 0) nRight += nHalf;
  if (bBody && nLeftExt == 0 && nRightExt == 0) {
    nLeft -= nHalf;
    nRight += nHalf;
  }
  nLeft -= nLeftExt;
  nRight += nRightExt;
}

int IsSpanInRange(int32_t nPos, int32_t nWidth, int32_t nOtherStart, int32_t nOtherEnd,
                  int32_t nOtherOffset, int32_t nLeftExt, int32_t nRightExt, int bBody,
                  int bVertical, const cObjRoot& other) {
  int32_t nLeft = 0, nRight = 0;
  CalcFacingSpan(nPos, nWidth, nLeftExt, nRightExt, bBody, nLeft, nRight);
  // The offset moves the other span's start later and its end earlier. The end is kept, though, on
  // the vertical axis when m_bCompat733 is off and the other's collision height plus the offset
  // reaches its drawing height.
  int32_t nEnd = nOtherEnd - nOtherOffset;
  if (bVertical && !g_SystemData.m_bCompat733 &&
      TruncI32(other.m_dBottom - other.m_dY) + nOtherOffset + 1 >= other.m_nDrawH)
    nEnd = nOtherEnd;
  // The test is inclusive, so spans that share a single pixel are in range.
  return nLeft <= nEnd && nOtherStart + nOtherOffset <= nRight;
}
