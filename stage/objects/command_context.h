// What a command body acts in: the character that runs the command, the flow
// run and instance it belongs to, the command itself and the play state. The
// executor builds one for every command it runs and hands it to the kind's
// set-up and body (stage/commands/command_table.h); a body reaches everything it acts
// on through it, never through a global, and passes it on to
// whatever it calls that needs to know whom it acts for.
#pragma once

class cCmdState;
class cFlowCmd;

// The one object that runs a command, as a body that changes its command
// reaches it: the command is shared with every copy of its definition, so
// the change goes to this runner's own copy of it (a flow run's, an
// item's), made from the shared one the first time.
class cCmdOwner {
 public:
  virtual cFlowCmd& Own() = 0;

 protected:
  ~cCmdOwner() = default;
};

class cFlowState;
class cGameObj;
class cPlayState;

struct CMDCONTEXT {
  // The executing character: for a flow's command the current object (below),
  // which is not the flow's owner when one character's command starts
  // another's flow of the stage's start; the player for an item's command.
  cGameObj& m_Chara;
  // The flow run and the command's instance in it; both null for an item's
  // command, which runs at once and keeps no state.
  cFlowState* m_pRun;
  cCmdState* m_pInst;
  const cFlowCmd& m_Cmd;
  cPlayState& m_Play;
  // The current object: the character whose flow step (or whose event's
  // flow start) is under way while the command runs, m_Chara itself for a
  // flow's command; for an item's, the one whose flow handed over the item,
  // null for an item taken in the stage. The player's flow changes wait
  // while it is the player.
  const cGameObj* m_pCurrentObj;
  // Where a change the body makes to its command goes; null for a command
  // that no runner owns (a test's), which is then left as it is.
  cCmdOwner* m_pOwner = nullptr;
};
