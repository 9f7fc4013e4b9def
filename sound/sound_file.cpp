// Whole-file reads through the path resolver.
#include "sound/sound_file.h"

#include "base/unread_files.h"
#include "platform/fs/file_system.h"

// A failure is noted with its reason under this path, and a later successful read of the same path
// forgets that note.
bool ReadSoundFile(const std::string& strPath, std::vector<uint8_t>& vOut, size_t nMaxBytes) {
  vOut.clear();
  if (strPath.empty()) return false;
  std::string strWhy;
  if (!plat::fs::ReadWholeFile(strPath, vOut, nMaxBytes, &strWhy)) {
    NoteUnreadFile(strPath, strWhy);
    return false;
  }
  ForgetUnreadFile(strPath);
  return true;
}
