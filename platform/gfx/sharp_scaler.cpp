// The sharp scaler: rows are scaled across once each into one of two slots,
// and every output row is a copy of one slot or a blend of both.
#include "platform/gfx/sharp_scaler.h"

#include <algorithm>
#include <cstring>

namespace plat::gfx {

namespace {

// a and b mixed with b's share nShare of 256, rounded to the nearest, the
// red and blue channels in one multiply and green in another (no channel's
// sum reaches the next); the top byte comes out 0.
inline uint32_t Blend(uint32_t a, uint32_t b, uint32_t nShare) {
  const uint32_t nKeep = 256 - nShare;
  const uint32_t rb =
      (((a & 0xFF00FFu) * nKeep + (b & 0xFF00FFu) * nShare + 0x800080u) >> 8) & 0xFF00FFu;
  const uint32_t g =
      (((a & 0x00FF00u) * nKeep + (b & 0x00FF00u) * nShare + 0x8000u) >> 8) & 0x00FF00u;
  return rb | g;
}

using U8x16 = uint8_t __attribute__((vector_size(16)));
using U16x16 = uint16_t __attribute__((vector_size(32)));

// Two rows scaled across (their top bytes 0) mixed, four pixels at a time
// with a channel in 16 bits each; the channels come out as Blend gives them.
void BlendRows(const uint32_t* pA, const uint32_t* pB, uint32_t nShare, uint32_t* pOut,
               int nCount) {
  const uint16_t nKeep = static_cast<uint16_t>(256 - nShare);
  const uint16_t nTake = static_cast<uint16_t>(nShare);
  int x = 0;
  for (; x + 4 <= nCount; x += 4) {
    U8x16 a8, b8;
    std::memcpy(&a8, pA + x, sizeof a8);
    std::memcpy(&b8, pB + x, sizeof b8);
    const U16x16 a16 = __builtin_convertvector(a8, U16x16);
    const U16x16 b16 = __builtin_convertvector(b8, U16x16);
    const U16x16 mixed = (a16 * nKeep + b16 * nTake + 128) >> 8;
    U8x16 out = __builtin_convertvector(mixed, U8x16);
    std::memcpy(pOut + x, &out, sizeof out);
  }
  for (; x < nCount; ++x) pOut[x] = Blend(pA[x], pB[x], nShare);
}

}  // namespace

void cSharpScaler::PlanAxis(AXIS& axis, int nSrc, int nOut) {
  if (axis.nSrc == nSrc && axis.nOut == nOut) return;
  axis.nSrc = nSrc;
  axis.nOut = nOut;
  axis.vFirst.resize(size_t(nOut));
  axis.vShare.resize(size_t(nOut));
  axis.vMixed.clear();
  const int64_t src = nSrc, out = nOut;
  for (int64_t i = 0; i < out; ++i) {
    int64_t nFirst = 0, nShare = 0;
    if (out >= src) {
      // Output pixel i covers [i * src, (i + 1) * src) in 1/out of a frame
      // pixel: within one frame pixel, or across the edge after the first.
      const int64_t nLow = i * src, nHigh = nLow + src;
      nFirst = nLow / out;
      const int64_t nEdge = (nFirst + 1) * out;
      if (nHigh > nEdge) nShare = ((nHigh - nEdge) * 256 + src / 2) / src;
    } else {
      // The point at the output pixel's middle, in 1/(2 out) of a frame
      // pixel from the first frame pixel's middle.
      const int64_t nAt = (2 * i + 1) * src - out, nUnit = 2 * out;
      nFirst = nAt / nUnit;
      nShare = ((nAt % nUnit) * 256 + nUnit / 2) / nUnit;
      if (nShare == 256) {
        ++nFirst;
        nShare = 0;
      }
    }
    if (nFirst >= src - 1) {
      nFirst = src - 1;
      nShare = 0;
    }
    axis.vFirst[size_t(i)] = static_cast<int32_t>(nFirst);
    axis.vShare[size_t(i)] = static_cast<uint16_t>(nShare);
    if (nShare != 0)
      axis.vMixed.push_back(MIXED{static_cast<int32_t>(i), static_cast<int32_t>(nFirst),
                                  static_cast<uint32_t>(nShare)});
  }
}

const uint32_t* cSharpScaler::ScaledRow(const uint32_t* pSrc, int nSrcPitch, int nRow,
                                        int nKeepRow) {
  const size_t nWidth = size_t(m_Across.nOut);
  for (int nSlot = 0; nSlot < 2; ++nSlot)
    if (m_anSlotRow[nSlot] == nRow) return m_vRows.data() + size_t(nSlot) * nWidth;
  const int nSlot = m_anSlotRow[0] == nKeepRow ? 1 : 0;
  m_anSlotRow[nSlot] = nRow;
  uint32_t* pOut = m_vRows.data() + size_t(nSlot) * nWidth;
  const uint32_t* pIn = pSrc + size_t(nRow) * size_t(nSrcPitch);
  const int32_t* pFirst = m_Across.vFirst.data();
  // Every pixel as the frame pixel it starts in, then the few that cover
  // an edge mixed: one pass that decides nothing per pixel, and one that
  // mixes only where it must.
  for (size_t x = 0; x < nWidth; ++x) pOut[x] = pIn[pFirst[x]] & 0xFFFFFFu;
  for (const MIXED& m : m_Across.vMixed) {
    uint32_t aPair[2];
    std::memcpy(aPair, pIn + m.nFirst, sizeof aPair);
    pOut[m.nOut] = Blend(aPair[0], aPair[1], m.nShare);
  }
  return pOut;
}

void cSharpScaler::Scale(const uint32_t* pSrc, int nSrcWidth, int nSrcHeight, int nSrcPitch,
                         uint32_t* pOut, int nOutWidth, int nOutHeight, int nOutPitch) {
  if (nSrcWidth <= 0 || nSrcHeight <= 0 || nOutWidth <= 0 || nOutHeight <= 0) return;
  PlanAxis(m_Across, nSrcWidth, nOutWidth);
  PlanAxis(m_Down, nSrcHeight, nOutHeight);
  m_vRows.resize(2 * size_t(nOutWidth));
  // The slots held rows of the frame before.
  m_anSlotRow[0] = m_anSlotRow[1] = -1;
  for (int y = 0; y < nOutHeight; ++y) {
    uint32_t* pRow = pOut + size_t(y) * size_t(nOutPitch);
    const uint32_t nShare = m_Down.vShare[size_t(y)];
    const int nFirstRow = m_Down.vFirst[size_t(y)];
    const uint32_t* pFirst = ScaledRow(pSrc, nSrcPitch, nFirstRow, -1);
    if (nShare == 0) {
      std::memcpy(pRow, pFirst, size_t(nOutWidth) * sizeof(uint32_t));
      continue;
    }
    const uint32_t* pNext = ScaledRow(pSrc, nSrcPitch, nFirstRow + 1, nFirstRow);
    BlendRows(pFirst, pNext, nShare, pRow, nOutWidth);
  }
}

}  // namespace plat::gfx
