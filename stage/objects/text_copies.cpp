// Texts hidden for all their lives by a later copy of themselves.
#include "stage/objects/text_copies.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "stage/objects/text_obj.h"

void FoldHiddenCopies(std::list<cTextObj>& texts) {
  std::vector<uint64_t> vKeys;
  for (cTextObj& text : texts) {
    if (!text.m_bSettled) continue;
    text.m_bSettled = 0;
    if (text.Foldable()) vKeys.push_back(text.DrawKey());
  }
  if (vKeys.empty()) return;
  std::sort(vKeys.begin(), vKeys.end());
  // The last text of each of those keys met so far, in drawing order.
  std::map<uint64_t, std::list<cTextObj>::iterator> last;
  for (auto it = texts.begin(); it != texts.end(); ++it) {
    if (!it->Foldable()) continue;
    const uint64_t nKey = it->DrawKey();
    if (!std::binary_search(vKeys.begin(), vKeys.end(), nKey)) continue;
    auto [at, bNew] = last.try_emplace(nKey, it);
    if (bNew) continue;
    if (at->second->DrawsAlike(*it)) texts.erase(at->second);
    at->second = it;
  }
}
