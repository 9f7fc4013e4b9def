#include "stage/objects/picture_list.h"

#include <iterator>

namespace {

// Everything a picture is and will be: two records alike in all of it
// draw, count down and end as one.
bool AlikeInAll(const cPictureObj& a, const cPictureObj& b) {
  return a.Look() == b.Look() && a.Surface() == b.Surface() && a.m_nDispMode == b.m_nDispMode &&
         a.m_nFrames == b.m_nFrames && a.m_bCountWhenStill == b.m_bCountWhenStill &&
         a.m_bScreenRelative == b.m_bScreenRelative && a.m_nCmdValue1 == b.m_nCmdValue1 &&
         a.m_nCmdValue2 == b.m_nCmdValue2;
}

}  // namespace

cPictureList::iterator cPictureList::FindId(int32_t nId) {
  const auto it = m_Ids.find(nId);
  return it == m_Ids.end() ? m_List.end() : it->second;
}

bool cPictureList::Joins(const cPictureObj& record, const_iterator itBefore) const {
  // An ID's picture is taken away alone, and so is a waited one (the only
  // kind that counts its time while the screen is still).
  if (record.m_nCmdValue1 || record.m_bCountWhenStill || itBefore == m_List.begin()) return false;
  return AlikeInAll(*std::prev(itBefore), record);
}

bool cPictureList::Fits(const cPictureObj& record, const_iterator itBefore) const {
  return Joins(record, itBefore) || m_Room.Fits(m_List.size(), record.Look());
}

cPictureList::iterator cPictureList::Show(LIST&& one, const_iterator itBefore) {
  iterator it = one.begin();
  if (Joins(*it, itBefore)) {
    // The const place made a place to change: an empty erase.
    const iterator itJoined = std::prev(m_List.erase(itBefore, itBefore));
    itJoined->m_nCopies += it->m_nCopies;
    m_nCopies += it->m_nCopies;
    one.clear();
    return itJoined;
  }
  m_List.splice(itBefore, one, it);
  it->m_itLook = m_Room.Take(it->Look());
  if (it->m_nCmdValue1) m_Ids.try_emplace(it->m_nCmdValue2, it);
  m_nCopies += it->m_nCopies;
  return it;
}

cPictureList::iterator cPictureList::Erase(const_iterator it) {
  m_Room.Give(it->m_itLook);
  if (it->m_nCmdValue1) {
    const auto itId = m_Ids.find(it->m_nCmdValue2);
    if (itId != m_Ids.end() && itId->second == it) m_Ids.erase(itId);
  }
  if (m_bWatching && it == m_itWatched) m_bWatching = false;
  m_nCopies -= it->m_nCopies;
  return m_List.erase(it);
}

void cPictureList::Clear() {
  m_List.clear();
  m_Ids.clear();
  m_Room.Clear();
  m_bWatching = false;
  m_nCopies = 0;
}
