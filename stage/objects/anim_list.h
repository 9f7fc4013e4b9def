// A character's animation instances, in the order its cell is chosen from
// them: the animation command's at the front, the newest first, and the
// cues' at the back, in the order they started. Each run's instances are
// found by the run (its serial) at once, without a walk over the list, and
// instances that can never be shown again go, so that flows that start an
// animation over and over hold a few instances, not one more each time.
//
// What makes an instance one that can never be shown again: instances of
// one run (one serial) are paused, resumed and taken away together, so two
// of them that are paused alike tick together from then on; of two that
// play the same animation from the same start, the newer has played no
// more frames, ends no sooner and has no fewer frames left of its cue.
// - Of the animation command's instances, only the first unpaused one can
//   be shown, so an older one of the same run and animation, paused alike,
//   never is again.
// - Of the cued ones, once two or more have run out their frames the one
//   shown is the run-out one nearest its end, the first run-out one in the
//   list aside. An instance of a cue that has run out, followed by two
//   newer ones of its cue that have run out too, is never shown again when
//   nothing stands between it and the second but instances of its run,
//   paused alike, further from their end than the third, and nothing
//   between the second and the third could be chosen in the second's place
//   when the two are as near their end: the second (or the third, at the
//   same frame) is shown whenever it would have been, and the two stand in
//   for it as the first run-out one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "stage/objects/anim_play.h"

class cAnimList {
 public:
  using iterator = std::list<cAnimPlay>::iterator;
  using const_iterator = std::list<cAnimPlay>::const_iterator;

  cAnimList() = default;
  cAnimList(const cAnimList& src);
  cAnimList& operator=(const cAnimList& src);
  // A list's nodes move with it: the index stays true.
  cAnimList(cAnimList&&) noexcept = default;
  cAnimList& operator=(cAnimList&&) noexcept = default;

  iterator begin() { return m_List.begin(); }
  iterator end() { return m_List.end(); }
  const_iterator begin() const { return m_List.begin(); }
  const_iterator end() const { return m_List.end(); }
  size_t size() const { return m_List.size(); }
  bool empty() const { return m_List.empty(); }
  cAnimPlay& front() { return m_List.front(); }
  cAnimPlay& back() { return m_List.back(); }
  void clear();

  // The animation command's instance of run nSerial, database animation
  // nAnime (whose steps are seq), at the front, from its first step. It
  // takes the place of the run's older unpaused instance of the animation,
  // which can never be shown again.
  cAnimPlay& PushCommand(int32_t nSerial, int32_t nAnime, const ANIMESEQUENCE& seq);
  // An instance of a cue goes to the back.
  cAnimPlay& PushBack(cAnimPlay play);
  iterator Erase(iterator it);

  // The instances a run started: taken away, or paused and resumed.
  void EraseRun(int32_t nSerial);
  void SetRunPaused(int32_t nSerial, int32_t bPaused);
  size_t RunSize(int32_t nSerial) const;

  // One advancing frame: the instances tick, those whose animation ended
  // go, and so do those that can never be shown again.
  void Tick();
  // The instance the character shows, or null for its basic animation.
  cAnimPlay* Shown() { return ShownAnim(m_List); }

 private:
  // Where a cued instance looks for the two newer ones of its cue.
  static constexpr int kMostBetween = 16;

  // Takes out the cued instances that can never be shown again.
  void DropHidden();
  void Index(iterator it);
  void Unindex(iterator it);
  void Rebuild();
  // Of the run's unpaused instances of the animation command, only the
  // newest of each animation stays.
  void KeepNewestCommands(int32_t nSerial);
  static uint64_t CommandKey(int32_t nSerial, int32_t nAnime) {
    return uint64_t{static_cast<uint32_t>(nSerial)} << 32 | static_cast<uint32_t>(nAnime);
  }

  std::list<cAnimPlay> m_List;
  // Looked up, never walked: the order of a hash table never shows.
  // Each run's instances, in no particular order.
  std::unordered_map<int32_t, std::vector<iterator>> m_Runs;
  // The newest instance of the animation command of each run and animation.
  std::unordered_map<uint64_t, iterator> m_Commands;
  // Counts the instances added: an instance's count says which of two is
  // the newer.
  int64_t m_nAdded = 0;
};
