// The system sounds: sound numbers 0 to 16, whose files the project's system
// data names, each played on one kind of event. Sound.dat entry k (from 1)
// plays as number 16 + k, after them.
#pragma once

enum eSystemSound : int {
  SE_CURSOR = 0,           // a menu cursor moved
  SE_CONFIRM = 1,          // a menu choice confirmed; a replay saved
  SE_CANCEL = 2,           // a menu left without a choice
  SE_REFUSE = 3,           // nothing to save, a stage that cannot be chosen
  SE_MENU_OPEN = 4,        // the pause menu or the world-map menu opens
  SE_GAME_SAVED = 5,       // the story saved from the world-map menu
  SE_RANKING_SWITCH = 6,   // the ranking shown or switched to its next table
  SE_ATTACK_HIT = 7,       // an attack hit
  SE_PLAYER_DEFEATED = 8,  // the player defeated
  SE_CHARA_DEFEATED = 9,   // a character defeated
  SE_SPRING = 10,          // a spring block used
  SE_MESSAGE_WAIT = 11,    // a message that waits for a key is shown
  SE_MESSAGE_CLOSED = 12,  // a message that waited for a key is closed by it
  SE_TIME_LOW = 13,        // the time limit runs low
  SE_STAGE_END = 14,       // the stage ends
  SE_EXTRA_LIFE = 15,      // an extra life
  SE_RANKING_ENTRY = 16,   // a result entered a ranking
};
