// The looks of the pictures that can be drawn, kept by the place they take
// on the stage or on the screen. A layer's drawing of a frame asks for the
// looks its target can show and meets no other: a trail of thousands of
// pictures left behind a walking hero costs a frame what the screen shows
// of it, not what the trail holds.
//
// A look is one picture at one size, drawn the same way, in one layer at
// one place: copies of it cover each other exactly, and only the one on
// top needs a blit. Each look is kept in a grid of its layer, at stage or
// at screen places, in the cell of its corner in the level whose cells are
// at least its size (cells of 256 pixels, then 512, and so on), so that a
// target meets a few cells of each level that holds a look.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

class cPictureObj;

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

class cPictureLooks {
 public:
  // The records of a look, in the pictures' drawing order.
  struct BYORDER {
    bool operator()(const cPictureObj* a, const cPictureObj* b) const;
  };
  struct LOOK {
    std::set<cPictureObj*, BYORDER> records;
    uint64_t nCell = 0;  // where in its plane's grid
    size_t nSlot = 0;
  };
  using LOOKS = std::map<PICTURELOOK, LOOK>;

  cPictureLooks() = default;
  cPictureLooks(const cPictureLooks&) = delete;
  cPictureLooks& operator=(const cPictureLooks&) = delete;

  size_t Size() const { return m_Looks.size(); }
  // A record that can be drawn joins its look, or leaves it (its look goes
  // with its last record).
  LOOKS::iterator Add(cPictureObj& record, const PICTURELOOK& look);
  void Remove(LOOKS::iterator it, cPictureObj& record);
  void Clear();

  // The top record of every look of layer nLayer that a target of nW x nH
  // may show, the camera's corner at (nCamX, nCamY) of the stage (anchored
  // looks at their own place on the target), in drawing order, top first.
  // Every look the target shows is among them; a look of no size (which
  // draws nothing) is not.
  void FindSeen(int32_t nLayer, int32_t nCamX, int32_t nCamY, int32_t nW, int32_t nH,
                std::vector<cPictureObj*>& vTops);

 private:
  static constexpr int kLevels = 24;  // cells of 256 << 23 hold any size
  // One layer's looks at stage places, or at screen places.
  struct PLANE {
    std::array<int64_t, kLevels> anLooks{};  // looks at each level
    std::unordered_map<uint64_t, std::vector<LOOKS::iterator>> cells;
  };
  using PLANEKEY = std::pair<int32_t, int32_t>;  // layer, anchored
  static PLANEKEY PlaneOf(const PICTURELOOK& look) { return {look.nLayer, look.bAnchored ? 1 : 0}; }
  void Place(LOOKS::iterator it);
  void Unplace(LOOKS::iterator it);
  void CellsSeen(int nLevel, int64_t nLeft, int64_t nTop, int32_t nW, int32_t nH);

  LOOKS m_Looks;
  std::map<PLANEKEY, PLANE> m_Planes;
  std::vector<uint64_t> m_vCells;  // the cells a search meets, kept to ask for no memory
};
