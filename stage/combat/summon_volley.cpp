/*
 * Places copies of a palette entry (a character, an item or a block) at the positions of a shot
 * formation instead of firing shots. Each Fire function looks up the entry and copies it, then
 * wraps it in a sink. RunSummonFormation then fills one launch record and hands it to
 * RunFormation, which calls the sink's Launch once per position. RulesOf gathers the placement
 * options that all three sinks pass on. Every sink returns true, so no sink ever stops a formation
 * early.
 */
#include "stage/combat/summon_volley.h"

#include "flow/ed_shot.h"
#include "palette/palette_lists.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/placement.h"
#include "stage/objects/play_state.h"
#include "stage/objects/rand_gen.h"
#include "stage/combat/shot_volley.h"

namespace {

// The palette entry a summon names: 1 the common palette, 2 the stage's.
template <typename T>
const T* SummonEntry(const cEdShot& def) {
  // The selector maps 0 to source 1 (common palette) and 1 to source 2 (stage palette); any other
  // value gives source 0.
  const int nSource = def.m_cSummonPalette == 0 ? 1 : (def.m_cSummonPalette == 1 ? 2 : 0);
  const cSafeVector<T>* pList = GetParentList<T>(nSource);
  const int32_t n = def.m_sSummonIndex;
  // A missing list, a negative index or one at or past the end gives null, and the Fire functions
  // then place nothing.
  if (!pList || n < 0 || static_cast<size_t>(n) >= pList->size()) return nullptr;
  return &(*pList)[static_cast<size_t>(n)];
}

SUMMONRULES RulesOf(const cEdShot& def) {
  SUMMONRULES r;
  r.nBlockMode = def.m_cBlockSummonMode;
  r.bNotOverPlayer = def.m_cOption56;
  r.bNotOverChara = def.m_cOption57;
  r.bLifetime = def.m_cLifeOn;
  r.nLifeTenths = def.m_sLife;
  r.bClearScore = def.m_cOption61;
  r.nCredit = def.m_cReportHits;
  r.cKey = def.m_cReportSelector;
  return r;
}

// One formation run of a summon: clone 0 at a speed of one pixel a frame,
// objects of nSize pixels square.
void RunSummonFormation(cPlayState& play, cGameObj& shooter, const cFlowState* pRun,
                        const cEdShot& def, int32_t nSize, cLaunchSink& sink) {
  SHOTLAUNCH launch;
  launch.nIndex = 0;
  launch.dSpeed = 1.0;
  launch.nWidth = launch.nHeight = nSize;
  launch.nDirection = ShotDirectionCode(play, shooter, pRun, def);
  int32_t a = def.m_sAngle;
  // Mirroring applies only when the shooter faces 1, so a definition angle of 30 becomes 330.
  if (def.m_cMirrorAngle && shooter.m_nFacing == 1) a = 360 - a;
  // With an angle of 90 and a spread of 10, the random offset is drawn from -10 to 10, giving an
  // angle between 80 and 100.
  if (def.m_sSpread != 0) a += RandRange(play.Work().m_Rand, -def.m_sSpread, def.m_sSpread);
  launch.nAngle = a;
  launch.nRange = def.m_sRange;
  launch.nLife = def.m_sLife;
  launch.nOffX = static_cast<int32_t>(def.GetPosX(0, shooter.m_nFacing));
  launch.nOffY = static_cast<int32_t>(def.GetPosY(0, shooter.m_nFacing));
  if (shooter.m_nControl != 0) shooter.UpdateScreenRect(play);
  RunFormation(play, shooter, def, launch, sink);
}

class cCharaSink : public cLaunchSink {
 public:
  cCharaSink(cPlayState& play, cGameObj& shooter, const cEdShot& def, const cEdChara& entry)
      : m_Play(play), m_Shooter(shooter), m_Def(def), m_Entry(entry), m_Rules(RulesOf(def)) {}
  bool Launch(const SHOTLAUNCH& L) override {
    // Facing along the formation's direction (the summoner's when it has
    // none), turned round when the command asks.
    int32_t nFacing = m_Shooter.m_nFacing;
    // A zero horizontal speed leaves the summoner's facing. A speed of -1 gives facing 0, which
    // becomes 1 when the command asks for the reverse.
    if (L.dVX > 0) nFacing = 1;
    if (L.dVX < 0) nFacing = 0;
    if (m_Def.m_cSummonReverse) nFacing = 1 - nFacing;
    // The entry's own faction is the default. Mode 1 takes the summoner's group, and mode 2 takes
    // the definition's faction read as an unsigned byte.
    int32_t nGroup = m_Entry.m_cFaction;
    if (m_Def.m_cSummonFaction == 1) nGroup = m_Shooter.m_nGroup;
    if (m_Def.m_cSummonFaction == 2) nGroup = static_cast<uint8_t>(m_Def.m_cFaction);
    SummonChara(m_Play, m_Play.Objects().m_CharaList, L.nX, L.nY, nFacing, nGroup, m_Rules, m_Entry,
                m_Play.Objects().m_nCharaSerial, &m_Shooter);
    return true;
  }

 private:
  cPlayState& m_Play;
  cGameObj& m_Shooter;
  const cEdShot& m_Def;
  const cEdChara& m_Entry;
  SUMMONRULES m_Rules;
};

class cItemSink : public cLaunchSink {
 public:
  cItemSink(cPlayState& play, const cEdShot& def, const cEdItem& entry)
      : m_Play(play), m_Entry(entry), m_Rules(RulesOf(def)) {}
  bool Launch(const SHOTLAUNCH& L) override {
    SummonItem(m_Play, m_Play.Objects().m_ItemList, L.nX, L.nY, m_Rules, m_Entry,
               m_Play.Objects().m_nItemSerial);
    return true;
  }

 private:
  cPlayState& m_Play;
  const cEdItem& m_Entry;
  SUMMONRULES m_Rules;
};

class cBlockSink : public cLaunchSink {
 public:
  cBlockSink(cPlayState& play, const cEdShot& def, const cEdBlock& entry)
      : m_Play(play),
        m_Entry(entry),
        m_Rules(RulesOf(def)),
        m_nKey((static_cast<int64_t>(def.m_cSummonPalette) << 32) |
               static_cast<uint16_t>(def.m_sSummonIndex)) {}
  bool Launch(const SHOTLAUNCH& L) override {
    SummonBlock(m_Play, L.nX, L.nY, m_Rules, m_Entry, m_nKey);
    return true;
  }

 private:
  cPlayState& m_Play;
  const cEdBlock& m_Entry;
  SUMMONRULES m_Rules;
  int64_t m_nKey;
};

}  // namespace

void FireCharaSummon(cPlayState& play, cGameObj& shooter, const cFlowState* pRun,
                     const cEdShot& def) {
  const cEdChara* pEntry = SummonEntry<cEdChara>(def);
  // Only entries whose operator field is 1 are summoned.
  if (!pEntry || pEntry->m_cOperator != 1) return;
  // The entry is copied: a summon may grow the palette's owner's lists.
  const cEdChara entry = *pEntry;
  // A giant value below 1 counts as 1, so a giant of 3 makes objects 96 pixels square.
  const int32_t nGiant = entry.m_cGiant < 1 ? 1 : entry.m_cGiant;
  // The sink refers to the local copy, so it must not outlive this call.
  cCharaSink sink(play, shooter, def, entry);
  RunSummonFormation(play, shooter, pRun, def, 32 * nGiant, sink);
}

void FireItemSummon(cPlayState& play, cGameObj& shooter, const cFlowState* pRun,
                    const cEdShot& def) {
  const cEdItem* pEntry = SummonEntry<cEdItem>(def);
  if (!pEntry) return;
  const cEdItem entry = *pEntry;
  cItemSink sink(play, def, entry);
  RunSummonFormation(play, shooter, pRun, def, 32, sink);
}

void FireBlockSummon(cPlayState& play, cGameObj& shooter, const cFlowState* pRun,
                     const cEdShot& def) {
  const cEdBlock* pEntry = SummonEntry<cEdBlock>(def);
  if (!pEntry) return;
  const cEdBlock entry = *pEntry;
  cBlockSink sink(play, def, entry);
  RunSummonFormation(play, shooter, pRun, def, 32, sink);
}
