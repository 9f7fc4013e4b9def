// What the play cannot play as the database stores it, told in the report
// log once, as the database is loaded: an animation set that holds fewer
// than the four basic animations (standing, walking, flying, flying while
// moving), whose missing ones play as the last it holds; and a frame whose
// switch code names an animation that is not there (past its set, or, for
// a stand-alone animation or an effect, any but its own one sequence),
// which switches to the nearest one there. The play takes the same nearest
// animation wherever it meets such a number, and never ends on a checked
// access for one.
#pragma once

class cDatabase;

void ReportUnplayableAnimations(const cDatabase& db);
