// The sharp scaler: rows are scaled across once each into one of two slots,
// and every output row is a copy of one slot or a blend of both; or, in an
// output less high than the frame, the frame rows it covers are mixed and
// then scaled across.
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

// A smaller output's weights are 4096ths of an output pixel. Its sums hold
// the three channels of a pixel in one 64-bit word, 21 bits apart (a
// channel times a whole pixel's weight needs 20), blue lowest: one multiply
// a weight for all three.
constexpr int kWeightBits = 12;
constexpr int kFieldBits = 21;
constexpr uint64_t Spread(uint32_t c) {
  return (c & 0xFFu) | uint64_t(c & 0xFF00u) << (kFieldBits - 8) |
         uint64_t(c & 0xFF0000u) << (2 * kFieldBits - 16);
}
// Each field starts at half a pixel's weight, so that ending it rounds to
// the nearest.
constexpr uint64_t kHalves = Spread(0x010101u) << (kWeightBits - 1);
constexpr uint32_t Gather(uint64_t n) {
  return uint32_t(n >> kWeightBits & 0xFFu) |
         uint32_t(n >> (kFieldBits + kWeightBits) & 0xFFu) << 8 |
         uint32_t(n >> (2 * kFieldBits + kWeightBits) & 0xFFu) << 16;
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
  if (axis.IsSmaller()) {
    PlanSmallerAxis(axis);
    return;
  }
  const int64_t src = nSrc, out = nOut;
  for (int64_t i = 0; i < out; ++i) {
    // Output pixel i covers [i * src, (i + 1) * src) in 1/out of a frame
    // pixel: within one frame pixel, or across the edge after the first.
    const int64_t nLow = i * src, nHigh = nLow + src;
    int64_t nFirst = nLow / out, nShare = 0;
    const int64_t nEdge = (nFirst + 1) * out;
    if (nHigh > nEdge) nShare = ((nHigh - nEdge) * 256 + src / 2) / src;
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

void cSharpScaler::PlanSmallerAxis(AXIS& axis) {
  constexpr int64_t kWhole = int64_t(1) << kWeightBits;
  const int64_t src = axis.nSrc, out = axis.nOut;
  axis.vWeightStart.assign(1, 0);
  axis.vWeights.clear();
  for (int64_t i = 0; i < out; ++i) {
    // Output pixel i covers [i * src, (i + 1) * src) in 1/out of a frame
    // pixel; frame pixel j covers [j * out, (j + 1) * out).
    const int64_t nLow = i * src, nHigh = nLow + src;
    const int64_t nFirst = nLow / out, nEnd = (nHigh + out - 1) / out;
    const size_t nStart = axis.vWeights.size();
    int64_t nSum = 0;
    size_t nLargest = nStart;
    for (int64_t j = nFirst; j < nEnd; ++j) {
      const int64_t nPart = std::min(nHigh, (j + 1) * out) - std::max(nLow, j * out);
      const int64_t nWeight = (nPart * kWhole + src / 2) / src;
      axis.vWeights.push_back(static_cast<uint32_t>(nWeight));
      nSum += nWeight;
      if (nWeight > int64_t(axis.vWeights[nLargest])) nLargest = axis.vWeights.size() - 1;
    }
    // What rounding left over goes to the largest part: a frame of one
    // colour stays that colour.
    axis.vWeights[nLargest] =
        static_cast<uint32_t>(int64_t(axis.vWeights[nLargest]) + kWhole - nSum);
    axis.vFirst[size_t(i)] = static_cast<int32_t>(nFirst);
    axis.vWeightStart.push_back(static_cast<uint32_t>(axis.vWeights.size()));
  }
}

void cSharpScaler::ScaleAcross(const uint32_t* pIn, uint32_t* pOut) const {
  const size_t nWidth = size_t(m_Across.nOut);
  const int32_t* pFirst = m_Across.vFirst.data();
  if (m_Across.IsSmaller()) {
    for (size_t x = 0; x < nWidth; ++x) {
      const uint32_t* pTake = pIn + pFirst[x];
      const uint32_t* pWeight = m_Across.vWeights.data() + m_Across.vWeightStart[x];
      uint64_t nSum = kHalves;
      for (int k = 0, n = m_Across.Covered(int(x)); k < n; ++k)
        nSum += Spread(pTake[k]) * pWeight[k];
      pOut[x] = Gather(nSum);
    }
    return;
  }
  // Every pixel as the frame pixel it starts in, then the few that cover
  // an edge mixed: one pass that decides nothing per pixel, and one that
  // mixes only where it must.
  for (size_t x = 0; x < nWidth; ++x) pOut[x] = pIn[pFirst[x]] & 0xFFFFFFu;
  for (const MIXED& m : m_Across.vMixed) {
    uint32_t aPair[2];
    std::memcpy(aPair, pIn + m.nFirst, sizeof aPair);
    pOut[m.nOut] = Blend(aPair[0], aPair[1], m.nShare);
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
  ScaleAcross(pSrc + size_t(nRow) * size_t(nSrcPitch), pOut);
  return pOut;
}

// The frame's rows an output row covers are mixed first, at the frame's
// width, and the mixed row is then scaled across: each frame pixel is
// weighed once, in order, and scaled across once for every output row
// instead of once for every frame row.
void cSharpScaler::ScaleDownRows(const uint32_t* pSrc, int nSrcPitch, uint32_t* pOut,
                                 int nOutPitch) {
  const size_t nWidth = size_t(m_Across.nSrc);
  m_vSums.resize(nWidth);
  m_vMixedRow.resize(nWidth);
  for (int y = 0; y < m_Down.nOut; ++y) {
    std::fill(m_vSums.begin(), m_vSums.end(), kHalves);
    const uint32_t* pWeight = m_Down.vWeights.data() + m_Down.vWeightStart[size_t(y)];
    for (int k = 0, n = m_Down.Covered(y); k < n; ++k) {
      const uint32_t* pRow = pSrc + size_t(m_Down.vFirst[size_t(y)] + k) * size_t(nSrcPitch);
      const uint32_t nWeight = pWeight[k];
      uint64_t* pSum = m_vSums.data();
      for (size_t x = 0; x < nWidth; ++x) pSum[x] += Spread(pRow[x]) * nWeight;
    }
    for (size_t x = 0; x < nWidth; ++x) m_vMixedRow[x] = Gather(m_vSums[x]);
    ScaleAcross(m_vMixedRow.data(), pOut + size_t(y) * size_t(nOutPitch));
  }
}

void cSharpScaler::Scale(const uint32_t* pSrc, int nSrcWidth, int nSrcHeight, int nSrcPitch,
                         uint32_t* pOut, int nOutWidth, int nOutHeight, int nOutPitch) {
  if (nSrcWidth <= 0 || nSrcHeight <= 0 || nOutWidth <= 0 || nOutHeight <= 0) return;
  PlanAxis(m_Across, nSrcWidth, nOutWidth);
  PlanAxis(m_Down, nSrcHeight, nOutHeight);
  m_vRows.resize(2 * size_t(nOutWidth));
  // The slots held rows of the frame before.
  m_anSlotRow[0] = m_anSlotRow[1] = -1;
  if (m_Down.IsSmaller()) {
    ScaleDownRows(pSrc, nSrcPitch, pOut, nOutPitch);
    return;
  }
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
