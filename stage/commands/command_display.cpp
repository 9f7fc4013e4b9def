// The commands that change what the screen shows: a character's graphic,
// its basic animations and a one-off animation, effects (which may stop the
// play while they run), character and screen effects, pictures (which may
// stop the play while shown), the screen colour and the stage's
// backgrounds; and where such a thing is shown.
#include "stage/commands/command_display.h"

#include <algorithm>
#include <climits>

#include "base/logs.h"
#include "database/database.h"
#include "database/post_load_tables.h"
#include "draw/draw_context.h"
#include "draw/surfaces.h"
#include "files/stage_data.h"
#include "files/system_ini.h"
#include "stage/commands/command_bodies.h"
#include "stage/commands/conditions.h"
#include "stage/objects/command_param.h"
#include "stage/objects/flow_state.h"
#include "stage/objects/game_obj.h"
#include "stage/objects/picture_list.h"
#include "stage/objects/picture_loads.h"
#include "stage/objects/picture_room.h"
#include "stage/objects/play_state.h"
#include "stage/objects/stage_surfaces.h"

namespace {

// A database entry named by a command that is not there is reported in
// words and the command shows nothing.
bool CheckEntry(const char* szCommand, int32_t nIndex, size_t nCount) {
  if (nIndex >= 0 && static_cast<size_t>(nIndex) < nCount) return true;
  ReportRepeatF("%s: entry %d is not in the database's list of %zu; nothing is shown", szCommand,
                nIndex, nCount);
  return false;
}

// A picture past the screen's room shows nothing; the report log says so
// (repeats counted).
void PictureNotShown(int32_t nPicture) {
  ReportRepeatF(
      "picture %d not shown: the pictures on the screen would pass %zu records (%zu bytes of "
      "memory)",
      nPicture, cPictureRoom::kMostPictures, cPictureRoom::kMostRecordBytes);
}

int32_t Clamp32(int64_t n) {
  return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

// A use of a picture load held for a while: the load of the picture an ID
// replaces stays while the new picture is loaded (most often from the same
// file), instead of going with the old picture and being read again.
class cHeldLoad {
 public:
  cHeldLoad(cPictureLoads& loads, DDSURFACEDATA* pSurface) : m_Loads(loads), m_pSurface(pSurface) {
    if (m_pSurface) m_Loads.Use(m_pSurface);
  }
  ~cHeldLoad() { Drop(); }
  cHeldLoad(const cHeldLoad&) = delete;
  cHeldLoad& operator=(const cHeldLoad&) = delete;
  void Drop() {
    if (m_pSurface) m_Loads.Unuse(m_pSurface);
    m_pSurface = nullptr;
  }

 private:
  cPictureLoads& m_Loads;
  DDSURFACEDATA* m_pSurface;
};

// Display modes shared by messages and pictures.
enum : int32_t { SHOW_UNTIL_KEY = 0, SHOW_TIMED = 2 };

}  // namespace

void ShowPosition(double& x, double& y, int32_t w, int32_t h, const cGameObj& chara,
                  const cPlayState& play, int32_t nKind, int32_t nColumn, int32_t nRow,
                  int32_t nOffX, int32_t nOffY) {
  const double dCamX = play.Screen().m_ScrollX.m_dPos;
  const double dCamY = play.Screen().m_ScrollY.m_dPos;
  auto OnChara = [&](const cGameObj& c) {
    x = nOffX + c.m_nScrLeft + (c.m_nDrawW >> 1) + dCamX - (w >> 1);
    y = nOffY + c.m_nScrTop + (c.m_nDrawH >> 1) + dCamY - (h >> 1);
  };
  switch (nKind) {
    case SHOWPOS_CHARA:
      OnChara(chara);
      return;
    case SHOWPOS_PLAYER:
      OnChara(play.Objects().Player());
      return;
    case SHOWPOS_SCREEN_CELL:
      x = dCamX + static_cast<double>(nColumn) * 32 + nOffX;
      y = dCamY + static_cast<double>(nRow) * 32 + nOffY;
      return;
    case SHOWPOS_STAGE_CELL:
      x = play.Screen().m_ScrollX.m_nBase + static_cast<double>(nColumn) * 32 + nOffX;
      y = play.Screen().m_ScrollY.m_nBase + static_cast<double>(nRow) * 32 + nOffY;
      return;
    default:
      // The centre of the view; kinds the editor does not offer show there.
      x = nOffX + dCamX + 320 - (w >> 1);
      y = nOffY + dCamY + 240 - (h >> 1);
      return;
  }
}

int CmdGraphic(const CMDCONTEXT& ctx) {
  const cFlowCmd& cmd = ctx.m_Cmd;
  cGameObj& chara = ctx.m_Chara;
  const int8_t cKind = static_cast<int8_t>(CmdParam(cmd, 0));
  const int16_t sGraphic = static_cast<int16_t>(CmdParam(cmd, 1));
  chara.m_Def.m_cGraphicKind = static_cast<uint8_t>(cKind);
  chara.m_Def.m_sGraphic = sGraphic;
  chara.m_nKindValue = sGraphic;
  chara.m_Def.m_sGraphicCell = static_cast<int16_t>(CmdParam(cmd, 2));
  return 0;
}

int CmdAnimSet(const CMDCONTEXT& ctx) {
  const int16_t s = static_cast<int16_t>(CmdParam(ctx.m_Cmd, 0));
  if (!CheckEntry("基本アニメセットの変更", s, Database.m_vecAnimeSet.size())) return 0;
  ctx.m_Chara.SetAnimSet(s, 0);
  return 0;
}

int CmdAnim(const CMDCONTEXT& ctx) {
  const int32_t nAnime = CmdParam(ctx.m_Cmd, 0);
  if (!CheckEntry("アニメの実行", nAnime, g_AnimeFrameTable.size())) return 0;
  cGameObj& chara = ctx.m_Chara;
  chara.m_AnimList.PushCommand(ctx.m_pRun ? ctx.m_pRun->m_nSerial : -1, nAnime,
                               g_AnimeFrameTable[static_cast<size_t>(nAnime)]);
  return 0;
}

int CmdEffect(const CMDCONTEXT& ctx) {
  cPlayState& play = ctx.m_Play;
  if (play.Wait().m_bCloseRequest.load()) return 0;
  const cFlowCmd& cmd = ctx.m_Cmd;
  const int32_t nEffect = static_cast<int16_t>(CmdParam(cmd, 0));
  if (nEffect == 0) {
    play.Screen().m_EffectList.clear();
    return 0;
  }
  if (!CheckEntry("エフェクトの実行", nEffect, Database.m_vecEffect.size())) return 0;
  const cEdEffect& entry = Database.m_vecEffect[static_cast<size_t>(nEffect)];
  const int32_t w = PercentOf(entry.m_nCellW, CmdParam(cmd, 6));
  const int32_t h = PercentOf(entry.m_nCellH, CmdParam(cmd, 6));
  double x = 0, y = 0;
  ShowPosition(x, y, w, h, ctx.m_Chara, play, CmdParam(cmd, 1), CmdParam(cmd, 2), CmdParam(cmd, 3),
               CmdParam(cmd, 4), CmdParam(cmd, 5));
  const int32_t bWait = CmdParam(cmd, 7);
  cEffectObj effect;
  effect.Init(nEffect, x, y, w, h, bWait);
  // One left out past the bound is waited for all the same: the flow goes
  // on as it would had the effect been shown.
  AddEffect(play.Screen().m_EffectList, effect);
  if (!bWait) return 0;
  int64_t nFrames = 0;
  for (const cEdEffectFrame& f : entry.m_vecFrame) nFrames += static_cast<int64_t>(f.m_nTime) * 6;
  SetWaitData(play.Wait().m_Wait, WAIT_EFFECT, 0, Clamp32(nFrames), 0);
  // The effect ends by itself when its animation does.
  play.RunWait(0);
  return 0;
}

int CmdCharaEffect(const CMDCONTEXT& ctx) {
  const cFlowCmd& cmd = ctx.m_Cmd;
  if (!CheckEntry("キャラエフェクトの実行", CmdParam(cmd, 0), Database.m_vecCharaEffect.size()))
    return 0;
  ctx.m_Chara.m_CharaEffect.Start(CmdParam(cmd, 0), CmdParam(cmd, 1), CmdParam(cmd, 2));
  return 0;
}

int CmdScrEffect(const CMDCONTEXT& ctx) {
  const cFlowCmd& cmd = ctx.m_Cmd;
  cPlayState& play = ctx.m_Play;
  if (!CheckEntry("画面エフェクトの実行", CmdParam(cmd, 0), Database.m_vecScrEffect.size()))
    return 0;
  play.Screen().m_ScrEffect.Start(CmdParam(cmd, 0), CmdParam(cmd, 1), CmdParam(cmd, 2));
  if (play.Screen().m_ScrEffect.m_nEffect == 0 && DDIsDirect3D() &&
      g_DD.lpDTCon->bVirtualBackBuffer)
    DDSetVirtualBackBuffer(0);
  return 0;
}

int CmdPicture(const CMDCONTEXT& ctx) {
  cPlayState& play = ctx.m_Play;
  if (play.Wait().m_bCloseRequest.load()) return 0;
  const cFlowCmd& cmd = ctx.m_Cmd;
  const int32_t nPicture = static_cast<int16_t>(CmdParam(cmd, 0));
  const int32_t bIdMode = CmdParam(cmd, 12), nId = CmdParam(cmd, 13);
  if (nPicture == 0 && bIdMode == 0) {
    ReleasePictures(play);
    return 0;
  }
  // Where the new picture goes: in the place of the one with its ID, or
  // last.
  cPictureList& pictures = play.Screen().m_PictureList;
  cPictureLoads& loads = play.Screen().m_PictureLoads;
  cPictureList::const_iterator itAt = pictures.end();
  const cPictureList::iterator itId = bIdMode ? pictures.FindId(nId) : pictures.end();
  cHeldLoad replaced(loads, itId != pictures.end() ? itId->Surface() : nullptr);
  if (itId != pictures.end()) itAt = pictures.Erase(itId);
  if (bIdMode && nPicture == 0) return 0;
  if (!CheckEntry("ピクチャーの表示", nPicture, Database.m_vecPicture.size())) return 0;
  const cEdPicture& entry = Database.m_vecPicture[static_cast<size_t>(nPicture)];
  const int32_t nPercent = CmdParam(cmd, 7);
  DDIMAGEDATA wanted;
  DDSetSurfaceName(wanted.szFileName, entry.m_strFile.c_str());
  wanted.bColorKey = 1;
  wanted.nMemory = wanted.nMemoryType =
      DDIsDirect3D() && nPercent != 100 && SYSTEMINI.nDDVideoStretch == 0;
  // Pictures of one file share its load. Without a drawing context (the
  // play run headless) there is nothing to load into: the picture keeps its
  // place in the list, unseen.
  DDSURFACEDATA* pSurface = nullptr;
  if (g_DD.lpImageTable) {
    pSurface = loads.Find(wanted.szFileName, wanted.nMemory);
    if (!pSurface) {
      DDSURFACEDATA& made = loads.Add(wanted);
      if (DDCreateSurfaceFromFile(&made, wanted.szFileName, 1, g_DD.nBpp, wanted.nMemory,
                                  wanted.nMemoryType, nullptr, 0, 0, 0, 0) != 0) {
        ErrorBoxF("%s 読み込み失敗！", entry.m_strFile.c_str());
        DebugLogF("%s 読み込み失敗！", entry.m_strFile.c_str());
        FailedClose("cannot load a picture the stage shows");
        loads.DropIfUnused(&made);
        return 0;
      }
      loads.Loaded(&made);
      pSurface = &made;
    }
  }
  const int32_t w = PercentOf(pSurface ? pSurface->nWidth : 0, nPercent);
  const int32_t h = PercentOf(pSurface ? pSurface->nHeight : 0, nPercent);
  double x = 0, y = 0;
  ShowPosition(x, y, w, h, ctx.m_Chara, play, CmdParam(cmd, 1), CmdParam(cmd, 2), CmdParam(cmd, 3),
               CmdParam(cmd, 4), CmdParam(cmd, 5));
  const int32_t nDisplay = CmdParam(cmd, 8);
  const int32_t nFrames =
      CmdParam(cmd, 14) ? 1 : Clamp32(static_cast<int64_t>(CmdParam(cmd, 9)) * 6);
  const int32_t bWait = CmdParam(cmd, 10);
  cPictureList::LIST one(1);
  cPictureObj& picture = one.front();
  picture.Setup(play, nPicture, x, y, w, h, CmdParam(cmd, 11), CmdParam(cmd, 6), nPercent, nDisplay,
                nFrames, bWait, bIdMode, nId);
  picture.UseLoad(loads, pSurface);
  // A picture that a flow waits on is shown whatever the room: the flow
  // waits as it would anyway, and the player sees what it waits on. Only
  // one wait runs at a time, and its picture goes with it.
  if (!bWait && !pictures.Fits(picture, itAt)) {
    // A load made for it alone goes again.
    one.clear();
    if (pSurface) loads.DropIfUnused(pSurface);
    PictureNotShown(nPicture);
    return 0;
  }
  const cPictureList::iterator itShown = pictures.Show(std::move(one), itAt);
  replaced.Drop();
  if (!bWait) return 0;
  pictures.Watch(itShown);
  if (nDisplay == SHOW_UNTIL_KEY)
    SetWaitData(play.Wait().m_Wait, WAIT_PICTURE, 1, 0, 0);
  else if (nDisplay == SHOW_TIMED)
    SetWaitData(play.Wait().m_Wait, WAIT_PICTURE, 0, nFrames, 0);
  play.RunWait(0);
  // The picture goes with its wait, unless it ended by itself meanwhile.
  pictures.EraseWatched();
  return 0;
}

int CmdScreenColor(const CMDCONTEXT& ctx) {
  int32_t anValues[8];
  for (int i = 0; i < 8; ++i) anValues[i] = CmdParam(ctx.m_Cmd, i);
  ctx.m_Play.Screen().m_ScreenColor.SetFromCommand(anValues, !DDIsDirect3D() && g_DD.nBpp == 8);
  return 0;
}

int CmdBackground(const CMDCONTEXT& ctx) {
  const cFlowCmd& cmd = ctx.m_Cmd;
  const uint32_t nIndex = static_cast<uint32_t>(CmdParam(cmd, 0)) - 1u;
  if (nIndex >= ctx.m_Play.Stage().m_vecBgs.size()) return 0;
  int32_t& bShown = ctx.m_Play.Stage().m_vecBgs[nIndex].m_bShown;
  switch (CmdParam(cmd, 1)) {
    case 0:
      bShown = 1;
      break;
    case 1:
      bShown = 0;
      break;
    case 2:
      bShown = bShown ? 0 : 1;
      break;
    default:
      break;
  }
  return 0;
}
