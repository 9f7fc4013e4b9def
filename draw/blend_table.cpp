// Loading the 8-bit blend table.
#include "draw/blend_table.h"

#include <string>
#include <vector>

#include "base/logs.h"
#include "base/unread_files.h"
#include "draw/draw_context.h"
#include "platform/fs/file_system.h"

bool DDLoadBlendTable(DDBLENDTABLE& Table, const char* szFileName) {
  if (g_DD.lpDTCon) return true;
  if (!szFileName) return false;
  // A table of any other size would leave entries of another palette (or
  // nothing) in place: it is refused whole.
  std::vector<uint8_t> bytes;
  std::string strWhy;
  const plat::fs::eReadResult result =
      plat::fs::ReadFileBounded(szFileName, bytes, kBlendTableBytes, &strWhy);
  if (result == plat::fs::eReadResult::TooLarge ||
      (result == plat::fs::eReadResult::Read && bytes.size() != size_t(kBlendTableBytes))) {
    DebugLogF("%s : ブレンドテーブルは%dバイトでなければなりません", szFileName, kBlendTableBytes);
    strWhy = "a blend table is " + std::to_string(kBlendTableBytes) + " bytes long; this one is " +
             (result == plat::fs::eReadResult::TooLarge ? std::string("larger")
                                                        : std::to_string(bytes.size()));
  } else if (result == plat::fs::eReadResult::Read) {
    ForgetUnreadFile(szFileName);
    std::copy(bytes.begin(), bytes.end(), Table.begin());
    return true;
  }
  NoteUnreadFile(szFileName, strWhy);
  return false;
}
