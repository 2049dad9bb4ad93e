// The trace of keys sent to OutputDebugStringA: the key, then a line feed.
#include "platform/debug_trace.h"

#include <windows.h>

namespace hshtab::platform {

DebugTrace::DebugTrace() : sink_(0) {}

DebugTrace::~DebugTrace() = default;

void DebugTrace::key(std::string_view key) {
    pending_.assign(key);  // keys in the source are not NUL-terminated
    OutputDebugStringA(pending_.c_str());
    OutputDebugStringA("\n");
}

void DebugTrace::flush() {}

}  // namespace hshtab::platform
