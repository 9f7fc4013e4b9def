// What the tests ask of a character's flows, which it shares with every copy
// of its definition: each run state runs a flow of a set the character
// holds, and in the order of its list.
#pragma once

#include <string>

#include "stage/objects/game_obj.h"

// Whether every run state's flow lies in one of the sets the character
// holds (so it lives as long as the character does).
inline bool RunsHoldTheirFlows(const cGameObj& chara) {
  for (const cFlowState& run : chara.m_vecFlowStates) {
    bool bHeld = false;
    for (const auto& pSet : chara.m_vecFlowSets)
      for (const cPlayFlow& flow : pSet->m_vecFlows) bHeld = bHeld || run.m_pFlow == &flow;
    if (!bHeld) return false;
  }
  return true;
}

// The IDs of the character's flows in the order of its list, as letters.
inline std::string FlowLetters(const cGameObj& chara) {
  std::string s;
  for (const cFlowState& run : chara.m_vecFlowStates)
    s += run.m_pFlow ? static_cast<char>('A' + run.m_pFlow->Def().m_cId - 1) : '?';
  return s;
}
