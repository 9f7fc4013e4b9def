#include "scenes/message_surfaces.h"

#include <iterator>

#include "base/global_order.h"
#include "draw/blit.h"
#include "draw/draw_context.h"
#include "draw/font_tables.h"
#include "draw/surfaces.h"

GLOBAL_OBJECT(GLOBAL_MESSAGES) DDSURFACELIST Off_Msg;
GLOBAL_OBJECT(GLOBAL_MESSAGES) DDIMAGELIST g_MsgImages;

bool MakeMessageSurface(int32_t n, int w, int h, DDSURFACEDATA*& pSurface, DDIMAGEDATA*& pImage) {
  if (!g_DD.lpDD && !g_DD.lpDevice) return true;
  if (n >= 0 && static_cast<size_t>(n) < Off_Msg.size()) {
    DDSURFACEDATA& sd = *std::next(Off_Msg.begin(), n);
    DDReleaseSurface(&sd);
    const bool bMade = DDCreateSurface(&sd, w, h, 1, 0, 0, 0, 0);
    pSurface = &sd;
    pImage =
        static_cast<size_t>(n) < g_MsgImages.size() ? &*std::next(g_MsgImages.begin(), n) : nullptr;
    return bMade;
  }
  const bool bMade = DDPushSurfaceList(Off_Msg, g_MsgImages, w, h, 1, 0, 0, 0);
  pSurface = &Off_Msg.back();
  pImage = &g_MsgImages.back();
  return bMade;
}

int32_t MessageSurfaceIndex(const DDSURFACEDATA* pSD) {
  int32_t n = 0;
  for (const DDSURFACEDATA& sd : Off_Msg) {
    if (&sd == pSD) return n;
    ++n;
  }
  return -1;
}

void EraseMessageSurface(DDSURFACEDATA* pSD) { DDEraseSurfaceList(Off_Msg, g_MsgImages, pSD); }

void WriteMessageSurface(DDSURFACEDATA* pSD, const std::string& strText, int bFramed) {
  if (bFramed) {
    g_Font[1].DrawTextBox(pSD, 1, 1, 0, 0, strText.c_str(), 0);
    return;
  }
  DDFillSurface(pSD, 0);
  g_Font[1].DrawText(pSD, 1, 1, strText.c_str());
}

void MeasureText(const std::string& strText, int32_t* pnWidth, int32_t* pnHeight) {
  int w = 0, h = 0;
  g_Font[1].MeasureText(strText.c_str(), &w, &h);
  if (pnWidth) *pnWidth = w + 2;
  if (pnHeight) *pnHeight = h + 2;
}
