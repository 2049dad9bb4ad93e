// Replacement files with writev(2), fsync(2), rename(2), and fsync(2) of the directory after
// the rename, all through file_calls.h; and the table of those calls itself.
#include "platform/file_io.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/mman.h>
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

const FileCalls kSystemCalls{systemOpen, ::writev, ::fsync, ::close, ::rename, ::link, ::unlink,
                             ::fchmod, ::read, ::fstat, ::mmap};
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

bool pathExists(const char* path) {
    struct stat info {};
    return ::lstat(path, &info) == 0;
}

namespace {

// The file a symbolic link at `path` leads to, which is what a write through the link would
// change, whether it exists yet or not; the path itself where it is no link. A loop of links
// ends after as many as the system itself follows.
std::string replacedPath(const char* path) {
    std::string at = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
        std::string target(std::size_t(info.st_size > 0 ? info.st_size : PATH_MAX), '\0');
        const ssize_t length = ::readlink(at.c_str(), target.data(), target.size());
        if (length <= 0 || std::size_t(length) > target.size()) return at;
        target.resize(std::size_t(length));
        at = target.starts_with('/') || at.find('/') == std::string::npos ? target : directoryOf(at) + "/" + target;
    }
    return at;
}

bool isInGroup(gid_t group) {
    if (group == ::getegid()) return true;
    std::vector<gid_t> groups(std::size_t(std::max(::getgroups(0, nullptr), 0)));
    const int count = ::getgroups(int(groups.size()), groups.data());
    return count > 0 && std::find(groups.begin(), groups.begin() + count, group) != groups.begin() + count;
}

// The write bit of the class of users the caller falls in; root counts as the owner, whose
// bit is how a file is marked "keep as it is" (chmod a-w), and which root would override.
bool forbidsWriting(const struct stat& info) {
    const uid_t me = ::geteuid();
    if (me == 0 || me == info.st_uid) return (info.st_mode & S_IWUSR) == 0;
    if (isInGroup(info.st_gid)) return (info.st_mode & S_IWGRP) == 0;
    return (info.st_mode & S_IWOTH) == 0;
}

// The replaced file's permission bits, owner and group on the new one; the setuid and setgid
// bits are not carried over to a file that another program wrote. A change of owner only
// root may make, and a change of group only a member: what the system refuses is left.
void keepModeOf(const std::string& replaced, int fd) {
    struct stat info {};
    if (::stat(replaced.c_str(), &info) != 0) return;
    calls.fchmod(fd, info.st_mode & 01777);
    if (::fchown(fd, info.st_uid, info.st_gid) == 0) return;
    [[maybe_unused]] const int groupOnly = ::fchown(fd, uid_t(-1), info.st_gid);
}

}  // namespace

OutputPlace outputPlace(const char* path) {
    struct stat info {};
    // stat(2) itself follows the links, /dev/fd/63 to its pipe too, which names no path.
    if (::stat(path, &info) != 0) return OutputPlace::nothing;
    if (S_ISREG(info.st_mode)) return forbidsWriting(info) ? OutputPlace::readOnly : OutputPlace::file;
    if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) return OutputPlace::stream;
    return OutputPlace::other;
}

Status writeStream(const char* path, ConstBytes bytes) {
    const std::string what = std::string("cannot write ") + path;
    // No O_CREAT: what stands there is written into, never a file made in its place.
    const int fd = calls.open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) return lastSystemError(what);
    struct stat info {};
    Status status = Status::ok();
    if (calls.fstat(fd, &info) != 0) status = lastSystemError(what);
    else if (!S_ISFIFO(info.st_mode) && !S_ISCHR(info.st_mode)) status = Status::failure(what + ": it is no FIFO or device");
    for (std::size_t done = 0; status.isOk() && done < bytes.size();) {
        iovec chunk{const_cast<std::uint8_t*>(bytes.data() + done), bytes.size() - done};
        const ssize_t written = calls.writev(fd, &chunk, 1);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) status = lastSystemError(what);
        else done += std::size_t(written);
    }
    if (calls.close(fd) != 0 && status.isOk()) status = lastSystemError(what);
    return status;
}

ReplacementFile::ReplacementFile(const char* path) : path_(replacedPath(path)), handle_(kClosed) {
    // A rename over a device or a FIFO (/dev/null, a pipe a reader waits on) would put a
    // plain file in its place, and one over a link (lang/de.hsh to a shared table, or
    // /dev/stdout) would replace the link: the file it leads to is replaced instead.
    if (status_ = replacementRefusal(path); !status_.isOk()) return;
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = path_ + "." + std::to_string(::getpid()) + "-" +
                     std::to_string(counter++) + ".tmp";
        const int fd = calls.open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            handle_ = fd;
            keepModeOf(path_, fd);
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
