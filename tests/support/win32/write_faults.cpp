// Injected write faults on Windows: replacements of the calls in platform/win32/file_calls.h.
#include "support/write_faults.h"

#include <algorithm>

#include "platform/win32/file_calls.h"

namespace hshtab::testing {

namespace {

// Puts replacements in front of five Windows file calls, each of which asks the active WriteFaults
// whether to fail before it passes the call on. When failsNow returns true it has already set the
// last error, so a replacement has only to return its failure value. The replacements use this
// pointer without a null check, so it is set before they are installed and cleared after the
// system's calls are back.
WriteFaults* active = nullptr;
const platform::FileCalls& system() { return platform::systemFileCalls(); }

DWORD codeOf(WriteError error) {
    switch (error) {
    case WriteError::noSpace: return ERROR_DISK_FULL;
    case WriteError::ioError: return ERROR_IO_DEVICE;
    case WriteError::accessDenied: return ERROR_ACCESS_DENIED;
    }
    return ERROR_IO_DEVICE;
}

HANDLE WINAPI faultyCreateFile(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD disposition, DWORD attributes, HANDLE templateFile) {
    if (active->failsNow(WriteStep::create)) return INVALID_HANDLE_VALUE;
    return system().createFile(path, access, share, security, disposition, attributes, templateFile);
}

BOOL WINAPI faultyWriteFile(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
    if (active->failsNow(WriteStep::write)) return FALSE;
    // A limit of 4096 cuts a request for 10000 bytes to 4096, and `written` then reports the
    // smaller count, so the caller has to go on with the rest. A limit of 0 leaves the size alone.
    if (active->largestWrite() != 0) size = DWORD(std::min<std::size_t>(size, active->largestWrite()));
    return system().writeFile(file, data, size, written, overlapped);
}

BOOL WINAPI faultyFlushFileBuffers(HANDLE file) {
    return active->failsNow(WriteStep::flush) ? FALSE : system().flushFileBuffers(file);
}

// A failed CloseHandle is still taken to release the handle: the file is closed either way,
// so that the temporary can be removed.
BOOL WINAPI faultyCloseHandle(HANDLE handle) {
    const bool fails = active->failsNow(WriteStep::close);
    // The real close below may change the last error, so the injected code is kept here and set
    // again afterwards.
    const DWORD injected = GetLastError();
    const BOOL result = system().closeHandle(handle);
    if (!fails) return result;
    SetLastError(injected);
    return FALSE;
}

BOOL WINAPI faultyMoveFileEx(LPCSTR from, LPCSTR to, DWORD flags) {
    if (active->failsNow(WriteStep::rename)) return FALSE;
    const BOOL result = system().moveFileEx(from, to, flags);
    // Only a rename that took place is noted; the flag behind it stays unchanged if the fault has
    // already fired.
    if (result) active->noteRename();
    return result;
}

}  // namespace

void installFaultyCalls(WriteFaults* faults) {
    active = faults;
    auto& calls = platform::fileCalls();
    calls.createFile = faultyCreateFile;
    calls.writeFile = faultyWriteFile;
    calls.flushFileBuffers = faultyFlushFileBuffers;
    calls.closeHandle = faultyCloseHandle;
    calls.moveFileEx = faultyMoveFileEx;
}

void restoreSystemCalls() {
    platform::fileCalls() = platform::systemFileCalls();
    active = nullptr;
}

void setSystemError(WriteError error) { SetLastError(codeOf(error)); }

}  // namespace hshtab::testing
