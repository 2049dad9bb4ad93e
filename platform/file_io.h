// Whole-file reads of text sources, and files written through a temporary file that takes
// the file's place only when complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/status.h"

namespace hshtab::platform {

// The bytes of a whole file, read with one read into a buffer of exactly its size
// (platform/file_read.cpp).
class FileContents {
public:
    explicit FileContents(const char* path);

    std::span<char> bytes() const { return {data_.get(), size_}; }
    // Fails when the file cannot be opened, is not a regular file, cannot be held in memory,
    // or yields fewer or more bytes than its size: it changed while it was read.
    const Status& status() const { return status_; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    Status status_ = Status::ok();
};

// True when anything (a file, a directory, ...) stands at `path`.
bool pathExists(const char* path);

using ConstBytes = std::span<const std::uint8_t>;

// What stands where a file is to be written, once symbolic links are followed.
enum class OutputPlace {
    nothing,   // no file yet: the path, or the end of a dangling link, names none
    file,      // a regular file that may be replaced
    readOnly,  // a regular file whose mode bits (its attribute on Windows) forbid writing it
    stream,    // a FIFO or a character device (on Windows CON, NUL, COM1, nul.txt, a pipe)
    other,     // a directory, a block device, a socket
};
OutputPlace outputPlace(const char* path);

// Why whatever stands at `path` may not be replaced ("cannot replace ro.hsh: it is
// read-only", "...: it is not a regular file"); ok where nothing or a writable file stands.
// Mode bits decide, for root too: a file its owner made read-only stays as it is.
Status replacementRefusal(const char* path);

// Writes all of `bytes` into the FIFO or character device at `path`, which must exist, as a
// stream (a SARIF log into `>(jq .)` or /dev/stderr). Fails for any other kind of file.
Status writeStream(const char* path, ConstBytes bytes);

// A new file beside `path` that becomes `path` on commit, and is removed when this object
// ends uncommitted. Until then, whatever stands at `path` is untouched. What
// replacementRefusal() refuses (a device, a FIFO, a folder, a read-only file, or a symbolic
// link to one) is never replaced: status() fails at once. A symbolic link stays, dangling
// or not: the file it leads to is replaced, or created. A replaced file keeps its
// permission bits (and, where the system lets the caller, its owner and group); a new one
// gets those of the umask.
class ReplacementFile {
public:
    enum class Mode {
        replace,     // whatever file stands at the path is replaced
        createOnly,  // the commit fails when anything stands at the path
    };

    explicit ReplacementFile(const char* path);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Whether the temporary file could be created.
    const Status& status() const { return status_; }
    // Writes all of the pieces in order, in as few system calls as the platform allows.
    Status write(std::span<const ConstBytes> pieces);
    // Flushes the file to disk, closes it and moves it to the path.
    Status commit(Mode mode);

private:
    void discard();

    std::string path_;
    std::string temporary_;
    std::intptr_t handle_;  // a descriptor or a HANDLE; closed once committed or discarded
    Status status_ = Status::ok();
};

}  // namespace hshtab::platform
