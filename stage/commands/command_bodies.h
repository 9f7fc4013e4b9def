// The set-up and the body of every command kind, as the list of kinds names
// them (flow/command_kinds.def): declared from that list, so a new row needs
// only its body defined. Bodies take the context they act in
// (command_context.h in stage/objects) and give what stage/commands/command_table.h says.
#pragma once

#include "stage/objects/command_context.h"

struct CMDPREP;
class cCmdState;
class cPlayState;

#define COMMAND_KIND(n, e, name, params, setup, body, cue, ...)       \
  void setup(const CMDPREP& prep, cCmdState& inst, cPlayState& play); \
  int body(const CMDCONTEXT& ctx);
#define ITEM_COMMAND_KIND(n, e, name, params, body) int body(const CMDCONTEXT& ctx);
#include "flow/command_kinds.def"
