// The run's frame limit (--frames N): the game loop closes the program once
// that many frames have run.
#pragma once

// -1: no limit (the start).
void SetFrameLimit(int nFrames);
int GetFrameLimit();
bool IsFrameLimitReached();
void CountFrameRun();
int GetFramesRun();
void ResetFramesRun();
