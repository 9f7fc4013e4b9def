// An expected text in which one '*' stands for any text: a path, or a byte
// count the test does not fix.
#pragma once

#include <string>

inline bool MatchesStarPattern(const std::string& str, const std::string& strPattern) {
  const size_t nStar = strPattern.find('*');
  if (nStar == std::string::npos) return str == strPattern;
  const std::string strHead = strPattern.substr(0, nStar), strTail = strPattern.substr(nStar + 1);
  return str.size() >= strHead.size() + strTail.size() &&
         str.compare(0, strHead.size(), strHead) == 0 &&
         str.compare(str.size() - strTail.size(), strTail.size(), strTail) == 0;
}
