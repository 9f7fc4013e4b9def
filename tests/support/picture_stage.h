// A project whose picture 1 is a given bitmap file, and a stage whose player
// shows that picture at every step: the way into the picture command's
// loading for the tests that run the program on a damaged or huge bitmap.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "database/database.h"
#include "files/stage_data.h"
#include "flow/command_catalogue.h"
#include "flow/trigger_kinds.h"
#include "records/record.h"

// Writes the project's picture list with picture 1 taken from strFile
// ("bmp\\NAME.bmp"), in the current folder's project.
inline void WritePictureOneAs(const std::string& strFile) {
  cDatabase db;
  db.SetDefault();
  db.m_vecPicture.resize(2);
  db.m_vecPicture.At(1).m_strFile = strFile;
  std::unique_ptr<cDataWriter> w = DataFileOpenWrite();
  WriteRecordVector(db.m_vecPicture, *w);
  ASSERT_TRUE(DataFileCommit(GetDatabaseFilePath(DBFILE_PICTURE), *w));
}

// Gives the stage's player a flow that shows picture 1 at its own size at
// every step.
inline void ShowPictureOneEveryStep(cStageData& stage) {
  cFlow flow;
  flow.m_cTrigger = TRIGGER_ALWAYS;
  cFlowCmd picture;
  picture.m_cKind = CMD_PICTURE;
  picture.m_vecParams.assign(15, 0);
  picture.m_vecParams[0] = 1;
  picture.m_vecParams[7] = 100;  // per cent of its size
  flow.m_vecCmds.push_back(picture);
  stage.m_vecCharas.At(stage.FindPlayer()).m_vecFlows.push_back(flow);
}
