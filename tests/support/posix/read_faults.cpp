// Injected read faults on POSIX: replacements of read, fstat and mmap in
// platform/posix/file_calls.h. A file that shrinks or grows is changed for real, between
// being measured and read.
#include "support/read_faults.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/posix/file_calls.h"

namespace hshtab::testing {

namespace {

bool installed = false;
ReadFault active{};
int reads = 0;
const platform::FileCalls& system() { return platform::systemFileCalls(); }

// The file open at `fd` changed for real, through a second descriptor
// of its own (Linux's /proc/self/fd), as another program would change it.
void changeFileOf(int fd, ReadFault fault) {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const int writer = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (writer < 0) throw std::runtime_error("cannot reopen " + path + " for writing");
    struct stat info {};
    system().fstat(writer, &info);
    const bool done = fault == ReadFault::grows ? ::write(writer, "$$IDS_LATE=late\n", 16) == 16
                                                : ::ftruncate(writer, info.st_size / 2) == 0;
    ::close(writer);
    if (!done) throw std::runtime_error("cannot change " + path);
}

// Whether this read asks for the whole of a file that was measured: the moment after the
// measure, when the change of a program that is still writing the file makes the measure
// wrong (each whole read meets a change, as long as that program writes). A glance at a
// file's start asks for more than it holds.
bool readsAllMeasured(int fd, size_t size) {
    struct stat info {};
    return system().fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 && size == size_t(info.st_size);
}

ssize_t faultyRead(int fd, void* into, size_t size) {
    ++reads;
    if ((active == ReadFault::shrinks || active == ReadFault::grows) && readsAllMeasured(fd, size)) changeFileOf(fd, active);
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
    return system().fstat(fd, info);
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
