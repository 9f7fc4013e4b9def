// The music request of the window thread.
#include "app/music_request.h"

#include "base/logs.h"
#include "database/database.h"
#include "files/system_data.h"
#include "sound/bgm.h"

// The scene tracks take their music number from the scene table: 0 there gives STOP without
// touching the track, any other number sets track k to that music's file with the track's loop
// flag. For example, with k 2 and the table holding 5 at 2, the order is PLAY on track 2 with
// MusicFile(5) and the loop flag at 2. A k below 0 or above the stage track leaves the order at
// NOTHING.
MUSICORDER DecideMusic(int k, int m, const MUSICTABLES& tables, int bStageLoop) {
  MUSICORDER order;
  if (k >= 0 && k < kStageMusicTrack) {
    const int32_t s = tables.pSceneBgm->At(k);
    if (s == 0) {
      order.eAction = MUSICORDER::STOP;
      return order;
    }
    order.bSetTrack = true;
    order.nTrack = k;
    order.strFile = tables.MusicFile(s);
    order.eAction = MUSICORDER::PLAY;
    order.bLoop = tables.pSceneBgmLoop->At(k);
    return order;
  }
  if (k == kStageMusicTrack) {
    order.bSetTrack = true;
    order.nTrack = kStageMusicTrack;
    order.strFile = tables.MusicFile(m);
    // Music 0 still sets the stage track, with MusicFile(0) as its file, before the stop.
    order.eAction = m == 0 ? MUSICORDER::STOP : MUSICORDER::PLAY;
    order.bLoop = bStageLoop;
  }
  return order;
}

// A negative number or one past the list's end gives an empty name and a report line each time it
// is asked.
std::string DatabaseMusicFile(int m) {
  if (m >= 0 && static_cast<size_t>(m) < Database.m_vecBgm.size())
    return Database.m_vecBgm[static_cast<size_t>(m)].m_strFile;
  ReportRepeatF("music %d is not in the database's list of %zu; no music plays", m,
                Database.m_vecBgm.size());
  return std::string();
}

namespace {

// The system data's scene music and the database's music list.
const MUSICTABLES* ProgramMusicTables() {
  // Built once, on the first call; it holds pointers into g_SystemData, so later requests read the
  // scene tables as they stand then.
  static const MUSICTABLES tables{&g_SystemData.m_vSceneBgm, &g_SystemData.m_vSceneBgmLoop,
                                  DatabaseMusicFile};
  return &tables;
}

}  // namespace

void ServeMusicRequest(int k, int m, int bLoop, int64_t nCount, bool bPlay) {
  const MUSICTABLES* pTables = ProgramMusicTables();
  // A count of zero or less decides nothing and plays nothing.
  if (!pTables || nCount <= 0) return;
  MUSICORDER order;
  // The inputs are the same each time, so every pass gives the same order; the passes are there so
  // that each request makes its own report.
  for (int64_t i = 0; i < nCount; ++i) order = DecideMusic(k, m, *pTables, bLoop);
  if (!bPlay) return;
  // The track gets its file before Stop or Play acts on it.
  if (order.bSetTrack) g_Bgm.SetTrack(order.nTrack, order.strFile.c_str());
  if (order.eAction == MUSICORDER::STOP) g_Bgm.Stop();
  if (order.eAction == MUSICORDER::PLAY) g_Bgm.Play(0, order.nTrack, order.bLoop, 0, 1);
}
