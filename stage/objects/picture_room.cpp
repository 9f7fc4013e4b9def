/*
 * Keeps each look once, counting its records; its pixels join the room's total with its first
 * record and leave with its last.
 */
#include "stage/objects/picture_room.h"

cPictureRoom::LOOKS::iterator cPictureRoom::Take(const PICTURELOOK& look) {
  const auto [it, bNew] = m_Looks.try_emplace(look);
  if (bNew) m_nPixels += PixelsOf(look.nWidth, look.nHeight);
  ++it->second.nRecords;
  return it;
}

void cPictureRoom::Give(LOOKS::iterator it) {
  if (--it->second.nRecords > 0) return;
  m_nPixels -= PixelsOf(it->first.nWidth, it->first.nHeight);
  m_Looks.erase(it);
}
