// An effect on the play screen: an animation strip of the database's effect
// list drawn at a stage position until its frames run out. The effect
// command starts one at a place; a hit starts one between the two boxes
// that met, jittered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>

#include "base/safe_vector.h"
#include "database/post_load_tables.h"

class cPlayState;
struct RECTD;

// Where an effect stands in its entry's sequence of the effect frame table,
// stepped as the animation player steps a character's animation (the same
// codes, the same checked reads). The sequence is read from the table,
// which stays as it was built while the play runs: a crowd's effects each
// copied it before, and held thousands of copies of one table.
class cEffectSteps {
 public:
  // Entry nEntry's sequence from its first step; a number the table does
  // not hold leaves no sequence.
  void Start(int32_t nEntry);
  // The sequence has at least one step besides its closing code.
  bool HasSteps() const;
  // One tick: the cell of the step then current, or the closing code the
  // sequence ended on.
  int32_t Tick();
  int32_t GetCell() const;

 private:
  const ANIMESEQUENCE& Sequence() const;
  // The closing code of the step just stepped onto.
  void ApplyCode(const ANIMESEQUENCE& seq);

  int32_t m_nEntry = -1;  // entry of the effect frame table; -1 none
  int32_t m_nAnim = 0;    // the sequence played; an effect has one, 0
  int32_t m_nFrame = 0;
  int32_t m_nTick = 0;
};

class cEffectObj {
 public:
  // A number whose bit 15 is set, or whose low 16 bits lie outside the
  // effect list, is reported and the effect ends at its first drawing.
  void Init(int32_t nEffect, double x, double y, int32_t nWidth, int32_t nHeight,
            int32_t bRunWhenStill);
  // Centred on the overlap of the boxes (on (0, 0) when they do not meet),
  // enlarged by the scale when the entry is scalable, moved by a random
  // jitter of up to 4 pixels (times the scale) on each axis.
  void InitScaled(cPlayState& play, int32_t nEffect, const RECTD& a, const RECTD& b,
                  int32_t nScale);
  // The animation of the entry's frame table.
  void BuildFrames(int32_t nEffect);

  int32_t m_nEffect = 0;  // index in the effect list; -1 none (ends at once)
  double m_dX = 0;        // stage pixels, top left
  double m_dY = 0;
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  int32_t m_bScaled = 0;  // drawn stretched to the size
  cEffectSteps m_Anim;
  int32_t m_bRunWhenStill = 0;

 private:
  // The list index of a number, or -1 (reported) when it names none.
  static int32_t Validate(int32_t nEffect);
};

// The most effects alive on the screen at once (some 80 bytes each). A
// crowd that starts an effect of minutes at every step would otherwise grow
// the list, and the work of every frame, without end; 64 characters each
// starting a two-second effect at every step of the highest hit-test level
// (ten steps a frame) hold 76,800 at once, a game's explosions far fewer.
constexpr size_t kMostEffects = 98304;

// The effect joins the end of the screen's list, unless kMostEffects are
// alive already: then it is left out, and the report log counts it. Its
// set-up has been done either way (a hit effect's jitter draws from the
// play's random sequence whether it is kept or not).
void AddEffect(std::list<cEffectObj>& effects, const cEffectObj& effect);
