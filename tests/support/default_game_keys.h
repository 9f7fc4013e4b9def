// Key scripts that play the bundled game as a player would: a builder of
// key-file lines in frame order, which can also move every press and release
// by a few frames as a person's timing would, and the way through each of
// the game's stages, timed from the frame of the key press that starts the
// stage. The stages run the same whichever mode starts them, so one
// walk-through serves the story and the challenge.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class cKeyScript {
 public:
  // The key is held from nFrame on.
  void Press(int nFrame, const char* szKey) {
    m_Lines.emplace_back(nFrame, std::string("+") + szKey);
  }
  void Release(int nFrame, const char* szKey) {
    m_Lines.emplace_back(nFrame, std::string("-") + szKey);
  }
  // Pressed at nFrame and let go two frames later.
  void Tap(int nFrame, const char* szKey) {
    Press(nFrame, szKey);
    Release(nFrame + 2, szKey);
  }
  // Held from nFrom until nTo.
  void Hold(int nFrom, int nTo, const char* szKey) {
    Press(nFrom, szKey);
    Release(nTo, szKey);
  }
  // The same presses and releases, each moved by its own number of frames
  // from -nMost to nMost, drawn from a generator seeded with nSeed (the
  // same seed moves them the same way on every machine). A key is still let
  // go after it was pressed and pressed again after it was let go, as a
  // finger does.
  cKeyScript Jittered(uint32_t nSeed, int nMost) const {
    uint32_t nState = nSeed ? nSeed : 1;
    auto Next = [&nState] {
      nState ^= nState << 13;
      nState ^= nState >> 17;
      nState ^= nState << 5;
      return nState;
    };
    std::map<std::string, int> lastOfKey;
    cKeyScript moved;
    for (const auto& [nFrame, strLine] : InFrameOrder()) {
      const int nShift = static_cast<int>(Next() % static_cast<uint32_t>(2 * nMost + 1)) - nMost;
      const std::string strKey = strLine.substr(1);
      int nNew = std::max(nFrame + nShift, 0);
      if (const auto it = lastOfKey.find(strKey); it != lastOfKey.end())
        nNew = std::max(nNew, it->second + 1);
      lastOfKey[strKey] = nNew;
      moved.m_Lines.emplace_back(nNew, strLine);
    }
    return moved;
  }
  // The key file: the program refuses lines out of frame order, and the
  // steps of a script are written in the order a reader follows them.
  std::string Text() const {
    std::string str;
    for (const auto& [nFrame, strKey] : InFrameOrder())
      str += std::to_string(nFrame) + " " + strKey + "\n";
    return str;
  }

 private:
  std::vector<std::pair<int, std::string>> InFrameOrder() const {
    std::vector<std::pair<int, std::string>> lines = m_Lines;
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return lines;
  }

  std::vector<std::pair<int, std::string>> m_Lines;
};

namespace defaultgame {

// Each walk-through takes the frame of the press that started the stage and
// returns a frame by which its results screen waits for button 1. They are
// timed as a person plays, with room to spare around every press: walks
// that end where something stops the hero (a sign, the goal flag), a lift
// boarded in the middle of its wait, strokes kept up while the guard comes.

// From the press that starts a stage to its first play frame: the fades and
// the two start captions.
constexpr int kPlayStart = 180;
// From the goal flag to the results screen waiting for a button: the clear
// caption and the count of the results, with room to spare.
constexpr int kResultsAfterGoal = 200;

// The meadow: a sign at the valley's edge whose message holds the play
// until a button, then the valley crossed on a lift that waits at each side
// (play frames 527 to 647 at the near side, 791 to 911 at the far side).
inline int PlayMeadow(cKeyScript& keys, int s) {
  const int p = s + kPlayStart;
  keys.Hold(p + 20, p + 180, "Right");  // into the sign (play frame 130): the play stops
  keys.Tap(p + 210, "Z");               // close its message
  // From here play frame n is at q + n: the play stood still meanwhile.
  const int q = p + 210 - 130;
  keys.Hold(q + 560, q + 587, "Right");   // onto the waiting lift, to its middle
  keys.Hold(q + 830, q + 1000, "Right");  // off it at the far side, on to the goal flag (940)
  return q + 940 + kResultsAfterGoal;
}

// The cave: two signs on a straight way to the goal flag, each message
// closed by a button.
inline int PlayCave(cKeyScript& keys, int s) {
  const int p = s + kPlayStart;
  keys.Press(p + 20, "Right");  // walk on; held through both messages
  keys.Tap(p + 110, "Z");       // close the first sign's message (shown from p + 54)
  keys.Tap(p + 440, "Z");       // and the second's (from p + 368), near the goal flag
  keys.Release(p + 560, "Right");
  return p + 504 + kResultsAfterGoal;
}

// The fort: a sign, a guard walking its ground to meet the hero, a lift
// across a moat (play frames 866 to 986 at the near side, 1082 to 1202 at
// the far side), and a turret over the way to the goal flag.
inline int PlayFort(cKeyScript& keys, int s) {
  const int p = s + kPlayStart;
  keys.Hold(p + 20, p + 90, "Right");  // into the sign (play frame 46): the play stops
  keys.Tap(p + 120, "Z");              // close its message
  const int q = p + 120 - 46;
  // Stand and strike while the guard comes (in reach from play frame 210):
  // each stroke that meets it throws it back, and it comes again.
  for (int i = 0; i < 12; ++i) keys.Tap(q + 170 + 24 * i, "X");
  // Over the coins to the middle of the waiting lift, then off it at the
  // far side and under the turret to the goal flag (1295).
  keys.Hold(q + 727, q + 924, "Right");
  keys.Hold(q + 1115, q + 1340, "Right");
  return q + 1295 + kResultsAfterGoal;
}

}  // namespace defaultgame
