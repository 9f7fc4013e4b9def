// What the pictures on the play screen hold together. A flow may leave a
// picture at the hero's place at every step until the stage ends: a trail
// of ten minutes is 36,000 pictures, each a record and, where it is seen, a
// blit. Their count has a bound far above that, so that the list and the
// walk of every frame cannot grow without end; and so have their pixels,
// each picture counted at its shown size cut to the screen's (what a blit
// of it can cost): as many as 1,024 full-screen pictures, the most the
// pictures of a frame could ever cost before. A picture that would pass
// either is not shown, unless a flow waits on it.
#pragma once

#include <cstddef>
#include <cstdint>

class cPictureRoom {
 public:
  static constexpr size_t kMostPictures = 65536;
  static constexpr int32_t kScreenWidth = 640;
  static constexpr int32_t kScreenHeight = 480;
  static constexpr int64_t kMostPixels = int64_t{1024} * kScreenWidth * kScreenHeight;

  cPictureRoom() = default;
  // The pictures point at their room: it stays where it is made.
  cPictureRoom(const cPictureRoom&) = delete;
  cPictureRoom& operator=(const cPictureRoom&) = delete;

  // What a picture of w x h costs: its size cut to the screen's.
  static int64_t PixelsOf(int32_t w, int32_t h) {
    const auto Cut = [](int32_t n, int32_t nMost) -> int64_t {
      return n <= 0 ? 0 : n < nMost ? n : nMost;
    };
    return Cut(w, kScreenWidth) * Cut(h, kScreenHeight);
  }
  int64_t Pixels() const { return m_nPixels; }
  // Whether one more picture of these pixels fits beside nShown others.
  bool Fits(size_t nShown, int64_t nPixels) const {
    return nShown < kMostPictures && m_nPixels + nPixels <= kMostPixels;
  }
  void Take(int64_t nPixels) { m_nPixels += nPixels; }
  void Give(int64_t nPixels) { m_nPixels -= nPixels; }

 private:
  int64_t m_nPixels = 0;
};
