// Texts shown over the play, and the waits on them.
#pragma once

#include <cstdint>

class cFlowCmd;
class cGameObj;
class cPlayState;
class cTextObj;

// The message command ("メッセージ") up to its wait: the text it shows,
// added to the list or put in place of the text with its ID, or null when
// it shows none (an erase, a close under way). bWait comes back 1 when the
// command waits on its text: the wait record is then set (a text shown
// until the stage ends leaves it as it was), the caller runs the wait and
// then removes the text.
cTextObj* ShowMessage(cPlayState& play, cGameObj& chara, const cFlowCmd& cmd, int32_t bMessageShown,
                      int& bWait);
// The whole command: the text, and when it asks for it the wait on it,
// after which the text goes.
void RunMessage(cPlayState& play, cGameObj& chara, const cFlowCmd& cmd, int32_t bMessageShown);
// The text taken out of the list, its surface with it.
void RemoveText(cPlayState& play, const cTextObj* pText);
// The extra-life icon rising over the player for 30 frames (of a wait).
cTextObj& ShowLifeNotice(cPlayState& play);
// The game wait: the play stands for nFrames frames.
void GameWait(cPlayState& play, int32_t nFrames);
