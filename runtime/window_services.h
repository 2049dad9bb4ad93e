// Which window operations dialog translation uses: a table the host installed, else the
// platform's own (platform/window_services.h).
#pragma once

#include "hshtab.h"

namespace hshtab::runtime {

// Installs a copy of `services`. Null, or a table with a null member, installs none, so the
// platform's own operations apply again.
void installWindowServices(const WindowServices* services);

// The installed table, else the platform's own; null when there is neither.
const WindowServices* currentWindowServices();

}  // namespace hshtab::runtime
