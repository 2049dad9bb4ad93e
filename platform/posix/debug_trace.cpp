// The trace of keys appended to the file that HSHTAB_DEBUG_LOG names.
#include "platform/debug_trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace hshtab::platform {

namespace {
constexpr std::intptr_t kClosed = -1;
// Whole lines are written together, so concurrent builds interleave lines, not bytes.
constexpr std::size_t kBatch = 64 * 1024;
}  // namespace

DebugTrace::DebugTrace() : sink_(kClosed) {
    const char* path = std::getenv("HSHTAB_DEBUG_LOG");
    if (!path || !*path) return;
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) sink_ = fd;
}

DebugTrace::~DebugTrace() {
    if (sink_ == kClosed) return;
    flush();
    ::close(int(sink_));
}

void DebugTrace::key(std::string_view key) {
    if (sink_ == kClosed) return;
    pending_.append(key);
    pending_.push_back('\n');
    if (pending_.size() >= kBatch) flush();
}

void DebugTrace::flush() {
    std::size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t written = ::write(int(sink_), pending_.data() + done, pending_.size() - done);
        if (written <= 0) break;
        done += std::size_t(written);
    }
    pending_.clear();
}

}  // namespace hshtab::platform
