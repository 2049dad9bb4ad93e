// Injected write faults: while a WriteFaults lives, the system calls behind
// platform::ReplacementFile (platform/posix/file_calls.h, platform/win32/file_calls.h) are
// counted by step, and one call of one step fails with the platform's code for the error.
// Only one may live at a time, and nothing else may write files meanwhile.
#pragma once

#include <cstddef>
#include <string>

namespace hshtab::testing {

enum class WriteStep { create, write, flush, close, rename };
inline constexpr WriteStep kWriteSteps[] = {WriteStep::create, WriteStep::write, WriteStep::flush,
                                            WriteStep::close, WriteStep::rename};

// ENOSPC, EIO, EACCES; on Windows ERROR_DISK_FULL, ERROR_IO_DEVICE, ERROR_ACCESS_DENIED.
enum class WriteError { noSpace, ioError, accessDenied };
inline constexpr WriteError kWriteErrors[] = {WriteError::noSpace, WriteError::ioError,
                                              WriteError::accessDenied};

const char* describe(WriteStep step);
const char* describe(WriteError error);

struct WriteFault {
    WriteStep step;
    int call;  // from 1: the first call of the step fails at 1
    WriteError error;
};

class WriteFaults {
public:
    // Counts calls and fails none. `largestWrite`, when not 0, makes each write call take at
    // most that many bytes, as a nearly full disk does, so one file takes many writes.
    explicit WriteFaults(std::size_t largestWrite = 0);
    // Fails the call `fault.call` of `fault.step` with `fault.error`.
    explicit WriteFaults(WriteFault fault, std::size_t largestWrite = 0);
    ~WriteFaults();
    WriteFaults(const WriteFaults&) = delete;
    WriteFaults& operator=(const WriteFaults&) = delete;

    int calls(WriteStep step) const { return calls_[int(step)]; }
    bool fired() const { return fired_; }
    // Whether a rename (or the link of a create-only commit) succeeded before the fault.
    bool renamedBeforeFault() const { return renamedBeforeFault_; }

    // For the replaced calls: counts one call of `step`; true when it is to fail, in which
    // case the platform's error code has been set.
    bool failsNow(WriteStep step);
    void noteRename() { renamedBeforeFault_ = renamedBeforeFault_ || !fired_; }
    std::size_t largestWrite() const { return largestWrite_; }

private:

    bool injecting_ = false;
    WriteFault fault_{};
    std::size_t largestWrite_;
    int calls_[5] = {};
    bool fired_ = false;
    bool renamedBeforeFault_ = false;
};

// "no space at write call 3", for messages.
std::string describe(const WriteFault& fault);

// Of each platform's half (support/posix, support/win32): puts the replaced calls in place
// of the system's, and back; sets the calling thread's error code.
void installFaultyCalls(WriteFaults* faults);
void restoreSystemCalls();
void setSystemError(WriteError error);

}  // namespace hshtab::testing
