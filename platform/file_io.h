// Whole-file reads of text sources, and tables written through a temporary file that takes
// the table's place only when complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/status.h"

namespace hshtab::platform {

// The bytes of a whole file, read with one read into a buffer of exactly its size.
class FileContents {
public:
    explicit FileContents(const char* path);

    std::span<char> bytes() const { return {data_.get(), size_}; }
    // Fails when the file cannot be opened, is not a regular file, cannot be held in memory
    // or yields fewer bytes than its size.
    const Status& status() const { return status_; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    Status status_ = Status::ok();
};

// True when anything (a file, a directory, ...) stands at `path`.
bool pathExists(const char* path);

using ConstBytes = std::span<const std::uint8_t>;

// A new file beside `path` that becomes `path` on commit, and is removed when this object
// ends uncommitted. Until then, whatever stands at `path` is untouched. A `path` that holds
// no regular file (a device, a FIFO, a folder, or a symbolic link to one) is never replaced:
// status() fails at once. A symbolic link stays: the file it leads to is replaced.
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
