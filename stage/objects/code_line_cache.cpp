/*
 * One compiled line is shared per text and operator order, with a separate map for each order;
 * Keep replaces any line already kept for the same text and order.
 */
#include "stage/objects/code_line_cache.h"

std::shared_ptr<const cCodeLine> cCodeLineCache::Find(std::string_view text,
                                                      bool bKeepRight) const {
  const auto& lines = m_Lines[bKeepRight ? 1 : 0];
  // The lookup builds a std::string key from the view.
  const auto it = lines.find(std::string(text));
  return it == lines.end() ? nullptr : it->second;
}

void cCodeLineCache::Keep(std::string_view text, bool bKeepRight,
                          std::shared_ptr<const cCodeLine> pLine) {
  m_Lines[bKeepRight ? 1 : 0][std::string(text)] = std::move(pLine);
}
