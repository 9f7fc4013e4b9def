/*
 * Turns the F1 and F2 keys into replay-save requests on the game thread, and serves the save and
 * open requests on the window thread. CheckReplaySaveKey only posts WM_SAVEREPLAY with 0 or 1.
 * ServeSaveReplayRequest turns that number back into a pair: g_KeyLog with g_PlayDataStart, or
 * g_KeyLogPrev with g_PlayDataStartPrev. It writes that pair together with g_Stage and
 * g_StageCopy. ServeOpenReplayRequest loads a chosen file into g_KeyLog, g_Stage, g_StageCopy and
 * g_PlayData. The save chooser starts from the name ProposeReplayName builds out of the stage path
 * and the play's suffix.
 */
#include "files/replay_requests.h"

#include <atomic>
#include <cstdio>
#include <vector>

#include "base/file_dialogs.h"
#include "base/logs.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/window_requests.h"
#include "files/key_log.h"
#include "files/play_data.h"
#include "files/stage_data.h"
#include "files/system_data.h"
#include "files/system_ini.h"
#include "platform/fs/file_system.h"
#include "platform/input/keyboard.h"
#include "sound/system_sounds.h"

namespace {

constexpr const char* kReplayFolder = "user_data\\rpl4\\";
constexpr int kErrorSoundPause = 60;  // frames between two error sounds
// F2's key code is taken as the one right after F1's.
constexpr int VK_F2 = plat::VK_F1 + 1;

// One for the whole program: the error sound of an empty run repeats at
// most once a second while the key is held.
std::atomic<int> g_nErrorSoundPause{0};

}  // namespace

// The data version is written in decimal, so each data version gets its own extension, for example
// 783 gives "rpl4_783"; IsReplayFileName checks only the "rpl4_" part, so files of every version
// are recognised.
std::string GetReplayExtension() {
  char buf[32];
  std::snprintf(buf, sizeof buf, "rpl4_%d", nDataVersion);
  return buf;
}

bool IsReplayFileName(const std::string& strPath) {
  const size_t nDot = strPath.rfind('.');
  if (nDot == std::string::npos) return false;
  const std::string strExt = strPath.substr(nDot + 1);
  // Only the first five characters after the last dot are compared, with capitals lowered one by
  // one. "a.RPL4_700" and "a.rpl4_783" both match; "a.rpl4" is too short and fails.
  if (strExt.size() < 5) return false;
  static const char kStem[] = "rpl4_";
  for (int i = 0; i < 5; ++i) {
    char c = strExt[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kStem[i]) return false;
  }
  return true;
}

std::string ProposeReplayName(const std::string& strStageFile) {
  if (strStageFile.empty()) return std::string();
  // StripDirectory works in place on a character buffer, so it gets a NUL-terminated copy of the
  // path.
  std::vector<char> name(strStageFile.begin(), strStageFile.end());
  name.push_back('\0');
  StripDirectory(name.data());
  std::string strName = std::string(kReplayFolder) + name.data();
  AppendStageSuffix(strName, g_PlayData.m_bSuffix, g_PlayData.m_nSuffix1, g_PlayData.m_nSuffix2);
  // The name is cut so that it fits a MAX_PATH buffer before the extension is changed into
  // szReplay.
  if (strName.size() > MAX_PATH - 1) strName.resize(MAX_PATH - 1);
  char szReplay[MAX_PATH];
  ChangeExtension(szReplay, strName.c_str(), GetReplayExtension().c_str());
  char szNumbered[MAX_PATH] = "";
  // Tries the numbers (0,0), (0,1) … (8,8), 81 names in order, and returns the first that is not
  // on disk. When InsertFileNumber cannot insert a number, the plain name is tried instead.
  for (int i = 0; i <= 8; ++i) {
    for (int j = 0; j <= 8; ++j) {
      if (!InsertFileNumber(szNumbered, szReplay, i, j))
        std::snprintf(szNumbered, MAX_PATH, "%s", szReplay);
      if (!plat::fs::Exists(szNumbered)) return szNumbered;
    }
  }
  // Every number taken: the last one is offered again.
  return szNumbered;
}

int GetReplaySaveName(std::string& strPath, const std::string& strStageFile) {
  std::string strProposed = ProposeReplayName(strStageFile);
  // Only the file part of the proposal is given as the starting name; the folder goes to the
  // chooser on its own as kReplayFolder.
  std::vector<char> name(strProposed.begin(), strProposed.end());
  name.push_back('\0');
  StripDirectory(name.data());
  strPath = name.data();
  const std::string strExt = GetReplayExtension();
  const char* szTitle = SYSTEMINI.nEnglish ? "Save replay file" : "リプレイファイルの保存";
  return SaveFileDialog(g_hMainWnd.load(), strPath, kReplayFolder, szTitle,
                        {"ReplayFile ( *." + strExt + " )", "*." + strExt}, strExt, 1);
}

void ForgetReplaySaveKeyPause() { g_nErrorSoundPause = 0; }

int CheckReplaySaveKey(int bReplayPlay) {
  if (bReplayPlay || !g_SystemData.m_bReplayRecord) return 0;
  // Counts down once per call, before any key is looked at, so the pause runs out after 60 calls
  // whether or not a key is held.
  if (g_nErrorSoundPause.load() > 0) --g_nErrorSoundPause;
  int nWhich;
  // F1 is checked first, so holding both keys saves the current run.
  if (plat::IsKeyDown(plat::VK_F1))
    nWhich = 0;
  else if (plat::IsKeyDown(VK_F2))
    nWhich = 1;
  else
    return 0;
  const cKeyLog& log = nWhich == 0 ? g_KeyLog : g_KeyLogPrev;
  if (log.IsEmpty()) {
    // A refusal sound is played only when the pause has run out, and it starts the pause again;
    // holding a key on an empty run therefore sounds at most once every 60 frames.
    if (g_nErrorSoundPause.load() <= 0) {
      PlaySE(SE_REFUSE);
      g_nErrorSoundPause = kErrorSoundPause;
    }
    return 0;
  }
  PlaySE(SE_CONFIRM);
  // Only the run number crosses threads; the window thread picks the log and the start record from
  // it.
  RequestFile(WM_SAVEREPLAY, static_cast<uintptr_t>(nWhich));
  return 1;
}

int ServeSaveReplayRequest(int nWhich) {
  std::string strPath;
  // The name proposal is built from the path of the stage being played now.
  if (!GetReplaySaveName(strPath, g_Stage.m_strPath)) return 0;
  cKeyLog& log = nWhich == 0 ? g_KeyLog : g_KeyLogPrev;
  // The start record is taken from the same run as the log, so the replay begins from the play
  // state that run started with.
  cPlayData& start = nWhich == 0 ? g_PlayDataStart : g_PlayDataStartPrev;
  // A replay that cannot be written costs the player only that replay.
  if (!log.SaveReplay(strPath, g_Stage, g_StageCopy, start))
    ErrorBoxF("リプレイファイル %s の保存に失敗しました！", strPath.c_str());
  // Returns 1 even when writing failed: the result tells only whether a name was confirmed.
  return 1;
}

int ServeOpenReplayRequest() {
  std::string strPath;
  const char* szTitle = SYSTEMINI.nEnglish ? "Load replay file" : "リプレイファイルの読み込み";
  // The filter accepts any data version; LoadReplay turns away files that are too new.
  if (!OpenFileDialog(g_hMainWnd.load(), strPath, "user_data\\rpl4", szTitle,
                      {"ReplayFile ( *.rpl4_* )", "*.rpl4_*"}, "rpl4_*"))
    return 0;
  MakeRelativePathStr(strPath);
  if (!g_KeyLog.LoadReplay(strPath, g_Stage, g_StageCopy, g_PlayData)) {
    // Returns 1 even on failure, because a file was chosen; the close request is the only other
    // result.
    FailedClose("cannot play " + strPath);
    return 1;
  }
  // Every restart of the replayed stage reads it from this file again.
  g_Stage.m_strPath = strPath;
  return 1;
}
