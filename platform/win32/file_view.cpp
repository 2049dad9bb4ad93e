// Read-only files and their mappings with CreateFileA, ReadFile, GetFileSizeEx,
// CreateFileMappingA and MapViewOfFile; all but the open go through file_calls.h.
#include "platform/file_view.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/file_read.h"
#include "platform/win32/file_calls.h"

namespace hshtab::platform {

namespace {
// Opens existing disk files for reading and hands their bytes out in two ways: as a view of the
// whole file (ReadOnlyMapping), or copied piece by piece (measureFile, readSome). ReadOnlyFile
// owns the handle and the others borrow it. Failures to open or map are kept in status_, while
// measureFile and readSome return theirs.
const std::intptr_t kClosed = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
HANDLE asHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }
}  // namespace

ReadOnlyFile::ReadOnlyFile(const char* path, Sharing sharing) : handle_(kClosed), status_(Status::ok()) {
    // Sharing::anyone lets others write, rename or delete the file while it is open; otherwise
    // only other readers are let in, and the open fails if a writer is already there.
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
        CloseHandle(file);
        return;
    }
    // Stored only after both checks, so a refused file leaves handle_ at kClosed and the
    // destructor with nothing to close.
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

ReadOnlyFile::~ReadOnlyFile() {
    if (handle_ != kClosed) CloseHandle(asHandle(handle_));
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : handle_(std::exchange(other.handle_, kClosed)), status_(std::move(other.status_)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    // Without this test a self-move would close the handle and then store its old value again.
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
    if (!fileCalls().getFileSizeEx(asHandle(file.handle()), &size)) {
        status_ = lastSystemError("cannot measure the file");
        return;
    }
    if (size.QuadPart == 0) {
        status_ = Status::failure("the file is empty");
        return;
    }
    // Matters where SIZE_T has 32 bits: there 5 GiB would be cut to a view of 1 GiB.
    if (std::uint64_t(size.QuadPart) > SIZE_MAX) {
        status_ = Status::failure("the file is too large to map");
        return;
    }
    // The size goes in as two halves: 5 GiB is 0x140000000, so 1 and 0x40000000.
    HANDLE mapping = fileCalls().createFileMapping(asHandle(file.handle()), nullptr, PAGE_READONLY,
                                        DWORD(std::uint64_t(size.QuadPart) >> 32),
                                        DWORD(size.QuadPart), nullptr);
    if (!mapping) {
        status_ = lastSystemError("cannot map the file");
        return;
    }
    const void* view = fileCalls().mapViewOfFile(mapping, FILE_MAP_READ, 0, 0, SIZE_T(size.QuadPart));
    if (!view) {
        status_ = lastSystemError("cannot map the file");
        // After lastSystemError, since closing may change the error code it reads.
        CloseHandle(mapping);
        return;
    }
    mapping_ = reinterpret_cast<std::intptr_t>(mapping);
    view_ = static_cast<const std::uint8_t*>(view);
    size_ = std::size_t(size.QuadPart);
}

// Releases the view and the mapping object only; the file's own handle stays with ReadOnlyFile.
ReadOnlyMapping::~ReadOnlyMapping() {
    if (view_) UnmapViewOfFile(view_);
    if (mapping_) CloseHandle(asHandle(mapping_));
}

Status measureFile(const ReadOnlyFile& file, std::uint64_t& size) {
    LARGE_INTEGER measured{};
    if (!fileCalls().getFileSizeEx(asHandle(file.handle()), &measured)) return lastSystemError("");
    size = std::uint64_t(measured.QuadPart);
    return Status::ok();
}

Status readSome(const ReadOnlyFile& file, char* into, std::size_t size, std::size_t& got) {
    // One ReadFile transfers at most what a DWORD counts; the caller's loop asks for the rest.
    const DWORD want = DWORD(std::min<std::size_t>(size, 1u << 30));
    DWORD n = 0;
    if (!fileCalls().readFile(asHandle(file.handle()), into, want, &n, nullptr)) return lastSystemError("");
    // Success with 0 bytes means the end of the file; got is left alone on failure.
    got = n;
    return Status::ok();
}

}  // namespace hshtab::platform
