// The colour laid over the whole play screen by the "画面の色を変更" command:
// a change toward a colour that stays, one that blinks a number of times,
// and the way back from the colour shown.
#include <algorithm>

#include "stage/objects/screen_objects.h"

void cScreenColor::SetFromCommand(const int32_t (&anValues)[8], int bPalette) {
  const bool bShown = bPalette ? m_bDone != 0 : m_bActive != 0;
  if (anValues[4] && !bShown) return;
  m_cPrevRed = m_cRed;
  m_cPrevGreen = m_cGreen;
  m_cPrevBlue = m_cBlue;
  m_nPrevStrength = m_nStrength;
  m_nPrevAlpha = m_nAlpha;
  m_cRed = static_cast<uint8_t>(anValues[0]);
  m_cGreen = static_cast<uint8_t>(anValues[1]);
  m_cBlue = static_cast<uint8_t>(anValues[2]);
  m_nStrength = anValues[3];
  m_bReturn = anValues[4];
  m_nDuration = static_cast<int32_t>(std::clamp<int64_t>(int64_t{anValues[5]} * 6, 0, INT32_MAX));
  m_bBlink = anValues[6];
  m_nRepeat = anValues[7];
  m_bActive = 1;
  m_nFrame = 0;
  m_nRepeatCount = 0;
  if (!m_bReturn) {
    m_nAlpha = 0;
    m_bDone = 1;
    return;
  }
  // The way back keeps showing the colour it started from.
  m_cRed = m_cPrevRed;
  m_cGreen = m_cPrevGreen;
  m_cBlue = m_cPrevBlue;
  m_nStrength = m_nPrevStrength;
  m_nAlpha = m_nPrevAlpha;
}

int32_t cScreenColor::StepLevel(int bStill) {
  const double dFull = m_nStrength * 2.55;
  const double f = m_nDuration ? static_cast<double>(m_nFrame) / m_nDuration * dFull : dFull;
  const bool bDue = m_nFrame >= m_nDuration;
  double t;
  if (m_bBlink) {
    // The end of a period shows the screen clear for a frame.
    t = bDue ? 255 : 255 - f;
    if (bDue && !bStill) {
      m_nFrame = 0;
      if (++m_nRepeatCount >= m_nRepeat) m_bActive = 0;
      return m_nAlpha = 255;
    }
  } else if (m_bReturn) {
    t = m_nDuration
            ? static_cast<double>(m_nFrame) / m_nDuration * (255 - m_nPrevAlpha) + m_nPrevAlpha
            : 255;
    if (bDue && !bStill) m_bActive = 0;
  } else {
    t = 255 - f;
    if (bDue && !bStill && m_nStrength == 0) m_bActive = 0;
  }
  if (!bStill && !bDue) ++m_nFrame;
  m_nAlpha = static_cast<int32_t>(std::clamp(t, 0.0, 255.0));
  return m_nAlpha;
}
