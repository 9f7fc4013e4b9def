#include "base/unreadable_player_file.h"

#include <cerrno>
#include <cstring>

#include "base/logs.h"
#include "base/unread_files.h"
#include "platform/fs/file_system.h"

namespace {

// Far more copies than anyone keeps; a folder holding them all keeps the
// file where it is (and says so) rather than search without end.
constexpr int kMaxAsideNumber = 999;

}  // namespace

void KeepUnreadablePlayerFile(const std::string& strPath, eUnreadable why) {
  if (!plat::fs::IsRegularFile(strPath)) return;
  const bool bNewer = why == eUnreadable::Newer;
  const std::string strBase = strPath + (bNewer ? ".newer" : ".unreadable");
  // A newer version's file needs no other reason.
  const std::string strWhat =
      bNewer ? "was written by a newer version" : "could not be read (" + WhyUnread(strPath) + ")";
  int nError = 0;
  for (int n = 1; n <= kMaxAsideNumber; ++n) {
    const std::string strAside = n == 1 ? strBase : strBase + "." + std::to_string(n);
    if (plat::fs::RenameNoReplace(strPath, strAside, &nError)) {
      ReportF("%s %s: kept as %s; the defaults are used", strPath.c_str(), strWhat.c_str(),
              strAside.c_str());
      return;
    }
    if (nError != EEXIST) break;
  }
  // A folder that does not let the file go (read-only, or not the player's)
  // does not let a save in either. Loaded again and again (a ranking as the
  // map's cursor passes its stage), it is said a few times only.
  ReportRepeatF("%s %s and could not be set aside (%s); the defaults are used", strPath.c_str(),
                strWhat.c_str(), nError == EEXIST ? "no free name left" : std::strerror(nError));
}
