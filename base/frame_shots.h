// Pictures of given frames of a run (--screenshot-at FRAME:FILE): each is
// written as its frame is shown, so one run can leave pictures of several
// moments of its play.
#pragma once

#include <string>
#include <vector>

struct FRAMESHOT {
  int nFrame = 0;       // counted as the frame limit counts frames
  std::string strPath;  // PNG file (UTF-8 path)
};

void SetFrameShots(std::vector<FRAMESHOT> shots);
bool HasFrameShots();
// Writes the pictures due at the frame just shown.
void TakeFrameShots(int nFrame);
// False with a reason naming the first picture that a frame never shown or
// a file that could not be written left out.
bool CheckFrameShots(std::string& strError);
