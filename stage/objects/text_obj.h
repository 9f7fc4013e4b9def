// A message text on the play screen: the writing of the message command,
// the picture of a picked item rising over the player, the extra-life
// notice, and the bare timer of a game wait. The play screen's list of texts
// owns them; each is drawn once per frame and reports when it has ended.
// A text that shows writing renders it once into a surface of its own (a
// record of the message surfaces), and again only when the writing changes.
// Writing longer than a surface holds (a credits roll of thousands of lines)
// is shown whole all the same: its surface holds the band of it around
// the part the screen shows, rendered again from its lines as it moves.
#pragma once

#include <cstdint>
#include <string>

class cPlayState;
class cTextRoom;
struct DDSURFACEDATA;
struct DDIMAGEDATA;

enum : int32_t {
  TEXTKIND_TIMER = 0,    // draws nothing; only its time runs
  TEXTKIND_TEXT = 1,     // writing
  TEXTKIND_GRAPHIC = 2,  // the icon of a graphic, rising
  TEXTKIND_LIFE = 3,     // the extra-life icon, rising
};

// Where a text is placed.
enum : int32_t {
  TEXTPOS_SCREEN_CENTRE = 0,
  TEXTPOS_ABOVE_SELF = 1,
  TEXTPOS_BELOW_SELF = 2,
  TEXTPOS_CENTRE_SELF = 3,
  TEXTPOS_ABOVE_PLAYER = 4,
  TEXTPOS_BELOW_PLAYER = 5,
  TEXTPOS_CENTRE_PLAYER = 6,
  TEXTPOS_SCREEN_CELL = 7,
  TEXTPOS_STAGE_CELL = 8,
};

// How long a text lasts.
enum : int32_t {
  TEXTSHOW_UNTIL_KEY = 0,
  TEXTSHOW_UNTIL_STAGE_END = 1,
  TEXTSHOW_TIMED = 2,
};

// A text of up to this size each way keeps its whole writing in its
// surface; along a longer side it keeps a band of kTextBand pixels of it,
// more than the screen shows.
constexpr int32_t kWholeTextSurface = 4096;
constexpr int32_t kTextBand = 1024;

// Replaces the "#" escapes of common ("#C5") and stage ("#S12") variables
// by their values; "_" then a width digit, "P" (plus sign) and "Z" (zero
// padding) format them, and a "." that ends an escape goes with it. Without
// a play there are no stage variables, and their escapes stay as written.
void ExpandTextVars(const cPlayState* pPlay, std::string& strText);

class cTextObj {
 public:
  cTextObj() = default;
  // A text gives its surface back when it goes.
  ~cTextObj();
  cTextObj(const cTextObj&) = delete;
  cTextObj& operator=(const cTextObj&) = delete;

  // szText null: no writing. bDeferSurface keeps the surface the text has
  // and renders into it again (one of another size is made again in its
  // place).
  void Setup(cPlayState& play, int32_t nKind, const char* szText, int32_t nValueA, int32_t nValueB,
             int32_t nValueC, int32_t nPosMode, int32_t nColumn, int32_t nRow, int32_t nOffsetX,
             int32_t nOffsetY, int32_t bKeepOnScreen, int32_t bFixed, int32_t nDispMode,
             int32_t nFrames, int32_t bCountWhenStill, int32_t nOwnerId, int32_t bNoGrowIn,
             int32_t bExpand, int32_t bRefresh, int32_t nRefreshInterval, int32_t bFramed,
             int32_t nCmdValue1, int32_t nCmdValue2, int32_t bDeferSurface);

  // A surface at the text's size (its band's, for a long text): a new one
  // at the end of the message surfaces, or entry n made again.
  void NewSurface();
  void MakeSurface(int32_t n);
  // The writing, or the band of it the surface holds, rendered into it.
  void Render(DDSURFACEDATA* pSD);
  // New writing shown: measured again, its surface made again when the
  // size changed (or made when it had none), and rendered.
  void Rewrite(const std::string& strText);
  // The surface released and taken out of the message surfaces.
  void ReleaseSurface();
  // Forgets the surface without touching it (all of them are being
  // released at once).
  void DropSurface() {
    m_pSurface = nullptr;
    m_pImage = nullptr;
  }

  // The screen position of this frame before it is kept on screen; false
  // when the owner the text follows is gone.
  bool PlaceOnScreen(cPlayState& play, int32_t& x, int32_t& y);
  void KeepOnScreen(int32_t& x, int32_t& y) const;

  // The size of the surface a text of w x h holds, and the pixels it costs.
  static int32_t SurfaceSpan(int32_t nExtent);
  static int64_t SurfacePixels(int32_t w, int32_t h) {
    return int64_t{SurfaceSpan(w)} * SurfaceSpan(h);
  }
  // Where the surface's picture starts in the text's whole writing (0, 0
  // unless the text is longer than a surface holds).
  int32_t BandX() const { return m_nBandX; }
  int32_t BandY() const { return m_nBandY; }
  // A long text drawn at x, y on a target of w x h: its band moved over the
  // part the target shows, and rendered again when it moved. False when no
  // part of it is on the target.
  bool BandOver(int32_t x, int32_t y, int32_t nTargetWidth, int32_t nTargetHeight);

  // Whether this text draws the same picture at the same place as a later
  // one in every frame from now on, and ends no later: the later then hides
  // it for all its life.
  bool DrawsAlike(const cTextObj& later) const;
  // A digest of what DrawsAlike compares.
  uint64_t DrawKey() const;
  // Whether a later copy may take this text's place: writing that no
  // flow waits on and no ID finds.
  bool Foldable() const {
    return m_nKind == TEXTKIND_TEXT && m_nCmdValue1 == 0 && !m_bWaitedOn && !m_bEnded;
  }

  DDSURFACEDATA* m_pSurface = nullptr;
  DDIMAGEDATA* m_pImage = nullptr;
  int32_t m_nKind = TEXTKIND_TIMER;
  std::string m_strText;    // as shown
  std::string m_strSource;  // as given, escapes kept
  int32_t m_nValueA = 0;    // the graphic's sheet kind, number and variant
  int32_t m_nValueB = 0;
  int32_t m_nValueC = 0;
  int32_t m_bExpand = 0;
  int32_t m_bRefresh = 0;
  int32_t m_nRefreshInterval = 0;
  int32_t m_bFramed = 0;
  int32_t m_nPosMode = TEXTPOS_SCREEN_CENTRE;
  int32_t m_nColumn = 0;
  int32_t m_nRow = 0;
  int32_t m_nOffsetX = 0;
  int32_t m_nOffsetY = 0;
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  int32_t m_bKeepOnScreen = 0;
  int32_t m_nDispMode = TEXTSHOW_UNTIL_KEY;
  int32_t m_bFixed = 0;
  int32_t m_bLatched = 0;
  int32_t m_nLatchX = 0;
  int32_t m_nLatchY = 0;
  int32_t m_nCmdValue1 = 0;  // the message command's ID mode and ID
  int32_t m_nCmdValue2 = 0;
  int32_t m_nOwnerId = 0;
  int32_t m_nFramesLeft = 0;
  int32_t m_bCountWhenStill = 0;
  int32_t m_bGrowIn = 0;
  double m_dGrowIn = 0;
  // The place of the last frame, kept by a picture whose owner is gone.
  int32_t m_nLastX = 0;
  int32_t m_nLastY = 0;
  // Ended while the screen was still: hidden until play draws again.
  int32_t m_bEnded = 0;
  // A flow waits on the text and takes it away after its wait.
  int32_t m_bWaitedOn = 0;
  // What the text draws has just settled (it is new, its grow-in ended or
  // its writing changed): a copy of it may now hide another.
  int32_t m_bSettled = 0;

  // What the text holds of the screen's room for texts: its writing's
  // surface, and its writing as shown and as given.
  int64_t RoomPixels() const;
  int64_t RoomBytes() const;

 private:
  // Measures the shown text into the size, and says in the report log when
  // a line is longer than the measure takes.
  void Measure();
  // A band origin along one side, kept within the writing.
  static int32_t BandWithin(int32_t nBand, int32_t nExtent);
  // The room's count made to match what the text now holds.
  void HoldRoom(cTextRoom* pRoom);

  cTextRoom* m_pRoom = nullptr;
  int64_t m_nHeldPixels = 0;
  int64_t m_nHeldBytes = 0;
  int32_t m_nBandX = 0;
  int32_t m_nBandY = 0;
  // A digest of the writing as shown and as given.
  uint64_t m_nWritingKey = 0;
};
