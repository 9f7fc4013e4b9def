// The back end every fuzz target runs on: the null one, whose boxes are
// answered at once, with the boxes kept quiet. The null back end writes a
// line to standard error for every box it answers; an input that shows a
// box (an error in a code line, a file that does not load) does so on every
// one of the millions of runs, which would bury the target's own report.
// The answers stay the null back end's defaults.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend/backend.h"
#include "platform/null/null_backend.h"
#include "platform/ui/box_service.h"
#include "platform/ui/message_box.h"

namespace fuzz {

class cQuietBoxes : public plat::cBoxService {
 public:
  void Open() override {}
  void Close() override {}
  int Ask(const std::string&, const std::string&, uint32_t type) override {
    return plat::DefaultBoxAnswer(type);
  }
};

inline void InstallFuzzBackend() {
  plat::null::InstallNullBackend();
  static auto* pBoxes = new cQuietBoxes;  // never destroyed, as the back end's services
  plat::PLATFORMBACKEND backend = plat::GetBackend();
  backend.pBoxes = pBoxes;
  plat::InstallBackend(backend);
}

}  // namespace fuzz
