// The window operations of the platform itself, for dialog translation (runtime/dialog_text.cpp).
#pragma once

#include "hshtab.h"

namespace hshtab::platform {

// The platform's own five window operations (user32 on Windows); null where the platform
// has no windows of its own to offer.
const WindowServices* platformWindowServices();

}  // namespace hshtab::platform
