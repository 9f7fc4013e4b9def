/*
 * Works out what one hit does to a character and what protects it afterwards. A body hit or shot
 * hit turns the attacker's power into damage against the victim's defence, changes HP, adds the
 * hit effect if one is defined, then applies knock-back. The trigger functions fire the victim's
 * damage and impact triggers, and tell a credited side it hit. Invincibility and per-attacker
 * immunity are counted in update steps, converted from the stage's frame settings.
 */
#include "stage/combat/damage_rules.h"

#include <algorithm>

#include "files/stage_data.h"
#include "flow/trigger_kinds.h"
#include "stage/objects/play_state.h"
#include "stage/objects/shot_obj.h"

namespace {

RECTD RectOf(const HITBOX& box) { return RECTD{box.dLeft, box.dTop, box.dRight, box.dBottom}; }

// Stage frames times the update steps of a frame, kept within 32 bits.
int32_t StepsOf(const cPlayState& play, int32_t nFrames) {
  // Done in 64 bits so a large frame count cannot overflow; for example, 60 frames at 4 steps
  // gives 240.
  const int64_t n = static_cast<int64_t>(nFrames) * play.Stage().m_nSteps;
  return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

// The HP change of a damage (a healing power may be the least int32).
int32_t Negated(int32_t d) { return d == INT32_MIN ? INT32_MAX : -d; }

// The victim fires the trigger with the attacker's side as partner; a
// credited side is told it hit, with its key.
void FirePair(cPlayState& play, cGameObj& victim, int8_t cVictimKind, cGameObj* pPartner,
              bool bCredited, int8_t cCreditKind, int8_t cKey) {
  victim.FireFlows(play, cVictimKind, pPartner, 0);
  // The credited side gets the victim as its partner; with a null partner only the victim fires.
  if (bCredited && pPartner) pPartner->FireFlows(play, cCreditKind, &victim, cKey);
}

}  // namespace

void ImpactFromBody(cPlayState& play, cGameObj& victim, const cGameObj& attacker) {
  double dy = attacker.m_dVY;
  // With gravity per step 0.5 and eight steps, the threshold is 4. A walker falling at 3 then
  // gives no vertical knock-back, but one at 5 keeps it.
  if (!attacker.m_nFlying && attacker.m_dVY < play.Stage().m_nSteps8 * play.Stage().m_dStepGravity)
    dy = 0;
  victim.ApplyImpact(play, attacker.m_Def.m_cBodyImpact, attacker.m_dVX, dy);
}

void ImpactFromShot(cPlayState& play, cGameObj& victim, const cShotObj& shot) {
  // A swing (not a flying shot) pushes one unit along its facing: facing 1 gives +1, and any other
  // facing gives -1.
  if (shot.m_nIsShot == 0)
    victim.ApplyImpact(play, shot.m_Def.m_cImpact, shot.m_nFacing == 1 ? 1 : -1, 0);
  else
    victim.ApplyImpact(play, shot.m_Def.m_cImpact, shot.m_dVX, shot.m_dVY);
}

int32_t cDamageRules::DamageOf(int32_t nPower, const cGameObj& victim) {
  // Zero power passes as zero and does nothing; a negative power heals unchanged.
  if (nPower <= 0) return nPower;
  // Subtracted in 64 bits so an extreme defence cannot overflow. Power 100 against defence 30
  // gives 70; against defence 150, the clamp gives 0.
  const int64_t d = static_cast<int64_t>(nPower) - victim.m_Def.m_nDefence;
  return static_cast<int32_t>(std::clamp<int64_t>(d, 0, 999999));
}

int cDamageRules::TakeBodyHit(cPlayState& play, cGameObj& victim, const cGameObj& attacker) const {
  const int32_t d = DamageOf(attacker.m_Def.m_nBodyPower, victim);
  // Negated keeps the least int32 from overflowing when it is turned into a gain.
  const int bDied = victim.ChangeHP(Negated(d), 0, 1);
  if (attacker.m_Def.m_sBodyHitEffect != 0) {
    cEffectObj effect;
    // The effect sits between the victim's body box and the attacker's, scaled like the attacker.
    effect.InitScaled(play, attacker.m_Def.m_sBodyHitEffect, RectOf(victim.m_BodyBox),
                      RectOf(attacker.m_BodyBox), attacker.GetScale());
    AddEffect(play.Screen().m_EffectList, effect);
  }
  // Knock-back comes after the HP change and the effect.
  ImpactFromBody(play, victim, attacker);
  return bDied;
}

int cDamageRules::TakeShotHit(cPlayState& play, cGameObj& victim, const cShotObj& shot) const {
  const int32_t d = DamageOf(shot.m_Def.m_nPower, victim);
  const int bDied = victim.ChangeHP(Negated(d), 0, 1);
  if (shot.m_Def.m_sHitEffect != 0) {
    cEffectObj effect;
    // A shot hit places its effect at the victim's shot box, not its body box.
    effect.InitScaled(play, shot.m_Def.m_sHitEffect, RectOf(victim.m_ShotBox),
                      RectOf(shot.m_HitBox), shot.GetScale());
    AddEffect(play.Screen().m_EffectList, effect);
  }
  ImpactFromShot(play, victim, shot);
  return bDied;
}

void cDamageRules::FireDamageTriggers(cPlayState& play, cGameObj& victim,
                                      cGameObj& attacker) const {
  // The parent takes the partner role only when it exists and credit is set. Otherwise the
  // attacker is the partner but is not told it hit.
  const bool bParent = attacker.m_pParent && attacker.m_nParentCredit;
  cGameObj* pPartner = bParent ? attacker.m_pParent : &attacker;
  if (attacker.m_Def.m_nBodyPower != 0)
    FirePair(play, victim, TRIGGER_DAMAGED, pPartner, bParent, TRIGGER_DEALT_DAMAGE,
             attacker.m_cParentKey);
  // The victim's damage flows may have released the attacker's parent.
  const bool bParent2 = attacker.m_pParent && attacker.m_nParentCredit;
  cGameObj* pPartner2 = bParent2 ? attacker.m_pParent : &attacker;
  // Impact triggers fire independently of power, so an attack with no power can still knock back.
  if (attacker.m_Def.m_cBodyImpact != 0)
    FirePair(play, victim, TRIGGER_IMPACTED, pPartner2, bParent2, TRIGGER_DEALT_IMPACT,
             attacker.m_cParentKey);
}

void cDamageRules::FireShotDamageTriggers(cPlayState& play, cGameObj& victim,
                                          const cShotObj& shot) const {
  // Credit goes only to the shooter, and only when the credit flag is nonzero.
  if (shot.m_Def.m_nPower != 0)
    FirePair(play, victim, TRIGGER_DAMAGED, shot.m_pShooter, shot.m_nCredit != 0,
             TRIGGER_DEALT_DAMAGE, shot.m_cKey);
  if (shot.m_Def.m_cImpact != 0)
    FirePair(play, victim, TRIGGER_IMPACTED, shot.m_pShooter, shot.m_nCredit != 0,
             TRIGGER_DEALT_IMPACT, shot.m_cKey);
}

void cDamageRules::SetInvincible(cPlayState& play, cGameObj& chara) const {
  // A character with control 0 counts as player-operated.
  chara.m_nInvincible = StepsOf(play, chara.m_nControl == 0 ? play.Stage().m_nPlayerInvincible
                                                            : play.Stage().m_nOtherInvincible);
}

void cDamageRules::AddHitImmunity(cPlayState& play, cGameObj& chara, int32_t nAttackerId) const {
  SetInvincible(play, chara);
  // A repeat hit from the same id appends another entry; any matching entry gives immunity.
  chara.m_ImmunityList.push_back(
      IMMUNITY{nAttackerId, StepsOf(play, chara.m_nControl == 0 ? play.Stage().m_nPlayerImmunity
                                                                : play.Stage().m_nOtherImmunity)});
}

bool cDamageRules::IsDamaged(const cGameObj& chara) { return chara.m_nInvincible > 0; }

bool cDamageRules::IsImmuneTo(const cGameObj& chara, int32_t nAttackerId) {
  // While invincible, a character is immune to every attacker, listed or not.
  if (chara.m_nInvincible >= 1) return true;
  return std::any_of(chara.m_ImmunityList.begin(), chara.m_ImmunityList.end(),
                     [nAttackerId](const IMMUNITY& e) { return e.nId == nAttackerId; });
}
