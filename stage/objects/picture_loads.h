// The loads the play screen's pictures are drawn from: one record of the
// run's picture surfaces for each file and memory loaded, shared by every
// picture of that file on the screen, and released with the last of them.
// A trail of thousands of pictures of one file is one load, one record and
// one texture; each picture holds only its place, its size and its count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DDIMAGEDATA;
struct DDSURFACEDATA;

class cPictureLoads {
 public:
  cPictureLoads() = default;
  // The pictures point at their loads: they stay where they are made.
  cPictureLoads(const cPictureLoads&) = delete;
  cPictureLoads& operator=(const cPictureLoads&) = delete;

  // The record loaded from the file into that memory, or null.
  DDSURFACEDATA* Find(const char* szFileName, int nMemory) const;
  // A new record, with the descriptor given, at the end of the run's
  // picture surfaces, for the caller to load into; no picture uses it yet.
  DDSURFACEDATA& Add(const DDIMAGEDATA& image);
  // The record's pixels are in: whether they are wholly opaque is learnt
  // from them once, for every picture drawn from it.
  void Loaded(DDSURFACEDATA* pSurface);
  bool IsOpaque(const DDSURFACEDATA* pSurface) const;
  // A picture starts, or stops, drawing from a record; the last one to stop
  // releases it.
  void Use(DDSURFACEDATA* pSurface);
  void Unuse(DDSURFACEDATA* pSurface);
  // A record that no picture uses is released (loaded for a picture that
  // was then not shown, or whose load failed).
  void DropIfUnused(DDSURFACEDATA* pSurface);
  // Every load forgotten: the run's picture surfaces were released whole.
  void Forget() { m_vLoads.clear(); }

 private:
  struct LOAD {
    DDSURFACEDATA* pSurface = nullptr;
    std::string strFileName;
    int nMemory = 0;
    int64_t nUsers = 0;
    bool bOpaque = false;
  };
  std::vector<LOAD>::iterator Of(const DDSURFACEDATA* pSurface);
  std::vector<LOAD>::const_iterator Of(const DDSURFACEDATA* pSurface) const;
  void Release(std::vector<LOAD>::iterator it);

  std::vector<LOAD> m_vLoads;
};
