// The texts the play puts on screen: the message command's writing (shown,
// replaced in place by its ID, or erased), the picture of a picked item
// rising over the player, and the extra-life notice.
#include "stage/objects/message_texts.h"

#include <algorithm>
#include <iterator>

#include "base/logs.h"
#include "base/window_requests.h"
#include "flow/flow_cmd.h"
#include "scenes/message_surfaces.h"
#include "sound/system_sounds.h"
#include "stage/objects/play_state.h"
#include "stage/objects/text_obj.h"
#include "stage/objects/text_room.h"

namespace {

// The message command's values.
enum : int {
  MSG_POSITION = 0,
  MSG_COLUMN = 1,
  MSG_ROW = 2,
  MSG_OFFSET_X = 3,
  MSG_OFFSET_Y = 4,
  MSG_KEEP_ON_SCREEN = 5,
  MSG_DISPLAY = 6,
  MSG_TIME = 7,  // tenths of a second
  MSG_WAIT = 8,
  MSG_EXPAND = 9,
  MSG_FIXED = 10,
  MSG_REFRESH = 11,
  MSG_ID_MODE = 12,
  MSG_ID = 13,
  MSG_FRAMED = 14,
  MSG_ERASE = 15,
  MSG_REFRESH_INTERVAL = 16,
  MSG_ONE_FRAME = 17,
};

constexpr int32_t kRisingFrames = 30;

int32_t Wrap32(int64_t n) { return static_cast<int32_t>(static_cast<uint32_t>(n)); }

// The frames a timed message lasts.
int32_t TextFrames(const cFlowCmd& cmd) {
  return cmd.m_vecParams.At(MSG_ONE_FRAME) ? 1 : Wrap32(int64_t{cmd.m_vecParams.At(MSG_TIME)} * 6);
}

// A message past the room for texts shows nothing and does not wait.
cTextObj* NotShown() {
  ReportRepeatF(
      "message not shown: the texts on the screen would pass %zu texts, %lld pixels or %lld "
      "bytes of writing",
      cTextRoom::kMostTexts, static_cast<long long>(cTextRoom::kMostPixels),
      static_cast<long long>(cTextRoom::kMostBytes));
  return nullptr;
}

}  // namespace

cTextObj* ShowMessage(cPlayState& play, cGameObj& chara, const cFlowCmd& cmd, int32_t bMessageShown,
                      int& bWait) {
  bWait = 0;
  if (play.Wait().m_bCloseRequest.load()) return nullptr;
  auto P = [&cmd](int n) { return cmd.m_vecParams.At(n); };

  // The text this one takes the place of, by its ID. One that has ended
  // while a wait showed the screen is as good as gone.
  auto itPlace = play.Screen().m_TextList.end();
  if (P(MSG_ID_MODE)) {
    itPlace = std::find_if(play.Screen().m_TextList.begin(), play.Screen().m_TextList.end(),
                           [&](const cTextObj& text) {
                             return !text.m_bEnded && text.m_nCmdValue1 != 0 &&
                                    text.m_nCmdValue2 == P(MSG_ID);
                           });
  }
  if (P(MSG_ERASE)) {
    if (itPlace != play.Screen().m_TextList.end()) play.Screen().m_TextList.erase(itPlace);
    return nullptr;
  }
  // A message that the flow waits on always waits, and is shown whatever
  // the room (only one wait runs at a time, and its text goes with it): the
  // flow never runs past a sign because the screen was full. Only writing
  // that could not fit even the empty room is too much to show; its flow
  // waits all the same.
  const int32_t bWaits = P(MSG_WAIT) != 0;
  auto SetWait = [&] {
    if (!bWaits) return;
    bWait = 1;
    if (P(MSG_DISPLAY) == TEXTSHOW_UNTIL_KEY) {
      SetWaitData(play.Wait().m_Wait, WAIT_MESSAGE, 1, 0, bMessageShown);
      if (!bMessageShown) PlaySE(SE_MESSAGE_WAIT);
    } else if (P(MSG_DISPLAY) == TEXTSHOW_TIMED) {
      SetWaitData(play.Wait().m_Wait, WAIT_MESSAGE, 0, TextFrames(cmd), bMessageShown);
    }
  };

  // The text with the ID goes whether the new one takes its place or its
  // position: what it holds is free for the new one. Writing that cannot
  // fit even before it is measured (kept as given, and as shown: once more
  // unless escapes are expanded) is turned away before any work on it.
  const cTextRoom& room = play.Screen().m_TextRoom;
  const bool bReplaces = itPlace != play.Screen().m_TextList.end();
  const int64_t nFreedPixels = bReplaces ? itPlace->RoomPixels() : 0;
  const int64_t nFreedBytes = bReplaces ? itPlace->RoomBytes() : 0;
  const int64_t nGiven = static_cast<int64_t>(cmd.m_strText.size());
  const int64_t nLeastBytes = P(MSG_EXPAND) ? nGiven : 2 * nGiven;
  if (nLeastBytes > cTextRoom::kMostBytes ||
      (!bWaits && ((!bReplaces && play.Screen().m_TextList.size() >= cTextRoom::kMostTexts) ||
                   !room.Fits(0, nLeastBytes, nFreedPixels, nFreedBytes)))) {
    SetWait();
    return NotShown();
  }
  std::string strText = cmd.m_strText;
  if (P(MSG_EXPAND)) ExpandTextVars(&play, strText);
  int32_t w = 0, h = 0;
  MeasureText(strText, &w, &h);
  if (!bWaits && !room.Fits(cTextObj::SurfacePixels(w, h),
                            static_cast<int64_t>(strText.size() + cmd.m_strText.size()),
                            nFreedPixels, nFreedBytes))
    return NotShown();
  bool bInPlace = false;
  if (bReplaces) {
    if (w == itPlace->m_nWidth && h == itPlace->m_nHeight)
      bInPlace = true;
    else
      itPlace = play.Screen().m_TextList.erase(itPlace);
  }

  const int32_t nFrames = TextFrames(cmd);
  const int32_t nMode = P(MSG_POSITION);
  int32_t nOwner = 0;
  if (nMode >= TEXTPOS_ABOVE_SELF && nMode <= TEXTPOS_CENTRE_SELF)
    nOwner = chara.m_nId;
  else if (nMode >= TEXTPOS_ABOVE_PLAYER && nMode <= TEXTPOS_CENTRE_PLAYER)
    nOwner = play.Objects().Player().m_nId;

  cTextObj& text = bInPlace ? *itPlace : *play.Screen().m_TextList.emplace(itPlace);
  text.Setup(play, TEXTKIND_TEXT, cmd.m_strText.c_str(), 0, 0, 0, nMode, P(MSG_COLUMN), P(MSG_ROW),
             P(MSG_OFFSET_X), P(MSG_OFFSET_Y), P(MSG_KEEP_ON_SCREEN), P(MSG_FIXED), P(MSG_DISPLAY),
             nFrames, P(MSG_WAIT), nOwner, bMessageShown, P(MSG_EXPAND), P(MSG_REFRESH),
             P(MSG_REFRESH_INTERVAL), P(MSG_FRAMED), P(MSG_ID_MODE), P(MSG_ID), bInPlace ? 1 : 0);
  text.m_bWaitedOn = bWaits;
  SetWait();
  return &text;
}

void RunMessage(cPlayState& play, cGameObj& chara, const cFlowCmd& cmd, int32_t bMessageShown) {
  int bWait = 0;
  const cTextObj* pText = ShowMessage(play, chara, cmd, bMessageShown, bWait);
  if (!bWait) return;
  play.RunWait(1);
  RemoveText(play, pText);
}

void RemoveText(cPlayState& play, const cTextObj* pText) {
  auto it = std::find_if(play.Screen().m_TextList.begin(), play.Screen().m_TextList.end(),
                         [pText](const cTextObj& text) { return &text == pText; });
  if (it != play.Screen().m_TextList.end()) play.Screen().m_TextList.erase(it);
}

cTextObj& ShowLifeNotice(cPlayState& play) {
  cTextObj& text = play.Screen().m_TextList.emplace_back();
  // Counted while the screen is still: the notice rises during its wait.
  text.Setup(play, TEXTKIND_LIFE, nullptr, 0, 0, 0, TEXTPOS_ABOVE_PLAYER, 0, 0, 0, 0, 0, 1,
             TEXTSHOW_TIMED, kRisingFrames, 1, play.Objects().Player().m_nId, 1, 0, 0, 0, 0, 0, 0,
             0);
  return text;
}

void cPlayerObj::ShowPickupText(cPlayState& play, int32_t nSheet, int32_t nGraphic,
                                int32_t nVariant) {
  cTextObj& text = play.Screen().m_TextList.emplace_back();
  text.Setup(play, TEXTKIND_GRAPHIC, nullptr, nSheet, nGraphic, nVariant, TEXTPOS_ABOVE_PLAYER, 0,
             0, 0, 0, 0, 1, TEXTSHOW_TIMED, kRisingFrames, 0, m_nId, 1, 0, 0, 0, 0, 0, 0, 0);
}

void GameWait(cPlayState& play, int32_t nFrames) {
  // A bare timer of the wait's length stands in the texts meanwhile.
  cTextObj& timer = play.Screen().m_TextList.emplace_back();
  timer.Setup(play, TEXTKIND_TIMER, nullptr, 0, 0, 0, TEXTPOS_SCREEN_CENTRE, 0, 0, 0, 0, 0, 0,
              TEXTSHOW_TIMED, nFrames, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0);
  play.Wait().m_Wait = WAITDATA{WAIT_GAME, 0, 0, nFrames, 0};
  play.RunWait(0);
  RemoveText(play, &timer);
}
