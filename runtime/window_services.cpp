// The installed window-services table; see window_services.h.
#include "runtime/window_services.h"

#include <optional>

#include "platform/window_services.h"

namespace hshtab::runtime {

namespace {

// A plain variable, like the default set: hosts keep installing apart from translating
// (see hshtab.h).
std::optional<WindowServices> installed;

bool isComplete(const WindowServices& s) {
    return s.getClassName && s.getWindowTextLength && s.getWindowText && s.setWindowText &&
           s.enumChildWindows;
}

}  // namespace

void installWindowServices(const WindowServices* services) {
    if (services && isComplete(*services)) {
        installed = *services;
    } else {
        installed.reset();
    }
}

const WindowServices* currentWindowServices() {
    return installed ? &*installed : hshtab::platform::platformWindowServices();
}

}  // namespace hshtab::runtime
