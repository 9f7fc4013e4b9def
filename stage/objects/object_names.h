// How the report log and the boxes name a character or an item of the
// stage: by its definition's name (CP932, as the stage holds it).
#pragma once

#include <string>

inline std::string CharaName(const std::string& strName) {
  return strName.empty() ? std::string("a character without a name")
                         : "the character \"" + strName + "\"";
}

inline std::string ItemName(const std::string& strName) {
  return strName.empty() ? std::string("an item without a name") : "the item \"" + strName + "\"";
}
