// Error boxes once the game is closing. A fatal error posts the close, but
// the frame it happened in runs on to its end: the same fault met again in
// that frame (a crowd of copies each showing a picture whose file is
// missing) would open a box each time, thousands of them for a player to
// dismiss one by one before the close lands. So once a fatal close is
// posted, the rest of the frame shows no further error box; the boxes held
// back are counted, and the report log gets one line for them, in the form
// of its repeated warnings, when the next frame begins or the logs are
// flushed.
#pragma once

#include <string>

// A fatal close was posted: error boxes are held back until the frame ends.
void NoteFatalClosePosted();
// Whether an error box with this text is held back (it is then counted and
// not shown). The first one held back is the one the line names.
bool HoldBackErrorBox(const std::string& strText);
// A frame begins: what was held back in the last one is written, and boxes
// show again.
void BeginBoxFrame();
// The line for the boxes held back so far, when there were any; the count
// starts afresh. Boxes stay held back until the next frame.
void FlushHeldBackBoxes();
// Everything forgotten, unwritten (a new report log).
void ForgetHeldBackBoxes();
