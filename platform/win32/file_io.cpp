// Replacement files with WriteFile, FlushFileBuffers and MoveFileExA, all through
// file_calls.h; and the table of those calls itself.
#include "platform/file_io.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_view.h"
#include "platform/win32/file_calls.h"

namespace hshtab::platform {

namespace {

// Writes bytes so that a file's name changes over to them only once they are complete:
// ReplacementFile fills a temporary file beside the target, and commit flushes, closes and moves
// it there. The first error stays in status_, after which write and commit return it at once and
// the destructor deletes the temporary file. Pipes and devices go through writeStream instead;
// outputPlace tells them from files by name and attributes.
const FileCalls kSystemCalls{CreateFileA,  WriteFile,     FlushFileBuffers,   CloseHandle,  MoveFileExA,
                             DeleteFileA,  ReadFile,      GetFileSizeEx,      CreateFileMappingA,
                             MapViewOfFile};
// Defined after kSystemCalls because it is copied from it at start-up, and initialisation within a
// file follows the order of definition.
FileCalls calls = kSystemCalls;

const std::intptr_t kClosed = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
HANDLE asHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }
// Keeps the byte count within a DWORD: 4 GiB cast straight to DWORD would be 0, while writeAll
// sends it as four chunks of 1 GiB.
constexpr DWORD kLargestTransfer = 1u << 30;

bool writeAll(HANDLE file, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<std::size_t>(size, kLargestTransfer));
        // A write that succeeds with 0 bytes counts as a failure, since the loop would otherwise
        // never end.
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
        // The gathered bytes go out first, or the large piece would overtake smaller ones added
        // before it.
        if (piece.size() >= kGathered) return flush() && writeAll(file_, piece.data(), piece.size());
        // With 60000 bytes gathered, a piece of 10000 would pass 65536, so the buffer is written
        // and the piece starts at 0.
        if (used_ + piece.size() > kGathered && !flush()) return false;
        // An empty piece may have a null data pointer, which memcpy must not be given.
        if (!piece.empty()) std::memcpy(buffer_.get() + used_, piece.data(), piece.size());
        used_ += piece.size();
        return true;
    }
    bool flush() {
        const bool ok = writeAll(file_, buffer_.get(), used_);
        used_ = 0;
        return ok;
    }
    bool ready() const { return buffer_ != nullptr; }

private:
    static constexpr std::size_t kGathered = 64 * 1024;
    HANDLE file_;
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

bool pathExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

namespace {

// The names Windows gives its devices in every folder, with any extension ("nul.txt" is NUL
// too): writing there reaches the device, never a file.
bool isDeviceName(std::string_view path) {
    // The colon ends a drive, so "C:nul" is found as well as "C:/out/nul.txt".
    const auto slash = path.find_last_of("/\\:");
    auto name = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
    // Cut at the first point, not the last: "nul.tar.gz" gives "nul".
    name = name.substr(0, name.find('.'));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    std::string upper(name);
    for (auto& c : upper) c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL" || upper == "CONIN$" ||
        upper == "CONOUT$")
        return true;
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
           upper[3] <= '9';
}

}  // namespace

OutputPlace outputPlace(const char* path) {
    const std::string_view name = path;
    if (isDeviceName(name)) return OutputPlace::stream;
    if (name.starts_with("\\\\.\\") || name.starts_with("//./"))
        return name.substr(4).starts_with("pipe") || name.substr(4).starts_with("PIPE") ? OutputPlace::stream
                                                                                         : OutputPlace::other;
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return OutputPlace::nothing;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return OutputPlace::other;
    return attributes & FILE_ATTRIBUTE_READONLY ? OutputPlace::readOnly : OutputPlace::file;
}

Status writeStream(const char* path, ConstBytes bytes) {
    const std::string what = std::string("cannot write ") + path;
    // OPEN_EXISTING neither creates nor truncates, so an ordinary file opened here by mistake is
    // still unchanged when the type check refuses it.
    HANDLE stream = calls.createFile(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    if (stream == INVALID_HANDLE_VALUE) return lastSystemError(what);
    const DWORD type = GetFileType(stream);
    Status status = Status::ok();
    if (type != FILE_TYPE_CHAR && type != FILE_TYPE_PIPE) status = Status::failure(what + ": it is no pipe or device");
    else if (!writeAll(stream, bytes.data(), bytes.size())) status = lastSystemError(what);
    if (!calls.closeHandle(stream) && status.isOk()) status = lastSystemError(what);
    return status;
}

ReplacementFile::ReplacementFile(const char* path) : path_(path), handle_(kClosed) {
    // A device name would open the device (CON, NUL), and a read-only file the move could not
    // replace: both are refused in the same words as on POSIX. The temporary file gets the
    // attributes of a new file; a replaced file's security follows its folder's inheritance.
    if (status_ = replacementRefusal(path); !status_.isOk()) return;
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // In the target's own folder, so the move stays on one volume; without
        // MOVEFILE_COPY_ALLOWED it would fail across two. Process 1234 first tries
        // table.bin.1234-0.tmp, then table.bin.1234-1.tmp if that exists.
        temporary_ = path_ + "." + std::to_string(GetCurrentProcessId()) + "-" +
                     std::to_string(counter++) + ".tmp";
        HANDLE file = calls.createFile(temporary_.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<std::intptr_t>(file);
            return;
        }
        // Only a taken name is worth another try; a missing folder or denied access would fail the
        // same way each time.
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    status_ = lastSystemError("cannot write " + path_);
    // No file was created under this name: left in place, it would make discard delete another's
    // file.
    temporary_.clear();
}

ReplacementFile::~ReplacementFile() { discard(); }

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
    // Taken out of handle_ first, so that discard cannot close it a second time.
    HANDLE file = asHandle(std::exchange(handle_, kClosed));
    // Before the move, so the target's name is not given to data still only in the cache.
    if (!calls.flushFileBuffers(file)) status_ = lastSystemError("cannot write " + path_);
    // The handle was opened without FILE_SHARE_DELETE, so the move would fail while it is open.
    if (!calls.closeHandle(file) && status_.isOk()) status_ = lastSystemError("cannot write " + path_);
    // Write-through: the move is on disk when the call returns, as the directory flush after
    // a rename makes it on POSIX.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (mode == Mode::replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (status_.isOk() && !calls.moveFileEx(temporary_.c_str(), path_.c_str(), flags)) {
        // Read before lastSystemError, whose own calls may change it.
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
    // The file now bears the target's name, so the destructor has nothing left to delete.
    temporary_.clear();
    return status_;
}

// May run again after commit or a failure: the closed handle and the empty name make each step a
// no-op.
void ReplacementFile::discard() {
    if (handle_ != kClosed) calls.closeHandle(asHandle(std::exchange(handle_, kClosed)));
    if (!temporary_.empty()) calls.deleteFile(temporary_.c_str());
    temporary_.clear();
}

}  // namespace hshtab::platform
