/*
 * Makes ALSA's library errors go to a handler that ignores them, keeping standard error quiet.
 */
#include "platform/desktop/alsa_errors.h"

#include <alsa/asoundlib.h>

namespace plat::desktop {

namespace {

void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaErrors() { snd_lib_error_set_handler(DropAlsaError); }

}  // namespace plat::desktop
