// The message command: its text goes on the screen and stays until its
// display mode ends it; a message that asks the flow to wait for it stops
// the play until its wait ends.
#include "stage/commands/command_bodies.h"
#include "stage/objects/flow_state.h"
#include "stage/objects/message_texts.h"
#include "stage/objects/play_state.h"

int CmdMessage(const CMDCONTEXT& ctx) {
  // A message opens plainly (no sound, no grow-in) after a waiting one of
  // the same flow run, or after the first of the same item's list.
  cPlayState& play = ctx.m_Play;
  const int32_t bShown = ctx.m_pRun ? ctx.m_pRun->m_cMessageShown : play.Work().m_bItemMessage;
  RunMessage(play, ctx.m_Chara, ctx.m_Cmd, bShown);
  if (!ctx.m_pRun) play.Work().m_bItemMessage = 1;
  return 0;
}
