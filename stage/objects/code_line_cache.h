// The compiled code lines of a play, one per text (and operator order): the
// code commands of every character that carry the same line share it, so a
// crowd running the same few lines keeps only those few compiled, however
// many copies of the commands there are. The lines are compiled by the code
// command (stage/commands/code_line.h), which keeps them here.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

class cCodeLine;

class cCodeLineCache {
 public:
  // The line kept for text and the operator order, or null.
  std::shared_ptr<const cCodeLine> Find(std::string_view text, bool bKeepRight) const;
  void Keep(std::string_view text, bool bKeepRight, std::shared_ptr<const cCodeLine> pLine);
  size_t Size() const { return m_Lines[0].size() + m_Lines[1].size(); }

 private:
  std::unordered_map<std::string, std::shared_ptr<const cCodeLine>> m_Lines[2];
};
