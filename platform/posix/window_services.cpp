// POSIX has no windows of its own: dialog translation works only through an installed table.
#include "platform/window_services.h"

namespace hshtab::platform {

const WindowServices* platformWindowServices() { return nullptr; }

int processCodePage() { return 0; }

bool setUnicodeWindowText(void*, const char*, int) { return false; }

bool setOwnTextAgain(void*) { return false; }

}  // namespace hshtab::platform
