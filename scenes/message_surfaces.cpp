#include "scenes/message_surfaces.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "base/global_order.h"
#include "base/text_helpers.h"
#include "draw/blit.h"
#include "draw/draw_context.h"
#include "draw/font_tables.h"
#include "draw/surfaces.h"

namespace {

// One line of writing: its bytes, up to its line feed.
struct LINE {
  const char* p = nullptr;
  size_t nBytes = 0;
};

// The bytes of a line's characters from column c0 up to c1 (each character,
// of one byte or two, a column, as the font lays them out).
void AppendColumns(std::string& strOut, const LINE& line, int64_t c0, int64_t c1) {
  int64_t c = 0;
  for (size_t i = 0; i < line.nBytes && c < c1; ++c) {
    const size_t n = i + 1 < line.nBytes && IsDBCSPair(line.p + i) ? 2 : 1;
    if (c >= c0) strOut.append(line.p + i, n);
    i += n;
  }
}

}  // namespace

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

void WriteMessagePart(DDSURFACEDATA* pSD, const std::string& strText, int bFramed, int32_t nWidth,
                      int32_t nHeight, int32_t nPartX, int32_t nPartY) {
  if (!pSD) return;
  Font& font = g_Font[1];
  // The work surface through which characters rendered on the spot pass
  // (in DirectDraw, and onto a texture that cannot be rendered to): one
  // piece of writing at a time must fit it, or it is cut there.
  const int nWorkWidth = font.m_WorkSD.nWidth > 0 ? font.m_WorkSD.nWidth : 640;
  const int nWorkHeight = font.m_WorkSD.nHeight > 0 ? font.m_WorkSD.nHeight : 480;
  const int nPitch = font.m_nPitch, nLine = font.m_nLineHeight;
  if ((nPartX == 0 && nPartY == 0 && nWidth - 2 <= nWorkWidth && nHeight - 2 <= nWorkHeight) ||
      nLine <= 0) {
    WriteMessageSurface(pSD, strText, bFramed);
    return;
  }
  DDFillSurface(pSD, 0);
  if (bFramed) font.DrawFrame(pSD, 1 - nPartX, 1 - nPartY, nWidth - 2, nHeight - 2);

  // The lines and columns whose cells reach the record, with one cell more
  // each way for ink that runs past its cell. Writing ends at a zero byte,
  // as drawing it does.
  const int64_t nRecordWidth = pSD->nWidth, nRecordHeight = pSD->nHeight;
  const int64_t k0 = std::max<int64_t>(0, (int64_t{nPartY} - 1) / nLine - 1);
  const int64_t k1 = (int64_t{nPartY} - 1 + nRecordHeight) / nLine + 2;
  const int64_t c0 = nPitch > 0 ? std::max<int64_t>(0, (int64_t{nPartX} - 1) / nPitch - 1) : 0;
  const int64_t c1 = nPitch > 0 ? (int64_t{nPartX} - 1 + nRecordWidth) / nPitch + 2 : INT64_MAX;
  // Pieces of as many lines and columns as the work surface takes.
  const int64_t nPieceLines = std::max(1, nWorkHeight / nLine);
  const int64_t nPieceColumns = nPitch > 0 ? std::max(1, nWorkWidth / nPitch) : INT64_MAX;

  std::vector<LINE> lines;
  const char* p = strText.c_str();
  for (int64_t k = 0; k < k1; ++k) {
    const size_t n = std::strcspn(p, "\n");
    if (k >= k0) lines.push_back({p, n});
    if (p[n] != '\n') break;
    p += n + 1;
  }
  std::string strPiece;
  for (size_t i = 0; i < lines.size(); i += static_cast<size_t>(nPieceLines)) {
    const size_t nEnd = std::min(lines.size(), i + static_cast<size_t>(nPieceLines));
    for (int64_t c = c0; c < c1; c += nPieceColumns) {
      const int64_t cEnd = nPieceColumns == INT64_MAX ? INT64_MAX : c + nPieceColumns;
      strPiece.clear();
      bool bAny = false;
      for (size_t j = i; j < nEnd; ++j) {
        if (j > i) strPiece += '\n';
        const size_t nBefore = strPiece.size();
        AppendColumns(strPiece, lines[j], c, std::min(cEnd, c1));
        bAny = bAny || strPiece.size() > nBefore;
      }
      // Past the longest line of the piece nothing is left to the right.
      if (!bAny) break;
      font.DrawText(pSD, static_cast<int>(1 + c * nPitch - nPartX),
                    static_cast<int>(1 + (k0 + static_cast<int64_t>(i)) * nLine - nPartY),
                    strPiece.c_str());
    }
  }
}

size_t LineCutByMeasure(const std::string& strText) {
  size_t nLongest = 0;
  const char* p = strText.c_str();
  for (;;) {
    const size_t n = std::strcspn(p, "\n");
    if (n > static_cast<size_t>(kMeasuredLineBytes)) {
      // Cut when a character starts past the measure: a pair whose trail
      // byte alone lies past it is measured whole.
      size_t i = 0;
      while (i < static_cast<size_t>(kMeasuredLineBytes)) i += IsDBCSPair(p + i) ? 2 : 1;
      if (i < n) nLongest = std::max(nLongest, n);
    }
    if (p[n] != '\n') break;
    p += n + 1;
  }
  return nLongest;
}
