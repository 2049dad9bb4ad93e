// Injected read faults on Windows: replacements of ReadFile, GetFileSizeEx and
// CreateFileMappingA in platform/win32/file_calls.h. A read is never interrupted there.
#include "support/read_faults.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/win32/file_calls.h"

namespace hshtab::testing {

namespace {

bool installed = false;
ReadFault active{};
const platform::FileCalls& system() { return platform::systemFileCalls(); }

BOOL WINAPI faultyReadFile(HANDLE file, LPVOID into, DWORD size, LPDWORD got, LPOVERLAPPED overlapped) {
    if (active == ReadFault::readFails) {
        SetLastError(ERROR_IO_DEVICE);
        return FALSE;
    }
    if (active == ReadFault::shortReads) size = std::min<DWORD>(size, 7);
    return system().readFile(file, into, size, got, overlapped);
}

BOOL WINAPI faultyGetFileSizeEx(HANDLE file, PLARGE_INTEGER size) {
    if (active == ReadFault::measureFails) {
        SetLastError(ERROR_IO_DEVICE);
        return FALSE;
    }
    if (!system().getFileSizeEx(file, size)) return FALSE;
    if (active == ReadFault::shrinks) size->QuadPart += 100;
    if (active == ReadFault::grows) size->QuadPart = std::max<LONGLONG>(size->QuadPart - 10, 0);
    return TRUE;
}

HANDLE WINAPI faultyCreateFileMapping(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protection, DWORD high,
                                      DWORD low, LPCSTR name) {
    if (active != ReadFault::mappingFails) return system().createFileMapping(file, security, protection, high, low, name);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

}  // namespace

bool happensHere(ReadFault fault) { return fault != ReadFault::interrupted; }

ReadFaults::ReadFaults(ReadFault fault) {
    if (std::exchange(installed, true)) throw std::logic_error("one ReadFaults at a time");
    active = fault;
    auto& calls = platform::fileCalls();
    calls.readFile = faultyReadFile;
    calls.getFileSizeEx = faultyGetFileSizeEx;
    calls.createFileMapping = faultyCreateFileMapping;
}

ReadFaults::~ReadFaults() {
    platform::fileCalls() = platform::systemFileCalls();
    installed = false;
}

}  // namespace hshtab::testing
