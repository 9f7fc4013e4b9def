// Texts that pile up copy upon copy: a flow that shows the same label at
// every step until the stage ends leaves a new text over the last one at
// every step, each drawn exactly over the one before, a new surface and a
// new share of the texts' room each time; within minutes the room was full
// of copies no one could see, and a message shown later was not shown.
// Drawing a text's writing (or its frame, or its icon) sets the pixels it
// covers whatever lay under them, so of two texts that draw the same
// picture at the same place in every frame, the later one hides the
// earlier for as long as the earlier lives (when it lives no longer than
// the later): the earlier can go, and the screen stays exactly as it was.
// A text a flow waits on, or one with an ID (found by later messages, its
// place in the drawing order kept), is never taken.
#pragma once

#include <list>

class cTextObj;

// Every text that a later text of the list hides for all its life is taken
// out of the list. Two texts can only come to draw alike when one of them
// has just settled (m_bSettled: it is new, its grow-in ended, its writing
// changed), so only those are looked at, and the flags are cleared.
void FoldHiddenCopies(std::list<cTextObj>& texts);
