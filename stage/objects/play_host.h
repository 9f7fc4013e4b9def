// What the code working on a play state asks of the scene that plays it:
// the waits that keep the screen going while the play stands, the end of
// the stage, and the sight mask built again for the player's new sight. The scene hands itself to
// its state as the host; a state without one (a test's) runs no wait and ends nothing.
#pragma once

class cPlayHost {
 public:
  virtual ~cPlayHost() = default;
  // Runs the waiting loop over the state's wait record as it stands and
  // returns when the wait is over; bPostStart hands the loop its start
  // message first.
  virtual void RunWait(int bPostStart) = 0;
  // The stage ends: its results, and the stage-end phase next.
  virtual void EndStage() = 0;
  // The player's sight range or shape changed: its mask is made again.
  virtual void CreateSightSurfaces() = 0;
};
