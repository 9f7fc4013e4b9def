// Unrolling the loop commands of a command list: a loop repeats the block of
// commands after it n times and goes; nested loops multiply.
//
// A list whose loops nest (the block of each loop inside the block of every
// loop around it, as blocks written one inside another are) always ends,
// however deep and however long: it is unrolled from its nesting in one walk,
// its size known before any of it is made, at the cost of what it unrolls
// to. Only a loop whose block reaches past the end of the block around it
// can make loops without end (the copies of its block take in the next copy
// of itself, again and again): a list with such a loop is unrolled one loop
// at a time, within the steps it is given, and the parts of it that nest
// (a loop whose block holds only loops nesting within it) are unrolled as
// such, whole and without steps: only the crossing loops' own work takes
// steps.
#pragma once

#include <cstdint>

#include "flow/flow.h"
#include "stage/objects/cmd_order.h"

// The list unrolls whole, or not at all: when it would come to more than
// nMostAdded commands beyond its own (kUnrollTooLarge: its commands, and
// those its crossing loops put back, would be in the list at least once,
// more than it may hold), or its crossing loops take more than nSteps steps
// (kUnrollTooLong: a step for each such loop and for each loop among the
// copies it puts back), the list stays as it was and the result says which.
// Otherwise the result is the number of commands added (0 when the loops
// only went), and nSteps loses the steps that crossing loops took (nested
// ones take none). UnrollLoops unrolls an order of commands (each entry one
// of a list's), ExpandLoopCmds a list itself.
constexpr int64_t kUnrollTooLong = -1;
constexpr int64_t kUnrollTooLarge = -2;
int64_t UnrollLoops(CMDORDER& vecOrder, int64_t& nSteps, int64_t nMostAdded);
int64_t ExpandLoopCmds(CMD_VECTOR& vecCmds, int64_t& nSteps, int64_t nMostAdded);
