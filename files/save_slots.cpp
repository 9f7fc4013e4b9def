/*
 * Links story slot numbers to files and keeps g_SaveSlots, the list of used slots and their save
 * times. ReadStorySlotInfo fills that list by loading each slot file into a throwaway record.
 * SaveSlot stamps the local time, writes the file and updates the slot entry only after the write
 * succeeds. LoadSlot and LoadChallenge read through LoadPlayRecordFile, then apply the lives rule
 * of their play mode.
 */
#include "files/save_slots.h"

#include <cstdio>

#include "base/global_order.h"
#include "base/logs.h"
#include "base/paths.h"
#include "base/save_file.h"
#include "files/play_data.h"

GLOBAL_OBJECT(GLOBAL_SAVE_SLOTS) cSafeVector<cSaveSlotData> g_SaveSlots(kStorySlotCount);

void cSaveSlotData::RegisterFields(int32_t /*nVersion*/) {
  ClearFields();
  AddDword(&m_bUsed);
}

void MakeStorySlotPath(std::string& strOut, int n) {
  char buf[16];
  // Files are numbered from 1 with two digits: slot 0 becomes prefix + "01.dat", slot 98 becomes
  // "99.dat".
  std::snprintf(buf, sizeof buf, "%02d", n + 1);
  strOut = std::string(g_Paths[PATH_STORY_PREFIX]) + buf + ".dat";
}

void ReadStorySlotInfo(cSafeVector<cSaveSlotData>& vSlots) {
  for (int n = 0; n < static_cast<int>(vSlots.size()); ++n) {
    cSaveSlotData& slot = vSlots[n];
    std::string strPath;
    MakeStorySlotPath(strPath, n);
    cPlayData tmp;
    // A slot whose file is missing or cannot be read is listed as unused.
    slot.m_bUsed = LoadPlayRecordFile(tmp, strPath);
    if (slot.m_bUsed) slot.m_Time = tmp.m_SaveTime;
  }
}

std::string FormatSlotTime(const SYSTEMTIME& st) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour,
                st.wMinute);
  return buf;
}

int cPlayData::SaveSlot(int n) {
  // The time is stamped before Save so that the file holds it too.
  GetLocalTime(m_SaveTime);
  std::string strPath;
  MakeStorySlotPath(strPath, n);
  if (!Save(strPath)) return ReportSaveFailure(strPath);
  // Only a slot whose file was written is listed as used.
  cSaveSlotData& slot = g_SaveSlots.At(n);
  slot.m_bUsed = 1;
  slot.m_Time = m_SaveTime;
  return 1;
}

int cPlayData::LoadSlot(int n) {
  std::string strPath;
  MakeStorySlotPath(strPath, n);
  if (!LoadPlayRecordFile(*this, strPath)) {
    ReportF("%s の読み込みに失敗しました！", strPath.c_str());
    return 0;
  }
  ApplyLivesRule(PLAYMODE_STORY);
  return 1;
}

int cPlayData::LoadChallenge() {
  const std::string strPath = g_Paths[PATH_CHALLENGE_DAT];
  if (!LoadPlayRecordFile(*this, strPath)) return 0;
  ApplyLivesRule(PLAYMODE_CHALLENGE);
  return 1;
}

int cPlayData::SaveChallenge() {
  const std::string strPath = g_Paths[PATH_CHALLENGE_DAT];
  if (!Save(strPath)) return ReportSaveFailure(strPath);
  return 1;
}
