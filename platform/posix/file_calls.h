// The system calls behind ReplacementFile, in one table that a test may change to make any
// of them fail (a file-system layer of its own, the way a database's VFS lets its tests
// inject every failure). Nothing but tests changes it, and never while files are written.
#pragma once

#include <sys/types.h>
#include <sys/uio.h>

namespace hshtab::platform {

struct FileCalls {
    int (*open)(const char* path, int flags, mode_t mode);  // the temporary, and its folder
    ssize_t (*writev)(int fd, const iovec* chunks, int count);
    int (*fsync)(int fd);                                    // the file, then its folder
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);         // Mode::replace
    int (*link)(const char* from, const char* to);           // Mode::createOnly
    int (*unlink)(const char* path);
};

// The table in use: the system's own calls unless a test has replaced some.
FileCalls& fileCalls();
// The system's own calls, for a replacement to pass on to.
const FileCalls& systemFileCalls();

}  // namespace hshtab::platform
