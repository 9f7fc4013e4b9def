// What the pictures on the play screen hold together. A flow may leave a
// picture at the hero's place at every step until the stage ends: a trail
// of ten minutes is 36,000 pictures, each a record and, where it is seen, a
// blit. Their records have a bound far above that, so that the list and
// the walk of every frame cannot grow without end; and so have their
// pixels, counted for each look once (a look: one picture at one size,
// drawn the same way, in one layer at one place), at its shown size cut to
// the screen's: copies that cover each other exactly show what one of them
// shows, and are drawn once. As many as 1,024 full-screen looks fit, the
// most the pictures of a frame could ever cost before. A picture that
// would pass either bound is not shown, unless a flow waits on it.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>

// How a picture shows: the same look at the same time draws the same
// pixels. The place is the screen's for a picture anchored to it, else the
// stage's, whole pixels as the drawing takes them.
struct PICTURELOOK {
  int32_t nPicture = 0;
  int32_t nLayer = 0;
  int32_t bAnchored = 0;
  int32_t nX = 0;
  int32_t nY = 0;
  int32_t nWidth = 0;
  int32_t nHeight = 0;
  int32_t bScaled = 0;
  auto operator<=>(const PICTURELOOK&) const = default;
};

class cPictureRoom {
 public:
  static constexpr size_t kMostPictures = 65536;
  static constexpr int32_t kScreenWidth = 640;
  static constexpr int32_t kScreenHeight = 480;
  static constexpr int64_t kMostPixels = int64_t{1024} * kScreenWidth * kScreenHeight;

  // The records of one look, and the last drawing pass that met one of
  // them. Ordered by look, and only ever looked up: no walk of it shows.
  struct LOOKUSE {
    int64_t nRecords = 0;
    uint64_t nDrawPass = 0;
  };
  using LOOKS = std::map<PICTURELOOK, LOOKUSE>;

  cPictureRoom() = default;
  cPictureRoom(const cPictureRoom&) = delete;
  cPictureRoom& operator=(const cPictureRoom&) = delete;

  // What a look of w x h costs: its size cut to the screen's.
  static int64_t PixelsOf(int32_t w, int32_t h) {
    const auto Cut = [](int32_t n, int32_t nMost) -> int64_t {
      return n <= 0 ? 0 : n < nMost ? n : nMost;
    };
    return Cut(w, kScreenWidth) * Cut(h, kScreenHeight);
  }
  int64_t Pixels() const { return m_nPixels; }
  size_t Looks() const { return m_Looks.size(); }
  // Whether one more record of this look fits beside nRecords others: a
  // look already shown costs no pixels more.
  bool Fits(size_t nRecords, const PICTURELOOK& look) const {
    if (nRecords >= kMostPictures) return false;
    return m_Looks.count(look) || m_nPixels + PixelsOf(look.nWidth, look.nHeight) <= kMostPixels;
  }
  // A record of the look comes, or goes.
  LOOKS::iterator Take(const PICTURELOOK& look);
  void Give(LOOKS::iterator it);
  void Clear() {
    m_Looks.clear();
    m_nPixels = 0;
  }

 private:
  LOOKS m_Looks;
  int64_t m_nPixels = 0;
};
