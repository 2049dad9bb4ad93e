// Whole-file reads and replacement files with read(2), writev(2), fsync(2), rename(2), and
// fsync(2) of the directory after the rename; the writing calls go through file_calls.h.
#include "platform/file_io.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "platform/file_view.h"
#include "platform/posix/file_calls.h"

namespace hshtab::platform {

namespace {
constexpr std::intptr_t kClosed = -1;

int systemOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

const FileCalls kSystemCalls{systemOpen, ::writev, ::fsync, ::close, ::rename, ::link, ::unlink};
FileCalls calls = kSystemCalls;

std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A rename is durable only once the directory that holds the name is flushed too. File
// systems that cannot flush a directory say EINVAL; their renames are durable as they are.
Status syncDirectoryOf(const std::string& path) {
    const std::string directory = directoryOf(path);
    const auto failure = [&] {
        return lastSystemError("cannot flush the directory " + directory + "; " + path +
                               " is in place but may not outlast a power loss");
    };
    const int fd = calls.open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return failure();
    Status status = Status::ok();
    if (calls.fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) status = failure();
    calls.close(fd);
    return status;
}
}  // namespace

FileCalls& fileCalls() { return calls; }
const FileCalls& systemFileCalls() { return kSystemCalls; }

FileContents::FileContents(const char* path) {
    const ReadOnlyFile file(path);
    if (!file.isOpen()) {
        status_ = file.status();
        return;
    }
    const int fd = int(file.handle());
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        status_ = lastSystemError(std::string("cannot read ") + path);
        return;
    }
    const auto size = std::size_t(info.st_size);
    data_.reset(new (std::nothrow) char[std::max<std::size_t>(size, 1)]);
    if (!data_) {
        status_ = Status::failure(std::string("cannot read ") + path + ": not enough memory");
        return;
    }
    // One read in the common case; the loop only continues where the system returns less.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, data_.get() + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            status_ = lastSystemError(std::string("cannot read ") + path);
            return;
        }
        if (got == 0) {
            status_ = Status::failure(std::string("cannot read ") + path + ": the file shrank");
            return;
        }
        done += std::size_t(got);
    }
    size_ = size;
}

bool pathExists(const char* path) {
    struct stat info {};
    return ::lstat(path, &info) == 0;
}

namespace {

// The file a symbolic link at `path` leads to, which is what a write through the link would
// change; the path itself where it is no link, or leads nowhere yet.
std::string replacedPath(const char* path) {
    struct stat info {};
    if (::lstat(path, &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char* target = ::realpath(path, nullptr);
    if (!target) return path;
    std::string resolved = target;
    std::free(target);
    return resolved;
}

}  // namespace

ReplacementFile::ReplacementFile(const char* path) : path_(replacedPath(path)), handle_(kClosed) {
    // A rename over a device or a FIFO (/dev/null, a pipe a reader waits on) would put a
    // plain file in its place, and one over a link (lang/de.hsh to a shared table, or
    // /dev/stdout) would replace the link: the file it leads to is replaced instead.
    struct stat info {};
    if (::stat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        status_ = Status::failure("cannot replace " + std::string(path) + ": it is not a regular file");
        return;
    }
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = path_ + "." + std::to_string(::getpid()) + "-" +
                     std::to_string(counter++) + ".tmp";
        const int fd = calls.open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            handle_ = fd;
            return;
        }
        if (errno != EEXIST) break;
    }
    status_ = lastSystemError("cannot write " + path_);
    temporary_.clear();
}

ReplacementFile::~ReplacementFile() { discard(); }

Status ReplacementFile::write(std::span<const ConstBytes> pieces) {
    if (!status_.isOk()) return status_;
    std::vector<iovec> chunks;
    chunks.reserve(pieces.size());
    for (const auto& piece : pieces)
        if (!piece.empty())
            chunks.push_back({const_cast<std::uint8_t*>(piece.data()), piece.size()});
    std::size_t next = 0;
    while (next < chunks.size()) {
        const int count = int(std::min<std::size_t>(chunks.size() - next, IOV_MAX));
        const ssize_t written = calls.writev(int(handle_), &chunks[next], count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return status_ = lastSystemError("cannot write " + path_);
        // Step over what was written; a partial write resumes inside its chunk.
        auto left = std::size_t(written);
        while (next < chunks.size() && left >= chunks[next].iov_len) left -= chunks[next++].iov_len;
        if (left > 0) {
            chunks[next].iov_base = static_cast<char*>(chunks[next].iov_base) + left;
            chunks[next].iov_len -= left;
        }
    }
    return Status::ok();
}

Status ReplacementFile::commit(Mode mode) {
    if (!status_.isOk()) return status_;
    const int fd = int(std::exchange(handle_, kClosed));
    if (calls.fsync(fd) != 0) status_ = lastSystemError("cannot write " + path_);
    if (calls.close(fd) != 0 && status_.isOk()) status_ = lastSystemError("cannot write " + path_);
    if (status_.isOk() && mode == Mode::replace && calls.rename(temporary_.c_str(), path_.c_str()) != 0)
        status_ = lastSystemError("cannot replace " + path_);
    // A hard link never replaces what stands at the path.
    if (status_.isOk() && mode == Mode::createOnly) {
        if (calls.link(temporary_.c_str(), path_.c_str()) != 0)
            status_ = lastSystemError("cannot create " + path_);
        else
            calls.unlink(temporary_.c_str());
    }
    if (!status_.isOk()) {
        discard();
        return status_;
    }
    temporary_.clear();
    return status_ = syncDirectoryOf(path_);
}

void ReplacementFile::discard() {
    if (handle_ != kClosed) calls.close(int(std::exchange(handle_, kClosed)));
    if (!temporary_.empty()) calls.unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace hshtab::platform
