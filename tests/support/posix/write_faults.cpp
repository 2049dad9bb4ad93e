// Injected write faults on POSIX: replacements of the calls in platform/posix/file_calls.h.
#include "support/write_faults.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "platform/posix/file_calls.h"

namespace hshtab::testing {

namespace {

WriteFaults* active = nullptr;
int folderDescriptor = -1;  // opened to flush a rename; its close is no step of writing
const platform::FileCalls& system() { return platform::systemFileCalls(); }

int errnoOf(WriteError error) {
    switch (error) {
    case WriteError::noSpace: return ENOSPC;
    case WriteError::ioError: return EIO;
    case WriteError::accessDenied: return EACCES;
    }
    return EIO;
}

// The temporary is created; opening its folder belongs to flushing the rename.
int faultyOpen(const char* path, int flags, mode_t mode) {
    const WriteStep step = (flags & O_CREAT) ? WriteStep::create : WriteStep::flush;
    if (active->failsNow(step)) return -1;
    const int fd = system().open(path, flags, mode);
    // If the open failed this stores -1, which already means that no folder is open.
    if (step == WriteStep::flush) folderDescriptor = fd;
    return fd;
}

ssize_t faultyWritev(int fd, const iovec* chunks, int count) {
    if (active->failsNow(WriteStep::write)) return -1;
    if (active->largestWrite() == 0) return system().writev(fd, chunks, count);
    // Builds a shortened copy and leaves the caller's array alone. With a limit of 5, chunks of 3
    // and 4 bytes become 3 and 2, and the caller sees a short write that it has to continue. A
    // limit of 0 means none.
    std::vector<iovec> limited;
    std::size_t room = active->largestWrite();
    for (int i = 0; i < count && room > 0; ++i) {
        const std::size_t take = std::min(room, chunks[i].iov_len);
        limited.push_back({chunks[i].iov_base, take});
        room -= take;
    }
    return system().writev(fd, limited.data(), int(limited.size()));
}

int faultyFsync(int fd) { return active->failsNow(WriteStep::flush) ? -1 : system().fsync(fd); }

// A failed close still releases the descriptor, as close(2) does on Linux.
int faultyClose(int fd) {
    // The number is forgotten as it is compared, because the system may give it to the next file
    // opened, whose close is a step again.
    if (fd == std::exchange(folderDescriptor, -1)) return system().close(fd);
    const bool fails = active->failsNow(WriteStep::close);
    // The real close below may change errno, so the injected value is kept and put back after it.
    const int injected = errno;
    const int result = system().close(fd);
    if (!fails) return result;
    errno = injected;
    return -1;
}

int faultyRename(const char* from, const char* to) {
    if (active->failsNow(WriteStep::rename)) return -1;
    const int result = system().rename(from, to);
    // Only a rename that took place is noted.
    if (result == 0) active->noteRename();
    return result;
}

// A link counts as the rename step, since it too gives the file its final name; unlike rename, it
// fails if that name exists.
int faultyLink(const char* from, const char* to) {
    if (active->failsNow(WriteStep::rename)) return -1;
    const int result = system().link(from, to);
    if (result == 0) active->noteRename();
    return result;
}

}  // namespace

void installFaultyCalls(WriteFaults* faults) {
    active = faults;
    auto& calls = platform::fileCalls();
    calls.open = faultyOpen;
    calls.writev = faultyWritev;
    calls.fsync = faultyFsync;
    calls.close = faultyClose;
    calls.rename = faultyRename;
    calls.link = faultyLink;
}

void restoreSystemCalls() {
    platform::fileCalls() = platform::systemFileCalls();
    active = nullptr;
}

void setSystemError(WriteError error) { errno = errnoOf(error); }

}  // namespace hshtab::testing
