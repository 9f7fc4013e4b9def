// A code line run both ways from the same state of a play: read from its
// text (RunCode, the reference) and compiled (RunCodeLine). Everything a
// line can change is taken before, put back between the two runs, and
// compared after each: the variables and statuses of two characters, the
// stage and common variables, the system values and the scroll axes they
// drive, the gauges, the defeat-check request and the random generator;
// and what the runs showed, in order: every error box with its text, and
// every close request a bad index posted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_state.h"
#include "files/play_data.h"
#include "files/system_data.h"
#include "platform/backend/backend.h"
#include "platform/msg/messages.h"
#include "platform/ui/box_service.h"
#include "platform/ui/message_box.h"
#include "stage/commands/code_eval.h"
#include "stage/commands/code_line.h"
#include "stage/commands/status_refs.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/play_state.h"

namespace code_fuzz {

// Takes over the back end's boxes while it lives: every box is answered at
// once with its default and noted, after the close requests posted since
// the last note.
class cCodeEffects : public plat::cBoxService {
 public:
  cCodeEffects() : m_Saved(plat::GetBackend()) {
    plat::PLATFORMBACKEND backend = m_Saved;
    backend.pBoxes = this;
    plat::InstallBackend(backend);
  }
  ~cCodeEffects() override { plat::InstallBackend(m_Saved); }
  cCodeEffects(const cCodeEffects&) = delete;
  cCodeEffects& operator=(const cCodeEffects&) = delete;

  void Open() override {}
  void Close() override {}
  int Ask(const std::string& text, const std::string&, uint32_t type) override {
    NoteCloses();
    m_vecNotes.push_back("box " + text);
    return plat::DefaultBoxAnswer(type);
  }
  // What was shown and posted since the last call.
  std::vector<std::string> Take() {
    NoteCloses();
    std::vector<std::string> vecNotes;
    vecNotes.swap(m_vecNotes);
    return vecNotes;
  }

 private:
  void NoteCloses() {
    plat::MSG msg;
    while (plat::PeekMessage(msg, true))
      if (msg.message == plat::WM_CLOSE) m_vecNotes.emplace_back("close");
  }
  plat::PLATFORMBACKEND m_Saved;
  std::vector<std::string> m_vecNotes;
};

// What a code line can change.
struct CODEWORLD {
  struct CHARA {
    std::vector<int32_t> vecVars;
    int32_t anStatus[STATUS_CHARA_COUNT] = {};
    int32_t nSightRange = 0;
    GAUGE hp, sp;
  };
  std::vector<CHARA> vecCharas;
  std::vector<int32_t> vecStageVars;
  std::vector<int32_t> vecCommonVars;
  int32_t anSystem[SYSVAL_COUNT] = {};
  cScrollAxis scrollX, scrollY;
  int32_t bCheckDefeats = 0;
  uint32_t nRand = 0;
};

inline CODEWORLD TakeWorld(cPlayState& play, const std::vector<cGameObj*>& vecCharas) {
  CODEWORLD w;
  for (cGameObj* p : vecCharas) {
    CODEWORLD::CHARA c;
    c.vecVars.assign(p->m_vecCharaVar.begin(), p->m_vecCharaVar.end());
    for (int s = 1; s < STATUS_CHARA_COUNT; ++s) c.anStatus[s] = CharaStatus(*p, s, 0).Get();
    c.nSightRange = p->m_nSightRange;
    c.hp = p->m_HpGauge;
    c.sp = p->m_SpGauge;
    w.vecCharas.push_back(c);
  }
  w.vecStageVars.assign(play.Work().m_StageVar.begin(), play.Work().m_StageVar.end());
  w.vecCommonVars.assign(g_PlayData.m_vVars.begin(), g_PlayData.m_vVars.end());
  for (int s = 0; s < SYSVAL_COUNT; ++s) w.anSystem[s] = *SystemValue(play, s);
  w.scrollX = play.Screen().m_ScrollX;
  w.scrollY = play.Screen().m_ScrollY;
  w.bCheckDefeats = play.Clock().m_bCheckDefeats;
  w.nRand = play.Work().m_Rand.m_nState;
  return w;
}

inline void PutWorld(cPlayState& play, const std::vector<cGameObj*>& vecCharas,
                     const CODEWORLD& w) {
  for (size_t k = 0; k < vecCharas.size(); ++k) {
    cGameObj& c = *vecCharas[k];
    const CODEWORLD::CHARA& from = w.vecCharas[k];
    c.m_vecCharaVar.assign(from.vecVars.begin(), from.vecVars.end());
    for (int s = 1; s < STATUS_CHARA_COUNT; ++s) CharaStatus(c, s, 0).Set(from.anStatus[s]);
    c.m_nSightRange = from.nSightRange;
    c.m_HpGauge = from.hp;
    c.m_SpGauge = from.sp;
  }
  play.Work().m_StageVar.assign(w.vecStageVars.begin(), w.vecStageVars.end());
  g_PlayData.m_vVars.assign(w.vecCommonVars.begin(), w.vecCommonVars.end());
  for (int s = 0; s < SYSVAL_COUNT; ++s) *SystemValue(play, s) = w.anSystem[s];
  play.Screen().m_ScrollX = w.scrollX;
  play.Screen().m_ScrollY = w.scrollY;
  play.Clock().m_bCheckDefeats = w.bCheckDefeats;
  play.Work().m_Rand.m_nState = w.nRand;
}

// The first difference between two worlds, or empty.
inline std::string WorldDifference(const CODEWORLD& a, const CODEWORLD& b) {
  auto Gauges = [](const GAUGE& x, const GAUGE& y) {
    return x.nFrames == y.nFrames && x.dStep == y.dStep && x.dStepPerFrame == y.dStepPerFrame &&
           x.nValue == y.nValue;
  };
  for (size_t k = 0; k < a.vecCharas.size(); ++k) {
    const CODEWORLD::CHARA& x = a.vecCharas[k];
    const CODEWORLD::CHARA& y = b.vecCharas[k];
    const std::string strWho = "character " + std::to_string(k) + ": ";
    if (x.vecVars != y.vecVars) return strWho + "variables";
    for (int s = 1; s < STATUS_CHARA_COUNT; ++s)
      if (x.anStatus[s] != y.anStatus[s]) return strWho + "status " + std::to_string(s);
    if (x.nSightRange != y.nSightRange) return strWho + "sight";
    if (!Gauges(x.hp, y.hp)) return strWho + "HP gauge";
    if (!Gauges(x.sp, y.sp)) return strWho + "SP gauge";
  }
  if (a.vecStageVars != b.vecStageVars) return "stage variables";
  if (a.vecCommonVars != b.vecCommonVars) return "common variables";
  for (int s = 0; s < SYSVAL_COUNT; ++s)
    if (a.anSystem[s] != b.anSystem[s]) return "system value " + std::to_string(s);
  if (a.scrollX.m_dSpeed != b.scrollX.m_dSpeed || a.scrollX.m_bAuto != b.scrollX.m_bAuto ||
      a.scrollY.m_dSpeed != b.scrollY.m_dSpeed || a.scrollY.m_bAuto != b.scrollY.m_bAuto)
    return "auto-scroll";
  if (a.bCheckDefeats != b.bCheckDefeats) return "defeat check";
  if (a.nRand != b.nRand) return "random numbers";
  return {};
}

// One line run both ways for chara from the play's state as it stands; the
// state is left as both runs left it. pLine holds the compiled line of the
// last comparison and is used again when it claims to be of this text (so
// a line that wrongly did shows as a difference); compiled anew otherwise.
// Empty when both runs did the same, else what differed.
inline std::string CompareCodeLine(cPlayState& play, cGameObj& chara,
                                   const std::vector<cGameObj*>& vecCharas, cCodeEffects& effects,
                                   std::shared_ptr<const cCodeLine>& pLine, std::string_view line) {
  const bool bKeepRight = g_SystemData.m_bCompat752 != 0;
  if (!pLine || !pLine->IsFor(line, bKeepRight))
    pLine = std::make_shared<const cCodeLine>(line, bKeepRight);
  const CODEWORLD before = TakeWorld(play, vecCharas);
  effects.Take();
  const int nText = RunCode(play, line, chara);
  const std::vector<std::string> vecText = effects.Take();
  const CODEWORLD afterText = TakeWorld(play, vecCharas);
  PutWorld(play, vecCharas, before);
  const int nCompiled = RunCodeLine(play, *pLine, chara);
  const std::vector<std::string> vecCompiled = effects.Take();
  const CODEWORLD afterCompiled = TakeWorld(play, vecCharas);
  if (nText != nCompiled) return "the result";
  if (vecText != vecCompiled) {
    std::string s = "what was shown:";
    for (const std::string& n : vecText) s += " [" + n + "]";
    s += " / compiled:";
    for (const std::string& n : vecCompiled) s += " [" + n + "]";
    return s;
  }
  return WorldDifference(afterText, afterCompiled);
}

}  // namespace code_fuzz
