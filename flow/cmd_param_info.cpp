#include "flow/cmd_param_info.h"

#include "flow/cmd_settings.h"
#include "flow/command_catalogue.h"

cSafeVector<cSafeVector<CMDPARAMINFO>> g_CmdParamInfo;

// The labels and ranges of every kind's settings, as its row lists them.
void InitCmdParamInfo() {
  g_CmdParamInfo.resize(CMD_KIND_COUNT);
  for (int k = 0; k < CMD_KIND_COUNT; ++k) {
    const std::span<const CMDSETTING> entries = GetCmdSettings(k).entries;
    cSafeVector<CMDPARAMINFO>& row = g_CmdParamInfo.At(k);
    row.resize(entries.size());
    int i = 0;
    for (const CMDSETTING& e : entries) row.At(i++) = {e.szLabel, e.nMin, e.nMax};
  }
}
