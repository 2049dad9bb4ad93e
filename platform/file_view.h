// Read-only access to a whole file through a memory mapping, for string tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/status.h"

namespace hshtab::platform {

// A file opened for reading only, existing files only, shared for reading with others,
// with a random-access hint.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const char* path);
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

}  // namespace hshtab::platform
