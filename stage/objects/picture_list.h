// The pictures on the play screen, in their drawing order, with what is
// kept beside them so that nothing needs a walk: the looks that can be
// drawn, by the place they take (picture_looks.h), the clocks of the timed
// ones (picture_clocks.h), an index of the pictures shown with an ID, the
// copies they stand for, and the picture a flow waits on.
//
// A picture shown again the same in every way (same picture, place, size,
// layer, time left and way of counting it), right after itself, draws
// nothing the first did not: a flow that leaves a picture at a standing
// hero at every step for an hour is one record of 216,000 copies, not a
// list that reaches its bound. A picture with an ID, or one a flow waits
// on, keeps a record of its own, since it is taken away alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "stage/objects/picture_clocks.h"
#include "stage/objects/picture_looks.h"
#include "stage/objects/picture_obj.h"

class cPictureList {
 public:
  using LIST = std::list<cPictureObj>;
  using iterator = LIST::iterator;
  using const_iterator = LIST::const_iterator;

  cPictureList() = default;
  cPictureList(const cPictureList&) = delete;
  cPictureList& operator=(const cPictureList&) = delete;

  // The records in drawing order.
  size_t size() const { return m_List.size(); }
  bool empty() const { return m_List.empty(); }
  iterator begin() { return m_List.begin(); }
  iterator end() { return m_List.end(); }
  const_iterator begin() const { return m_List.begin(); }
  const_iterator end() const { return m_List.end(); }
  const cPictureObj& front() const { return m_List.front(); }
  const cPictureObj& back() const { return m_List.back(); }
  // Every copy shown and not yet gone, joined ones counted.
  int64_t Copies() const { return m_nCopies; }
  // The looks its records that can be drawn show.
  size_t Looks() const { return m_Looks.Size(); }
  // The frames a record's count says are left.
  int32_t FramesLeft(const cPictureObj& record) const { return m_Clocks.FramesLeft(record); }

  // The record shown with the ID, or the end.
  iterator FindId(int32_t nId);
  // Whether a record set up as given fits the room when shown before
  // itBefore (one that joins the record before it always fits).
  bool Fits(const cPictureObj& record, const_iterator itBefore) const;
  // Shows the one record of a list of one, set up, before itBefore (the
  // end: last). The record that holds it afterwards: its own, or the one
  // before it that it joined as a copy.
  iterator Show(LIST&& one, const_iterator itBefore);
  // A record goes, with every copy it stands for; the one after it.
  iterator Erase(const_iterator it);
  void Clear();

  // The picture a flow waits on, taken away after the wait unless it went
  // before (its time ran out, or every picture went).
  void Watch(iterator it) {
    m_itWatched = it;
    m_bWatching = true;
  }
  void EraseWatched() {
    if (m_bWatching) Erase(m_itWatched);
  }

  // A drawing pass of a layer. It counts a frame of the layer's timed
  // records (of those that count while still, also in a still frame), and
  // those whose time runs out go; then the top record of every look of the
  // layer that a target of w x h can show, the camera at (nCamX, nCamY),
  // top first, for the pass to judge, mark and blit.
  uint64_t NewDrawPass() { return ++m_nDrawPass; }
  uint64_t LastDrawPass() const { return m_nDrawPass; }
  void CountFrame(int32_t nLayer, int bStill);
  const std::vector<cPictureObj*>& FindSeen(int32_t nLayer, int32_t nCamX, int32_t nCamY,
                                            int32_t nW, int32_t nH);
  static void MarkDrawn(cPictureObj& record, uint64_t nPass) { record.m_nDrawPass = nPass; }
  // The records a pass draws, top first: kept from pass to pass so that a
  // pass asks for no memory.
  std::vector<cPictureObj*>& DrawnScratch() { return m_vecDrawn; }
  static bool IsDrawn(const cPictureObj& record, uint64_t nPass) {
    return record.m_nDrawPass == nPass;
  }

 private:
  // Whether the record, shown before itBefore, is a copy of the record
  // before it that nothing can ever tell apart from it.
  bool Joins(const cPictureObj& record, const_iterator itBefore) const;
  // Gives a record just put in the list an order between its neighbours'.
  void Order(iterator it);
  void Renumber();

  cPictureLooks m_Looks;
  cPictureClocks m_Clocks;
  // Pictures shown with an ID: one record for each ID, since showing one
  // takes the one with its ID away first. Only looked up, never walked.
  std::unordered_map<int32_t, iterator> m_Ids;
  LIST m_List;
  iterator m_itWatched;
  bool m_bWatching = false;
  int64_t m_nCopies = 0;
  uint64_t m_nDrawPass = 0;
  std::vector<cPictureObj*> m_vecSeen;
  std::vector<cPictureObj*> m_vecDrawn;
  std::vector<cPictureClocks::RECORD> m_vecRunOut;
};
