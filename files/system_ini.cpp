/*
 * Loads a key=value settings file into the global SYSTEMINI. ReadSystemIni reads the whole file,
 * up to kMaxSystemIniBytes, and hands the bytes to ParseSystemIni. ParseSystemIni splits each line
 * into a key and a value. ApplySetting then looks the key up by name in the project's key table,
 * and the matching key's position picks the field through IntSetting. LoadSystemIniAtStart fills
 * in the defaults before reading, and fills them in again if the read fails.
 */
#include "files/system_ini.h"

#include <climits>
#include <cstdio>
#include <vector>

#include "base/exit_status.h"
#include "base/logs.h"
#include "base/unread_files.h"
#include "files/system_data.h"
#include "platform/fs/file_system.h"

SYSTEMINIDATA SYSTEMINI;

namespace {

constexpr int kMaxLines = 10000;

// Maps a key's position in the key table to its integer field. Position 8 is the free-stage string
// and so has no integer field; it gets null, as does any position past 9.
int32_t* IntSetting(SYSTEMINIDATA& ini, int nKey) {
  switch (nKey) {
    case 0:
      return &ini.nDirect3D;
    case 1:
      return &ini.nWindowMode;
    case 2:
      return &ini.nBpp;
    case 3:
      return &ini.nVSync;
    case 4:
      return &ini.nD3DFontCache;
    case 5:
      return &ini.nDDFontCache;
    case 6:
      return &ini.nDDVideoStretch;
    case 7:
      return &ini.nShowFps;
    case 9:
      return &ini.nEnglish;
    default:
      return nullptr;
  }
}

// The C library's atoi on the value: leading white space, a sign, digits;
// anything else ends it. Out-of-range values saturate instead of being
// undefined.
int32_t ValueToInt(const std::string& str) {
  size_t i = 0;
  while (i < str.size() && (str[i] == ' ' || (str[i] >= '\t' && str[i] <= '\r'))) ++i;
  bool bNegative = false;
  if (i < str.size() && (str[i] == '+' || str[i] == '-')) bNegative = str[i++] == '-';
  int64_t n = 0;
  for (; i < str.size() && str[i] >= '0' && str[i] <= '9'; ++i) {
    n = n * 10 + (str[i] - '0');
    // Capping at INT32_MAX + 1 rather than INT32_MAX lets "-2147483648" and any longer negative
    // reach INT32_MIN exactly, while "99999999999" ends at INT32_MAX after the clamp below.
    if (n > static_cast<int64_t>(INT32_MAX) + 1) n = static_cast<int64_t>(INT32_MAX) + 1;
  }
  if (bNegative) n = -n;
  if (n > INT32_MAX) n = INT32_MAX;
  return static_cast<int32_t>(n);
}

// Only the first key with this name takes the value. A name missing from the table is ignored, and
// so is a matched position that has no field.
void ApplySetting(SYSTEMINIDATA& ini, cSafeVector<cIniKey>& vKeys, const std::string& strKey,
                  const std::string& strValue) {
  for (int n = 0; n < static_cast<int>(vKeys.size()); ++n) {
    if (vKeys[n].m_strName != strKey) continue;
    if (n == 8) {
      // A free-stage value shorter than 2 characters or longer than kFreeStageMax leaves the
      // current one in place.
      if (strValue.size() >= 2 && strValue.size() <= kFreeStageMax) ini.strFreeStage = strValue;
    } else if (int32_t* pSetting = IntSetting(ini, n)) {
      *pSetting = ValueToInt(strValue);
    }
    return;
  }
}

}  // namespace

void SetSystemIniDefaults(SYSTEMINIDATA& ini, cSafeVector<cIniKey>& vKeys) {
  // Positions 0 to 7 take their integer defaults from the table and position 8 takes its string
  // default. nEnglish is set to 0 rather than read from the table.
  for (int n = 0; n < 8; ++n) *IntSetting(ini, n) = vKeys.At(n).m_nDefault;
  ini.strFreeStage = vKeys.At(8).m_strDefault;
  ini.nEnglish = 0;
}

int ReadSystemIni(const std::string& strFileName, SYSTEMINIDATA& ini, cSafeVector<cIniKey>& vKeys) {
  std::vector<uint8_t> vBytes;
  std::string strWhy;
  if (!plat::fs::ReadWholeFile(strFileName, vBytes, kMaxSystemIniBytes, &strWhy)) {
    NoteUnreadFile(strFileName, strWhy);
    return 0;
  }
  // Parsing fails only when the bytes run out before an "Exit" line or a 0 byte, which is why that
  // is the reason noted.
  if (ParseSystemIni(vBytes.data(), vBytes.size(), ini, vKeys)) return 1;
  NoteUnreadFile(strFileName, "it ends without its last line \"Exit\"");
  return 0;
}

int ParseSystemIni(const uint8_t* pData, size_t nSize, SYSTEMINIDATA& ini,
                   cSafeVector<cIniKey>& vKeys) {
  size_t nPos = 0;
  auto Next = [&]() -> int { return nPos < nSize ? pData[nPos++] : EOF; };
  int ch;

  for (int nLine = 0; nLine < kMaxLines; ++nLine) {
    std::string strKey;
    bool bHasValue = false;
    for (;;) {
      ch = Next();
      if (ch == EOF) return 0;
      // A 0 byte ends the file as successfully as "Exit" does.
      if (ch == 0) return 1;
      if (ch == '=') {
        bHasValue = true;
        break;
      }
      if (ch == '\n') {
        // "Exit" only counts when a line end follows it, so a file whose last bytes are "Exit"
        // with no newline fails.
        if (strKey == "Exit") return 1;
        break;
      }
      if (ch == '\r' || ch == ' ' || ch == '\t') continue;
      strKey += static_cast<char>(ch);
    }
    // A line without '=' is skipped. With "Bpp=16 // x", the value is "16", and "/ x" is then read
    // as a key with no '=' and dropped.
    if (!bHasValue) continue;
    // The value ends at the first blank, '/', line end or 0 byte, which is
    // consumed; the rest of the line is read as the next key.
    std::string strValue;
    for (;;) {
      ch = Next();
      if (ch == EOF || ch == ' ' || ch == '\t' || ch == '\r' || ch == '/' || ch == '\n' || ch == 0)
        break;
      strValue += static_cast<char>(ch);
    }
    ApplySetting(ini, vKeys, strKey, strValue);
  }
  return 1;
}

void LoadSystemIniAtStart() {
  SetSystemIniDefaults(SYSTEMINI, g_SystemData.m_vIniKeys);
  const char* szFile = "System.ini";
  if (ReadSystemIni(szFile, SYSTEMINI, g_SystemData.m_vIniKeys)) return;
  const char* szText = "System.ini の読み込みに失敗しました！";
  ReportFError("%s", WithUnreadReason(szText, szFile).c_str());
  // The game comes up all the same, on the settings the project gives.
  ReportRunWarning(DescribeUnreadFile(szFile) + "; the project's default settings are used",
                   szText);
  // A failed parse may already have applied some keys, so the defaults are set again over them.
  SetSystemIniDefaults(SYSTEMINI, g_SystemData.m_vIniKeys);
}
