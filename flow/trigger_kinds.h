// The events a flow can wait for: the trigger byte of a flow. The play
// engine fires a kind on the character it happened to, and every idle flow
// of that kind whose gates pass starts.
#pragma once

#include <cstdint>

enum eTriggerKind : uint8_t {
  TRIGGER_ALWAYS = 0,               // every update step
  TRIGGER_DAMAGED = 1,              // a hit with power
  TRIGGER_IMPACTED = 2,             // a hit with impact
  TRIGGER_DEATH = 3,                // the character dies
  TRIGGER_CHARA_CONTACT = 4,        // touching a character of another hit group
  TRIGGER_BLOCK_CHARA_CONTACT = 5,  // touching a block-like character
  TRIGGER_RIDING_BLOCK_CHARA = 6,   // standing on a block-like character
  TRIGGER_SHOT_HIT = 7,             // hit by a shot
  TRIGGER_ITEM_CONTACT = 8,         // the player touches an item
  TRIGGER_BLOCK = 9,                // a block met on any side
  TRIGGER_BLOCK_SIDES = 10,         // a block at the left or right
  TRIGGER_BLOCK_LEFT = 11,
  TRIGGER_BLOCK_RIGHT = 12,
  TRIGGER_BLOCK_ABOVE_BELOW = 13,  // a block above or below
  TRIGGER_BLOCK_ABOVE = 14,
  TRIGGER_BLOCK_BELOW = 15,
  TRIGGER_RIDDEN_BY_PLAYER = 16,  // a block-like character the player stands on
  TRIGGER_RIDDEN = 17,            // a block-like character anyone stands on
  TRIGGER_DEALT_DAMAGE = 18,      // an attack credited to this one did damage
  TRIGGER_DEALT_IMPACT = 19,      // an attack credited to this one gave impact
  TRIGGER_ATTACK_LANDED = 20,     // a shot or a summoned attacker of this one hit
  TRIGGER_STAGE_START = 21,       // once, before the stage starts
  TRIGGER_NONE = 22,              // only the flow-operation command starts it
};

constexpr int kTriggerKindCount = 23;
