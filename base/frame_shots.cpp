// Pictures of given frames of a run.
#include "base/frame_shots.h"

#include "platform/present/presenter.h"

namespace {

struct SHOTSTATE {
  FRAMESHOT shot;
  bool bTaken = false;
  std::string strError;  // why it could not be written
};

std::vector<SHOTSTATE> g_vShots;

}  // namespace

void SetFrameShots(std::vector<FRAMESHOT> shots) {
  g_vShots.clear();
  for (FRAMESHOT& s : shots) g_vShots.push_back(SHOTSTATE{std::move(s), false, {}});
}

bool HasFrameShots() { return !g_vShots.empty(); }

void TakeFrameShots(int nFrame) {
  for (SHOTSTATE& s : g_vShots) {
    // bTaken means a picture is taken at most once, even if the same frame number is passed again.
    // The loop does not stop at a match, so several pictures can share a frame.
    if (s.bTaken || s.shot.nFrame != nFrame) continue;
    s.bTaken = true;
    // The reason a write fails lands in s.strError, and CheckFrameShots reports it later.
    plat::SaveLastFramePng(s.shot.strPath, &s.strError);
  }
}

// Shots are checked in the order they were given, so the first one missing or failed is the one
// named.
bool CheckFrameShots(std::string& strError) {
  for (const SHOTSTATE& s : g_vShots) {
    if (!s.bTaken) {
      strError = "frame " + std::to_string(s.shot.nFrame) + " was not shown, so there is no " +
                 s.shot.strPath;
      return false;
    }
    if (!s.strError.empty()) {
      strError = "cannot write the screenshot " + s.shot.strPath + ": " + s.strError;
      return false;
    }
  }
  return true;
}
