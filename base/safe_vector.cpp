// The bad-index report of the checked accessors.
#include "base/safe_vector.h"

#include <string>

#include "base/logs.h"
#include "base/text_helpers.h"

void ReportBadIndex(char chKind, int nIndex, int nCount, int nElemSize) {
  static const char kList[] = "err L[%d] ( %d , %d )";
  static const char kVector[] = "err V[%d] ( %d , %d )";
  const char* szFormat = chKind == 'L' ? kList : kVector;
  std::string strMes;
  FormatString(strMes, szFormat, nIndex, nCount, nElemSize);
  DebugLog(strMes.c_str());
  // A loop over damaged data can miss a list on every turn before the close
  // lands: a few lines, then a count.
  ReportRepeatF(szFormat, nIndex, nCount, nElemSize);
  // The game ends on it: whoever started it hears why, once.
  FailedClose("the game read past the end of a list (" + strMes + ")", "");
}
