// The target command: a character chosen by a rule (the player, itself, the
// nearest one, one by ID, its parent or a child, another target) goes into
// one of the executing character's four target slots.
#include <climits>

#include "flow/flow_cmd.h"
#include "stage/commands/command_bodies.h"
#include "stage/objects/chara_search.h"
#include "stage/objects/play_state.h"

namespace {

// These are the values of param 1. Choices 7 to 10 read the executing character's target slots 1
// to 4.
enum : int32_t {
  CHOOSE_PLAYER = 0,
  CHOOSE_SELF = 1,
  CHOOSE_NEAREST = 2,
  CHOOSE_BY_ID = 3,
  CHOOSE_PARENT = 4,
  CHOOSE_NEWEST_CHILD = 5,
  CHOOSE_CHILD_BY_FILTER = 6,
  CHOOSE_TARGET1 = 7,
  CHOOSE_TARGET4 = 10,
};

// Fills a filter from params 5 to 14 for the nearest, by-ID and child-by-filter choices. Returns
// null when nothing is found or the choice is unknown.
cGameObj* Choose(const CMDCONTEXT& ctx) {
  cGameObj& self = ctx.m_Chara;
  const cSafeVector<int32_t>& p = ctx.m_Cmd.m_vecParams;
  const int32_t nChoice = p.At(1);
  CHARAFILTER f;
  f.pSearcher = &self;
  f.bNotSelf = p.At(5);
  f.bNoInvincible1 = p.At(6);
  f.bNoInvincible2 = p.At(7);
  f.bNoBlockChara = p.At(8);
  f.bCharaId = p.At(9);
  f.nCharaId = p.At(10);
  f.bVarTest = p.At(11);
  f.nVarIndex = p.At(12);
  f.nVarConst = p.At(13);
  f.nVarOp = p.At(14);
  cSafeVector<std::list<cGameObj*>>& groups = ctx.m_Play.Objects().m_CharaGroups;
  switch (nChoice) {
    case CHOOSE_PLAYER:
      return &ctx.m_Play.Objects().Player();
    case CHOOSE_SELF:
      return &self;
    case CHOOSE_NEAREST: {
      // The search point is the centre of the executing character's drawn rectangle.
      const int32_t x = self.m_nScrLeft + self.m_nDrawW / 2;
      const int32_t y = self.m_nScrTop + self.m_nDrawH / 2;
      const int nMode = p.At(4);
      // With param 3 at 0, only group param 2 is searched. Otherwise the nearest of every group is
      // compared.
      if (!p.At(3)) return FindNearestChara(x, y, groups.At(p.At(2)), nMode, f);
      // The nearest of each group's nearest (the first group on a tie).
      std::list<cGameObj*> best;
      for (std::list<cGameObj*>& g : groups)
        if (cGameObj* pNear = FindNearestChara(x, y, g, nMode, f)) best.push_back(pNear);
      return FindNearestChara(x, y, best, nMode, f);
    }
    case CHOOSE_BY_ID:
      // Across all groups, the first group holding a match wins.
      if (!p.At(3)) return FindCharaInList(groups.At(p.At(2)), f);
      for (std::list<cGameObj*>& g : groups)
        if (cGameObj* pFound = FindCharaInList(g, f)) return pFound;
      return nullptr;
    case CHOOSE_PARENT:
      return self.m_pParent;
    case CHOOSE_NEWEST_CHILD:
      // Walks the back-references from the newest, returning the first character that refers to
      // this one in its REF_PARENT slot.
      for (auto it = self.m_vecRefBy.rbegin(); it != self.m_vecRefBy.rend(); ++it)
        if (it->nSlot == REF_PARENT) return it->pChara;
      return nullptr;
    case CHOOSE_CHILD_BY_FILTER: {
      std::vector<std::pair<cGameObj*, int32_t>> links;
      for (const OBJREF& r : self.m_vecRefBy) links.emplace_back(r.pChara, r.nSlot);
      return FindCharaByKey(links, REF_PARENT, f);
    }
    default:
      // Choice 7 reads slot 0 and choice 10 reads slot 3. A slot beyond the vector gives null.
      if (nChoice >= CHOOSE_TARGET1 && nChoice <= CHOOSE_TARGET4) {
        const size_t nSlot = static_cast<size_t>(nChoice - CHOOSE_TARGET1);
        return nSlot < self.m_vecTargets.size() ? self.m_vecTargets[nSlot] : nullptr;
      }
      return nullptr;
  }
}

}  // namespace

// Param 0 is the slot. Param 15 at 0 or 1 passes 1 or 0 as SetTarget's third argument, even when
// nothing was found. Other values leave the slot alone.
int CmdSetTarget(const CMDCONTEXT& ctx) {
  const cSafeVector<int32_t>& p = ctx.m_Cmd.m_vecParams;
  cGameObj* pFound = Choose(ctx);
  const int32_t nSlot = p.At(0);
  switch (p.At(15)) {
    case 0:
      ctx.m_Chara.SetTarget(nSlot, pFound, 1);
      break;
    case 1:
      ctx.m_Chara.SetTarget(nSlot, pFound, 0);
      break;
    default:
      break;
  }
  return 0;
}
