#include "stage/objects/picture_list.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "stage/objects/picture_room.h"

namespace {

// Orders far apart: a record shown last takes the next, one put in the
// place of another (by its ID) one halfway between its neighbours'.
constexpr uint64_t kOrderGap = uint64_t{1} << 32;

}  // namespace

cPictureList::iterator cPictureList::FindId(int32_t nId) {
  const auto it = m_Ids.find(nId);
  return it == m_Ids.end() ? m_List.end() : it->second;
}

bool cPictureList::Joins(const cPictureObj& record, const_iterator itBefore) const {
  // An ID's picture is taken away alone, and so is a waited one (the only
  // kind that counts its time while the screen is still).
  if (record.m_nCmdValue1 || record.m_bCountWhenStill || itBefore == m_List.begin()) return false;
  // Everything a picture is and will be: two records alike in all of it
  // draw, count down and end as one.
  const cPictureObj& before = *std::prev(itBefore);
  return before.Look() == record.Look() && before.Surface() == record.Surface() &&
         before.m_nDispMode == record.m_nDispMode && FramesLeft(before) == record.m_nFrames &&
         before.m_bCountWhenStill == record.m_bCountWhenStill &&
         before.m_bScreenRelative == record.m_bScreenRelative &&
         before.m_nCmdValue1 == record.m_nCmdValue1 && before.m_nCmdValue2 == record.m_nCmdValue2;
}

bool cPictureList::Fits(const cPictureObj& record, const_iterator itBefore) const {
  return Joins(record, itBefore) || m_List.size() < cPictureRoom::kMostPictures;
}

void cPictureList::Order(iterator it) {
  const uint64_t nBefore = it == m_List.begin() ? 0 : std::prev(it)->m_nOrder;
  const auto itAfter = std::next(it);
  if (itAfter == m_List.end()) {
    if (nBefore <= std::numeric_limits<uint64_t>::max() - kOrderGap) {
      it->m_nOrder = nBefore + kOrderGap;
      return;
    }
  } else if (itAfter->m_nOrder - nBefore >= 2) {
    it->m_nOrder = nBefore + (itAfter->m_nOrder - nBefore) / 2;
    return;
  }
  Renumber();
}

void cPictureList::Renumber() {
  // The order of every record stays as it was among the others: what is
  // kept by order stays in its order.
  uint64_t nOrder = 0;
  for (cPictureObj& record : m_List) record.m_nOrder = nOrder += kOrderGap;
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
  Order(it);
  // A record without pixels (a play without a drawing context) draws
  // nothing, and has no look to draw.
  if (it->Surface()) {
    it->m_itLook = m_Looks.Add(*it, it->Look());
    it->m_bLooked = true;
  }
  m_Clocks.Start(it);
  if (it->m_nCmdValue1) m_Ids.try_emplace(it->m_nCmdValue2, it);
  m_nCopies += it->m_nCopies;
  return it;
}

cPictureList::iterator cPictureList::Erase(const_iterator itConst) {
  const iterator it = m_List.erase(itConst, itConst);
  if (it->m_bLooked) m_Looks.Remove(it->m_itLook, *it);
  m_Clocks.Stop(it);
  if (it->m_nCmdValue1) {
    const auto itId = m_Ids.find(it->m_nCmdValue2);
    if (itId != m_Ids.end() && itId->second == it) m_Ids.erase(itId);
  }
  if (m_bWatching && it == m_itWatched) m_bWatching = false;
  m_nCopies -= it->m_nCopies;
  return m_List.erase(it);
}

void cPictureList::Clear() {
  m_Looks.Clear();
  m_Clocks.Clear();
  m_List.clear();
  m_Ids.clear();
  m_bWatching = false;
  m_nCopies = 0;
}

void cPictureList::CountFrame(int32_t nLayer, int bStill) {
  m_Clocks.Count(nLayer, bStill, m_vecRunOut);
  // Top first, as a walk down the drawing order meets them.
  std::sort(m_vecRunOut.begin(), m_vecRunOut.end(),
            [](const iterator& a, const iterator& b) { return a->m_nOrder > b->m_nOrder; });
  for (const iterator& it : m_vecRunOut) Erase(it);
  m_vecRunOut.clear();
}

const std::vector<cPictureObj*>& cPictureList::FindSeen(int32_t nLayer, int32_t nCamX,
                                                        int32_t nCamY, int32_t nW, int32_t nH) {
  m_Looks.FindSeen(nLayer, nCamX, nCamY, nW, nH, m_vecSeen);
  return m_vecSeen;
}
