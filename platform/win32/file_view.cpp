// Read-only file mappings with CreateFileA, CreateFileMappingA and MapViewOfFile.
#include "platform/file_view.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

namespace hshtab::platform {

namespace {
// A failed CreateFileA returns this value, not null, so 0 cannot stand for a closed file.
const std::intptr_t kClosed = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
HANDLE asHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }
}  // namespace

ReadOnlyFile::ReadOnlyFile(const char* path, Sharing sharing) : handle_(kClosed), status_(Status::ok()) {
    // With `anyone`, other programs may write, rename or delete the file while it is open here.
    // Otherwise they may only read it, and opening fails if one already has it open for writing.
    const DWORD share = sharing == Sharing::anyone ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                                                   : FILE_SHARE_READ;
    HANDLE file = CreateFileA(path, GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        status_ = lastSystemError(std::string("cannot open ") + path);
        return;
    }
    // A pipe or a device (CON, NUL, COM1) opens too, and reading it would wait or never end.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        status_ = Status::failure(std::string("cannot open ") + path + ": not a regular file");
        // `handle_` is not set yet, so the destructor would not close this one.
        CloseHandle(file);
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

ReadOnlyFile::~ReadOnlyFile() {
    if (handle_ != kClosed) CloseHandle(asHandle(handle_));
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : handle_(std::exchange(other.handle_, kClosed)), status_(std::move(other.status_)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    // Without this test, a move onto itself would close the handle and then keep its stale value.
    if (this != &other) {
        if (handle_ != kClosed) CloseHandle(asHandle(handle_));
        handle_ = std::exchange(other.handle_, kClosed);
        status_ = std::move(other.status_);
    }
    return *this;
}

ReadOnlyMapping::ReadOnlyMapping(const ReadOnlyFile& file) {
    if (!file.isOpen()) {
        status_ = file.status();
        return;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(asHandle(file.handle()), &size)) {
        status_ = lastSystemError("cannot measure the file");
        return;
    }
    // Windows refuses to map an empty file, so that case gets a message of its own.
    if (size.QuadPart == 0) {
        status_ = Status::failure("the file is empty");
        return;
    }
    // Can hold only where size_t has 32 bits; there the view's size would be cut.
    if (std::uint64_t(size.QuadPart) > SIZE_MAX) {
        status_ = Status::failure("the file is too large to map");
        return;
    }
    // The size is passed as two 32-bit halves: 5 GiB is 1 in the high half and 0x40000000 in the
    // low. The mapping keeps the file's data reachable by itself, so the ReadOnlyFile may be
    // closed before the view is released.
    HANDLE mapping = CreateFileMappingA(asHandle(file.handle()), nullptr, PAGE_READONLY,
                                        DWORD(std::uint64_t(size.QuadPart) >> 32),
                                        DWORD(size.QuadPart), nullptr);
    if (!mapping) {
        status_ = lastSystemError("cannot map the file");
        return;
    }
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, SIZE_T(size.QuadPart));
    if (!view) {
        status_ = lastSystemError("cannot map the file");
        CloseHandle(mapping);
        return;
    }
    // Stored only once both steps have succeeded; on the earlier returns the destructor has
    // nothing to release.
    mapping_ = reinterpret_cast<std::intptr_t>(mapping);
    view_ = static_cast<const std::uint8_t*>(view);
    size_ = std::size_t(size.QuadPart);
}

ReadOnlyMapping::~ReadOnlyMapping() {
    if (view_) UnmapViewOfFile(view_);
    if (mapping_) CloseHandle(asHandle(mapping_));
}

// Reads from the handle's current position without rewinding, so a second call continues where the
// first stopped. A file shorter than `limit` is no error: 100 bytes under a limit of 4096 give a
// string of 100. After a failure `out` still has `limit` characters, padded with NULs, and only
// the status counts.
Status readStart(const ReadOnlyFile& file, std::size_t limit, std::string& out) {
    out.assign(limit, '\0');
    std::size_t got = 0;
    while (got < limit) {
        const DWORD want = DWORD(std::min<std::size_t>(limit - got, 1u << 20));
        DWORD n = 0;
        if (!ReadFile(asHandle(file.handle()), out.data() + got, want, &n, nullptr)) return lastSystemError("cannot read");
        if (n == 0) break;
        got += n;
    }
    out.resize(got);
    return Status::ok();
}

}  // namespace hshtab::platform
