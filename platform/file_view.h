// Read-only access to a whole file through a memory mapping, for string tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/status.h"

namespace hshtab::platform {

// Whom a file is shared with while it is open: readers only (a table that is mapped), or
// anyone, deleting and replacing it included (a file that is only looked into, which another
// build may be replacing at that very moment). Only Windows tells the two apart.
enum class Sharing { readers, anyone };

// A file opened for reading only, existing regular files only, with a random-access hint.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const char* path, Sharing sharing = Sharing::readers);
    ~ReadOnlyFile();
    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool isOpen() const { return status_.isOk(); }
    const Status& status() const { return status_; }
    std::intptr_t handle() const { return handle_; }

private:
    std::intptr_t handle_;  // a descriptor or a HANDLE, whichever the platform gives
    Status status_;
};

// A read-only view of the whole of an open file, valid while this object lives. Empty when
// the file is empty or could not be mapped (see status()).
class ReadOnlyMapping {
public:
    explicit ReadOnlyMapping(const ReadOnlyFile& file);
    ~ReadOnlyMapping();
    ReadOnlyMapping(const ReadOnlyMapping&) = delete;
    ReadOnlyMapping& operator=(const ReadOnlyMapping&) = delete;

    std::span<const std::uint8_t> bytes() const { return {view_, size_}; }
    const Status& status() const { return status_; }

private:
    [[maybe_unused]] std::intptr_t mapping_ = 0;  // the mapping object, where the platform has one
    const std::uint8_t* view_ = nullptr;
    std::size_t size_ = 0;
    Status status_ = Status::ok();
};

// Up to `limit` bytes from the start of `file`, read rather than mapped: nothing of the file
// stays in use once `file` is closed.
Status readStart(const ReadOnlyFile& file, std::size_t limit, std::string& out);

}  // namespace hshtab::platform
