// The system calls behind ReadOnlyFile, ReadOnlyMapping, FileContents and ReplacementFile, in
// one table that a test may change to make any of them fail (a file-system layer of its own,
// the way a database's VFS lets its tests inject every failure). Nothing but tests changes
// it, and never while files are read or written.
#pragma once

#include <sys/stat.h>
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
    int (*fchmod)(int fd, mode_t mode);                      // the mode of the file replaced
    ssize_t (*read)(int fd, void* into, size_t size);
    int (*fstat)(int fd, struct stat* info);                 // of files read and mapped
    void* (*mmap)(void* at, size_t size, int protection, int flags, int fd, off_t offset);
};

// The table in use: the system's own calls unless a test has replaced some.
FileCalls& fileCalls();
// The system's own calls, for a replacement to pass on to.
const FileCalls& systemFileCalls();

}  // namespace hshtab::platform
