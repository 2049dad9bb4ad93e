// The system calls behind ReplacementFile, in one table that a test may change to make any
// of them fail (a file-system layer of its own, the way a database's VFS lets its tests
// inject every failure). Nothing but tests changes it, and never while files are written.
#pragma once

#include <windows.h>

namespace hshtab::platform {

struct FileCalls {
    HANDLE(WINAPI* createFile)(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD disposition, DWORD attributes, HANDLE templateFile);
    BOOL(WINAPI* writeFile)(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped);
    BOOL(WINAPI* flushFileBuffers)(HANDLE file);
    BOOL(WINAPI* closeHandle)(HANDLE handle);
    BOOL(WINAPI* moveFileEx)(LPCSTR from, LPCSTR to, DWORD flags);
    BOOL(WINAPI* deleteFile)(LPCSTR path);
};

// The table in use: the system's own calls unless a test has replaced some.
FileCalls& fileCalls();
// The system's own calls, for a replacement to pass on to.
const FileCalls& systemFileCalls();

}  // namespace hshtab::platform
