// The sounds the benchmarks play, built in memory: a MIDI piece and a short
// wave, and the writing of either to a file.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace benchsounds {

inline void Put(std::vector<uint8_t>& v, std::initializer_list<int> bytes) {
  for (int b : bytes) v.push_back(static_cast<uint8_t>(b));
}

// Ten seconds at 120 beats a minute: chords, bass, an eighth-note tune and
// drums on four channels, about twenty notes sounding at once.
inline std::vector<uint8_t> BuildPiece() {
  std::vector<uint8_t> t;
  Put(t, {0x00, 0xC0, 0, 0x00, 0xC1, 33, 0x00, 0xC2, 73});
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  for (int beat = 0; beat < 20; ++beat) {
    const int* c = chords[(beat / 4) % 4];
    Put(t, {0x00, 0x90, c[0], 80, 0x00, 0x90, c[1], 80, 0x00, 0x90, c[2], 80});
    Put(t, {0x00, 0x91, c[0] - 24, 100, 0x00, 0x99, 36, 110, 0x00, 0x99, 42, 90});
    Put(t, {0x00, 0x92, 72 + beat % 5, 90});
    Put(t, {0x81, 0x70, 0x82, 72 + beat % 5, 0, 0x00, 0x92, 74 + beat % 3, 90, 0x00, 0x99, 42, 70});
    Put(t, {0x81, 0x70, 0x82, 74 + beat % 3, 0, 0x00, 0x80, c[0], 0, 0x00, 0x80, c[1], 0, 0x00,
            0x80, c[2], 0});
    Put(t, {0x00, 0x81, c[0] - 24, 0});
  }
  Put(t, {0x00, 0xFF, 0x2F, 0x00});
  std::vector<uint8_t> f = {'M', 'T', 'h', 'd',  0,    0,   0,   6,   0,
                            0,   0,   1,   0x01, 0xE0, 'M', 'T', 'r', 'k'};
  const uint32_t n = static_cast<uint32_t>(t.size());
  Put(f, {static_cast<int>(n >> 24), static_cast<int>((n >> 16) & 0xFF),
          static_cast<int>((n >> 8) & 0xFF), static_cast<int>(n & 0xFF)});
  f.insert(f.end(), t.begin(), t.end());
  return f;
}

// nFrames of 8-bit mono at 22,050 frames a second: a soft tone.
inline std::vector<uint8_t> BuildWave(int nFrames) {
  std::vector<uint8_t> data;
  for (int i = 0; i < nFrames; ++i)
    data.push_back(static_cast<uint8_t>(128 + std::lround(40 * std::sin(i * 0.06))));
  std::vector<uint8_t> f;
  auto Id = [&f](const char* sz) {
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(sz[i]));
  };
  auto Le = [&f](uint32_t n, int nBytes) {
    for (int i = 0; i < nBytes; ++i) f.push_back(static_cast<uint8_t>(n >> (8 * i)));
  };
  Id("RIFF");
  Le(static_cast<uint32_t>(36 + data.size()), 4);
  Id("WAVE");
  Id("fmt ");
  Le(16, 4);
  Le(1, 2);  // PCM
  Le(1, 2);  // mono
  Le(22050, 4);
  Le(22050, 4);
  Le(1, 2);
  Le(8, 2);
  Id("data");
  Le(static_cast<uint32_t>(data.size()), 4);
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

inline bool WriteFile(const std::string& strPath, const std::vector<uint8_t>& v) {
  std::FILE* fp = std::fopen(strPath.c_str(), "wb");
  if (!fp) return false;
  const bool bWritten = std::fwrite(v.data(), 1, v.size(), fp) == v.size();
  return std::fclose(fp) == 0 && bWritten;
}

}  // namespace benchsounds
