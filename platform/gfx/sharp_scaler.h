// Scaling a finished frame to the size it is shown at, for pixel art: each
// pixel of the output shows the frame's pixels it covers, in proportion to
// how much of it each covers. A frame pixel that covers an output pixel whole
// gives it its own colour, so whole pixels stay sharp at any size and only an
// edge between two frame pixels that falls inside an output pixel is
// blended, over that one pixel; at a whole multiple of the frame's size
// nothing is blended at all. An output smaller than the frame (on either
// side) follows the same rule: each of its pixels is the frame's pixels it
// covers, each in proportion to the part of it that it covers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::gfx {

class cSharpScaler {
 public:
  // Writes the frame (nSrcWidth x nSrcHeight X8R8G8B8 pixels, rows
  // nSrcPitch pixels apart) scaled to nOutWidth x nOutHeight at pOut, rows
  // nOutPitch pixels apart. The top byte of every output pixel is 0.
  void Scale(const uint32_t* pSrc, int nSrcWidth, int nSrcHeight, int nSrcPitch, uint32_t* pOut,
             int nOutWidth, int nOutHeight, int nOutPitch);

 private:
  // An output column (or row) that covers an edge between frame pixels:
  // the frame pixel before the edge, and the share of the one after it in
  // the output pixel, in 256ths.
  struct MIXED {
    int32_t nOut;
    int32_t nFirst;
    uint32_t nShare;
  };
  // Per output column (or row): the first frame pixel it covers, and the
  // share of the one after it (0 where it covers none of that one); and
  // the columns that do cover an edge. An output smaller than the frame
  // covers several frame pixels: from the first, each with its weight, in
  // 4096ths of the output pixel (they add up to it exactly).
  struct AXIS {
    int nSrc = 0;
    int nOut = 0;
    std::vector<int32_t> vFirst;
    std::vector<uint16_t> vShare;
    std::vector<MIXED> vMixed;
    std::vector<uint32_t> vWeightStart;  // smaller output: vWeights of pixel i start here
    std::vector<uint32_t> vWeights;
    bool IsSmaller() const { return nOut < nSrc; }
    int Covered(int i) const { return int(vWeightStart[size_t(i) + 1] - vWeightStart[size_t(i)]); }
  };
  static void PlanSmallerAxis(AXIS& axis);
  static void PlanAxis(AXIS& axis, int nSrc, int nOut);
  // A row of the frame's width scaled across to the output's.
  void ScaleAcross(const uint32_t* pIn, uint32_t* pOut) const;
  // The frame's row nRow scaled across, in one of the two row slots: made
  // there when neither holds it, over a slot other than nKeepRow's.
  const uint32_t* ScaledRow(const uint32_t* pSrc, int nSrcPitch, int nRow, int nKeepRow);

  // Output rows made from several rows scaled across (a smaller output).
  void ScaleDownRows(const uint32_t* pSrc, int nSrcPitch, uint32_t* pOut, int nOutPitch);

  AXIS m_Across;
  AXIS m_Down;
  std::vector<uint32_t> m_vRows;      // two rows scaled across
  std::vector<uint64_t> m_vSums;      // frame rows' channels, weighted, at the frame's width
  std::vector<uint32_t> m_vMixedRow;  // those sums as a row of pixels
  int m_anSlotRow[2] = {-1, -1};      // the frame row each slot holds
};

}  // namespace plat::gfx
