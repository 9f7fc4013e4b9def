/*
 * Compiles each text once per operator order, then hands every caller that shared compiled line.
 */
#include "stage/code_line_cache.h"

#include "stage/code_line.h"

std::shared_ptr<const cCodeLine> cCodeLineCache::Get(std::string_view text, bool bKeepRight) {
  // Indexing a new text inserts an empty pointer, which the next line fills in place.
  std::shared_ptr<const cCodeLine>& p = m_Lines[bKeepRight ? 1 : 0][std::string(text)];
  if (!p) p = std::make_shared<const cCodeLine>(text, bKeepRight);
  return p;
}
