// Whole-file reads and replacement files with ReadFile, WriteFile, FlushFileBuffers and
// MoveFileExA; the writing calls go through file_calls.h.
#include "platform/file_io.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <utility>

#include "platform/file_view.h"
#include "platform/win32/file_calls.h"

namespace hshtab::platform {

namespace {

// `calls` starts as a copy of this table, so it must stay defined after it. The constant itself
// never changes, which lets a replaced call still reach the system through systemFileCalls().
const FileCalls kSystemCalls{CreateFileA, WriteFile, FlushFileBuffers, CloseHandle, MoveFileExA, DeleteFileA};
FileCalls calls = kSystemCalls;

const std::intptr_t kClosed = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
HANDLE asHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }
// One transfer counts its bytes in a DWORD; taking the minimum with 1 GiB before the cast keeps a
// large size_t from being cut. 2.5 GiB goes in three transfers.
constexpr DWORD kLargestTransfer = 1u << 30;

// WriteFile may take less than it was asked to, so the loop advances by what was written. Success
// with zero bytes counts as failure, or the loop would never end. A size of 0 makes no call and
// succeeds.
bool writeAll(HANDLE file, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<std::size_t>(size, kLargestTransfer));
        if (!calls.writeFile(file, data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

// Small pieces are gathered into one buffer, large ones written as they stand, so a table
// takes a few writes however many buckets it has.
class GatheringWriter {
public:
    explicit GatheringWriter(HANDLE file) : file_(file) {}

    bool add(ConstBytes piece) {
        // Gathered bytes come earlier in the file, so they go out before the large piece does.
        // Whatever passes this line is smaller than the buffer and fits once it is empty.
        if (piece.size() >= kGathered) return flush() && writeAll(file_, piece.data(), piece.size());
        // With 60000 bytes held, a piece of 6000 would make 66000, over 65536: the buffer is
        // flushed and the piece starts at offset 0.
        if (used_ + piece.size() > kGathered && !flush()) return false;
        // An empty piece may have a null pointer, which memcpy does not accept even for zero
        // bytes.
        if (!piece.empty()) std::memcpy(buffer_.get() + used_, piece.data(), piece.size());
        used_ += piece.size();
        return true;
    }
    // The destructor does not flush, so this must be called after the last add(). The buffer
    // counts as empty even after a failure; the caller has to give up then.
    bool flush() {
        const bool ok = writeAll(file_, buffer_.get(), used_);
        used_ = 0;
        return ok;
    }
    bool ready() const { return buffer_ != nullptr; }

private:
    static constexpr std::size_t kGathered = 64 * 1024;
    HANDLE file_;
    // Null when memory runs out, instead of an exception; ready() must be checked before the first
    // add().
    std::unique_ptr<std::uint8_t[]> buffer_{new (std::nothrow) std::uint8_t[kGathered]};
    std::size_t used_ = 0;
};

bool isSharingError(DWORD code) {
    return code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION ||
           code == ERROR_USER_MAPPED_FILE || code == ERROR_LOCK_VIOLATION;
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
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(asHandle(file.handle()), &size)) {
        status_ = lastSystemError(std::string("cannot read ") + path);
        return;
    }
    // In a 32-bit build a size of 4 GiB or more would be cut by the cast below.
    if (std::uint64_t(size.QuadPart) >= SIZE_MAX) {
        status_ = Status::failure(std::string("cannot read ") + path + ": not enough memory");
        return;
    }
    const auto total = std::size_t(size.QuadPart);
    // An empty file still gets one byte, so null means only that the allocation failed.
    data_.reset(new (std::nothrow) char[std::max<std::size_t>(total, 1)]);
    if (!data_) {
        status_ = Status::failure(std::string("cannot read ") + path + ": not enough memory");
        return;
    }
    // One read unless the file exceeds what one ReadFile transfers.
    std::size_t done = 0;
    while (done < total) {
        DWORD got = 0;
        const DWORD chunk = DWORD(std::min<std::size_t>(total - done, kLargestTransfer));
        if (!ReadFile(asHandle(file.handle()), data_.get() + done, chunk, &got, nullptr)) {
            status_ = lastSystemError(std::string("cannot read ") + path);
            return;
        }
        // The file ended before the size measured above was reached; without this test the loop
        // would repeat forever.
        if (got == 0) {
            status_ = Status::failure(std::string("cannot read ") + path + ": the file shrank");
            return;
        }
        done += got;
    }
    size_ = total;
}

// True for directories too; false whenever the attributes cannot be read, whatever the reason.
bool pathExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

ReplacementFile::ReplacementFile(const char* path) : path_(path), handle_(kClosed) {
    // Shared by all instances in the process and atomic, so two threads writing the same path get
    // different temporary names.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = path_ + "." + std::to_string(GetCurrentProcessId()) + "-" +
                     std::to_string(counter++) + ".tmp";
        HANDLE file = calls.createFile(temporary_.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<std::intptr_t>(file);
            return;
        }
        // Only a name already taken, such as a leftover from a process with the same id, is worth
        // another try with the next number.
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    status_ = lastSystemError("cannot write " + path_);
    // No file was created here, and discard() would otherwise delete one belonging to somebody
    // else.
    temporary_.clear();
}

ReplacementFile::~ReplacementFile() { discard(); }

// A failure stays in `status_`, so later writes and commit() return it without touching the file.
// Repeated calls append, each flushing its own writer.
Status ReplacementFile::write(std::span<const ConstBytes> pieces) {
    if (!status_.isOk()) return status_;
    GatheringWriter writer(asHandle(handle_));
    if (!writer.ready()) return status_ = Status::failure("cannot write " + path_ + ": not enough memory");
    for (const auto& piece : pieces)
        if (!writer.add(piece)) return status_ = lastSystemError("cannot write " + path_);
    if (!writer.flush()) return status_ = lastSystemError("cannot write " + path_);
    return Status::ok();
}

Status ReplacementFile::commit(Mode mode) {
    if (!status_.isOk()) return status_;
    // The member is marked closed first, so that discard() cannot close the handle a second time.
    HANDLE file = asHandle(std::exchange(handle_, kClosed));
    // The data is flushed before the move, so the final name does not lead to contents still in
    // the cache. The handle is closed even if this fails, because the temporary file was opened
    // without delete sharing and can be neither moved nor deleted while open. The first error is
    // the one kept.
    if (!calls.flushFileBuffers(file)) status_ = lastSystemError("cannot write " + path_);
    if (!calls.closeHandle(file) && status_.isOk()) status_ = lastSystemError("cannot write " + path_);
    // Write-through: the move is on disk when the call returns, as the directory flush after
    // a rename makes it on POSIX.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (mode == Mode::replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (status_.isOk() && !calls.moveFileEx(temporary_.c_str(), path_.c_str(), flags)) {
        // Saved at once, since building the message may change the thread's last error.
        const DWORD code = GetLastError();
        status_ = lastSystemError((mode == Mode::replace ? "cannot replace " : "cannot create ") + path_);
        if (mode == Mode::replace && isSharingError(code))
            status_ = Status::failure(status_.message() +
                                      " (a table that a program has open cannot be replaced)");
    }
    if (!status_.isOk()) {
        discard();
        return status_;
    }
    // The temporary name no longer exists after the move; clearing it leaves the destructor
    // nothing to delete.
    temporary_.clear();
    return status_;
}

// Closes before deleting, as the open handle would block the deletion. It resets both members, so
// calling it again does nothing.
void ReplacementFile::discard() {
    if (handle_ != kClosed) calls.closeHandle(asHandle(std::exchange(handle_, kClosed)));
    if (!temporary_.empty()) calls.deleteFile(temporary_.c_str());
    temporary_.clear();
}

}  // namespace hshtab::platform
