// What the texts on the play screen hold together. A flow can show a
// message every step until the stage ends, each of them megabytes of
// writing rendered into a surface of thousands of pixels each way: bounded
// only per text, the texts grew without end. Far above any game, the pixels
// of their surfaces and the bytes of their writing have bounds together,
// and so has their count. A label shown at every step by mistake does not
// pile up towards them: each copy hides the one before, which goes
// (text_copies.h); different texts that stay do. A text costs more than its
// pixels (in Direct3D a small one holds its surface, the copy that locks go
// through and their records, some 9 KB), so the count stays where those
// stay within about 150 MB. A message that would pass a bound is not shown,
// unless its flow waits on it: that one always shows, and waits.
#pragma once

#include <cstddef>
#include <cstdint>

class cTextRoom {
 public:
  // Texts of every kind in the screen's list.
  static constexpr size_t kMostTexts = 16384;
  // The writing's surfaces (a long text's band of its writing, not the
  // whole): one of the largest whole ones, or 55 screens.
  static constexpr int64_t kMostPixels = int64_t(4096) * 4096;
  // The writing as shown and as given.
  static constexpr int64_t kMostBytes = int64_t(16) << 20;

  cTextRoom() = default;
  // The texts point at their room: it stays where it is made.
  cTextRoom(const cTextRoom&) = delete;
  cTextRoom& operator=(const cTextRoom&) = delete;

  int64_t Pixels() const { return m_nPixels; }
  int64_t Bytes() const { return m_nBytes; }
  // Whether writing of these pixels and bytes fits, once a text holding
  // nFreedPixels and nFreedBytes has gone.
  bool Fits(int64_t nPixels, int64_t nBytes, int64_t nFreedPixels = 0,
            int64_t nFreedBytes = 0) const {
    return m_nPixels - nFreedPixels + nPixels <= kMostPixels &&
           m_nBytes - nFreedBytes + nBytes <= kMostBytes;
  }
  void Take(int64_t nPixels, int64_t nBytes) {
    m_nPixels += nPixels;
    m_nBytes += nBytes;
  }
  void Give(int64_t nPixels, int64_t nBytes) {
    m_nPixels -= nPixels;
    m_nBytes -= nBytes;
  }

 private:
  int64_t m_nPixels = 0;
  int64_t m_nBytes = 0;
};
