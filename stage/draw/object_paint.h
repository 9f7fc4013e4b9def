// The play screen's objects painted from outside: each takes the object it
// paints (and the play where it needs one) and draws it into the target. A
// painting also moves the object on where its picture runs by itself (its
// animation cells, an effect's frames, a timed picture's or text's count):
// the still flag paints without advancing, and a result of 1 means the
// object has run out and its list lets it go.
#pragma once

#include <cstdint>
#include <vector>

class cCharaObj;
class cEffectObj;
class cGameObj;
class cItemObj;
class cPictureObj;
class cPlayState;
class cPlayerObj;
class cShotObj;
class cTextObj;
struct DDSURFACEDATA;

// A character's sprite through its character effect, and its mark. The
// player's adds its hit-area overlays.
void DrawCharaSprite(cPlayState& play, cGameObj& chara, DDSURFACEDATA* pTarget, int bStill);
void DrawPlayerSprite(cPlayState& play, cPlayerObj& player, DDSURFACEDATA* pTarget, int bStill);
// A dead character's death effect; 1 when it has played.
int DrawDeath(const cPlayState& play, cGameObj& chara, DDSURFACEDATA* pTarget, int bStill);
// The character effect advanced without drawing, for characters that are
// not seen; 1 when it ended.
int StepCharaEffect(cGameObj& chara, int bStill);
// The HP and SP gauges shown over a character after a change.
void DrawHpGauge(cGameObj& chara, DDSURFACEDATA* pTarget);
void DrawSpGauge(cGameObj& chara, DDSURFACEDATA* pTarget);
// The icon of the item a computer's character carries, blinking over it.
void DrawCarriedIcon(cCharaObj& chara, DDSURFACEDATA* pTarget);
// The player's collision rectangle and boxes as shimmering overlays.
void DrawHitAreas(cPlayerObj& player, DDSURFACEDATA* pTarget);

void DrawItem(cItemObj& item, DDSURFACEDATA* pTarget, int bStill);
void DrawShot(cShotObj& shot, DDSURFACEDATA* pTarget, int bStill);
// The shots of one drawing pass (every shot with layer -1, else those of
// the layer) that the latest update step saw on screen, in list order.
// With the eight layers the shots are sorted into their layers once a
// frame, and again only when shots came or went, so each pass reads its
// own shots alone.
class cShotLayers {
 public:
  explicit cShotLayers(cPlayState& play) : m_Play(play) {}
  void Draw(DDSURFACEDATA* pTarget, int nLayer, int bStill);

 private:
  cPlayState& m_Play;
  std::vector<cShotObj*> m_vecLayers[8];
  int64_t m_nJoined = -1;  // the shots that had joined and left when sorted
  int64_t m_nRemoved = -1;
};
// The effect's current frame; 1 when it has ended.
int Draw(const cPlayState& play, cEffectObj& effect, DDSURFACEDATA* pTarget, int bStill);
// A picture from its surface; 1 when a timed picture has expired.
int Draw(const cPlayState& play, cPictureObj& picture, DDSURFACEDATA* pTarget,
         DDSURFACEDATA* pPicture, int bStill);
// One frame of a text: 1 when it has ended. A text whose time runs out or
// whose owner goes while the screen is drawn still (a wait is showing
// something) only hides; it reports its end when play draws again, so
// whoever waits on it still finds it.
int Draw(cPlayState& play, cTextObj& text, DDSURFACEDATA* pTarget, int bStill);
// Every text of the screen's list in its order, those that end let go; then
// the copies a later copy hides from now on go too (text_copies.h).
void DrawTexts(cPlayState& play, DDSURFACEDATA* pTarget, int bStill);
