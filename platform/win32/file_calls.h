// The system calls behind ReadOnlyMapping, FileContents and ReplacementFile, in one table
// that a test may change to make any of them fail (a file-system layer of its own, the way a
// database's VFS lets its tests inject every failure). Nothing but tests changes it, and
// never while files are read or written.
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
    BOOL(WINAPI* readFile)(HANDLE file, LPVOID into, DWORD size, LPDWORD got, LPOVERLAPPED overlapped);
    BOOL(WINAPI* getFileSizeEx)(HANDLE file, PLARGE_INTEGER size);  // of files read and mapped
    HANDLE(WINAPI* createFileMapping)(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protection,
                                      DWORD sizeHigh, DWORD sizeLow, LPCSTR name);
    LPVOID(WINAPI* mapViewOfFile)(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T size);
};

// The table in use: the system's own calls unless a test has replaced some.
FileCalls& fileCalls();
// The system's own calls, for a replacement to pass on to.
const FileCalls& systemFileCalls();

}  // namespace hshtab::platform
