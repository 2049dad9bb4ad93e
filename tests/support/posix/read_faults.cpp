// Injected read faults on POSIX: replacements of read, fstat and mmap in
// platform/posix/file_calls.h.
#include "support/read_faults.h"

#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <utility>

#include "platform/posix/file_calls.h"

namespace hshtab::testing {

namespace {

bool installed = false;
ReadFault active{};
int reads = 0;
const platform::FileCalls& system() { return platform::systemFileCalls(); }

ssize_t faultyRead(int fd, void* into, size_t size) {
    ++reads;
    if (active == ReadFault::interrupted && reads % 2 == 1) {
        errno = EINTR;
        return -1;
    }
    if (active == ReadFault::readFails) {
        errno = EIO;
        return -1;
    }
    return system().read(fd, into, active == ReadFault::shortReads ? std::min<size_t>(size, 7) : size);
}

int faultyFstat(int fd, struct stat* info) {
    if (active == ReadFault::measureFails) {
        errno = EIO;
        return -1;
    }
    const int result = system().fstat(fd, info);
    if (result != 0 || !S_ISREG(info->st_mode)) return result;
    if (active == ReadFault::shrinks) info->st_size += 100;
    if (active == ReadFault::grows) info->st_size = std::max<off_t>(info->st_size - 10, 0);
    return result;
}

void* faultyMmap(void* at, size_t size, int protection, int flags, int fd, off_t offset) {
    if (active != ReadFault::mappingFails) return system().mmap(at, size, protection, flags, fd, offset);
    errno = ENOMEM;
    return MAP_FAILED;
}

}  // namespace

bool happensHere(ReadFault) { return true; }

ReadFaults::ReadFaults(ReadFault fault) {
    if (std::exchange(installed, true)) throw std::logic_error("one ReadFaults at a time");
    active = fault;
    reads = 0;
    auto& calls = platform::fileCalls();
    calls.read = faultyRead;
    calls.fstat = faultyFstat;
    calls.mmap = faultyMmap;
}

ReadFaults::~ReadFaults() {
    platform::fileCalls() = platform::systemFileCalls();
    installed = false;
}

}  // namespace hshtab::testing
