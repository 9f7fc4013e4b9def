// The message surfaces of a run go with the run.
#pragma once

class cPlayState;

// The message texts' surfaces released (the texts stay, to be written again).
void ReleaseMessageSurfaces(cPlayState& play);
