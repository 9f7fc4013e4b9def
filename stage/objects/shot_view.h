// What the start of an update step sees of a shot: that it is active and
// whether it is on screen. A step's start only notes its camera; each shot
// is tested against it when it is next looked at (its step, the drawing,
// a command that picks shots), so the test is made once per shot and step
// in a walk that reads the shot anyway. Until its step moves it, a shot
// stands where the step's start saw it.
#pragma once

#include "stage/objects/play_state.h"
#include "stage/objects/shot_obj.h"

// The shot's m_nActive and m_nOnScreen as the latest step's start saw them.
inline void UpdateShotView(cPlayState& play, cShotObj& shot) {
  const cPlayObjects::SHOTVIEW& view = play.Objects().m_ShotView;
  if (shot.m_nViewStep == view.nStep) return;
  shot.m_nViewStep = view.nStep;
  shot.m_nActive = 1;
  shot.m_nOnScreen = shot.IsOnScreenAt(view.dCamX, view.dCamY);
}

// Every shot's, when a step ends before the shots' turn.
inline void UpdateShotViews(cPlayState& play) {
  for (cShotObj& shot : play.Objects().m_ShotList) UpdateShotView(play, shot);
}
