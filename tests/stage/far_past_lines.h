// The lines of a report log that name a frame run far past its time
// (stage/objects/frame_work_watch.h).
#pragma once

#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> FarPastLines(const std::string& strLog) {
  std::istringstream log(strLog);
  std::vector<std::string> vecLines;
  for (std::string strLine; std::getline(log, strLine);)
    if (strLine.find("far past its time") != std::string::npos) vecLines.push_back(strLine);
  return vecLines;
}
