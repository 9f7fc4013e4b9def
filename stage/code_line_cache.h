// The compiled code lines of a play, one per text (and operator order): the
// code commands of every character that carry the same line share it, so a
// crowd running the same few lines keeps only those few compiled, however
// many copies of the commands there are.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

class cCodeLine;

class cCodeLineCache {
 public:
  // The line compiled from text for the operator order, compiled now when
  // the play has none yet.
  std::shared_ptr<const cCodeLine> Get(std::string_view text, bool bKeepRight);
  size_t Size() const { return m_Lines[0].size() + m_Lines[1].size(); }

 private:
  std::unordered_map<std::string, std::shared_ptr<const cCodeLine>> m_Lines[2];
};
