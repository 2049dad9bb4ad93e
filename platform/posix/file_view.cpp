// Read-only files and their mappings with open(2), read(2), fstat(2) and mmap(2); all but the
// open go through file_calls.h.
#include "platform/file_view.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/file_read.h"
#include "platform/posix/file_calls.h"

namespace hshtab::platform {

namespace {
constexpr std::intptr_t kClosed = -1;
}

ReadOnlyFile::ReadOnlyFile(const char* path, Sharing) : handle_(kClosed), status_(Status::ok()) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, forever.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        status_ = lastSystemError(std::string("cannot open ") + path);
        return;
    }
    struct stat info {};
    const bool measured = fileCalls().fstat(fd, &info) == 0;
    if (!measured || !S_ISREG(info.st_mode)) {
        status_ = measured ? Status::failure(std::string("cannot open ") + path + ": not a regular file")
                           : lastSystemError(std::string("cannot open ") + path);
        ::close(fd);
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    handle_ = fd;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (handle_ != kClosed) ::close(int(handle_));
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : handle_(std::exchange(other.handle_, kClosed)), status_(std::move(other.status_)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    // In a self-move the old descriptor would be closed and its number then stored back, leaving
    // the object with a dead handle.
    if (this != &other) {
        if (handle_ != kClosed) ::close(int(handle_));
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
    struct stat info {};
    if (fileCalls().fstat(int(file.handle()), &info) != 0) {
        status_ = lastSystemError("cannot measure the file");
        return;
    }
    if (info.st_size == 0) {
        status_ = Status::failure("the file is empty");
        return;
    }
    const auto size = std::size_t(info.st_size);
    void* view = fileCalls().mmap(nullptr, size, PROT_READ, MAP_PRIVATE, int(file.handle()), 0);
    if (view == MAP_FAILED) {
        status_ = lastSystemError("cannot map the file");
        return;
    }
    ::posix_madvise(view, size, POSIX_MADV_RANDOM);
    view_ = static_cast<const std::uint8_t*>(view);
    size_ = size;
}

ReadOnlyMapping::~ReadOnlyMapping() {
    if (view_) ::munmap(const_cast<std::uint8_t*>(view_), size_);
}

Status measureFile(const ReadOnlyFile& file, std::uint64_t& size) {
    struct stat info {};
    if (fileCalls().fstat(int(file.handle()), &info) != 0) return lastSystemError("");
    size = std::uint64_t(info.st_size);
    return Status::ok();
}

Status readSome(const ReadOnlyFile& file, char* into, std::size_t size, std::size_t& got) {
    for (;;) {
        const ssize_t n = fileCalls().read(int(file.handle()), into, size);
        if (n >= 0) {
            got = std::size_t(n);
            return Status::ok();
        }
        if (errno != EINTR) return lastSystemError("");
    }
}

}  // namespace hshtab::platform
