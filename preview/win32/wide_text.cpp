// Window texts as UTF-8; see wide_text.h.
#include "preview/win32/wide_text.h"

#include <vector>

namespace hshtab::preview {

std::string toUtf8(const std::wstring& text) {
    if (text.empty()) return {};
    // The first call only asks for the size. As the length is passed explicitly, no terminating
    // NUL is counted and `size` is exactly the bytes of the text; on failure it is 0 and the
    // result is empty.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring widened(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(std::size_t(size > 0 ? size : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), size);
    return out;
}

std::wstring windowTextW(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    // One more than the length, for the NUL that GetWindowTextW writes. The reported length may
    // exceed that of the text, so `copied`, not `length`, sets the size of the result.
    std::vector<wchar_t> buffer(std::size_t(length) + 1);
    const int copied = GetWindowTextW(window, buffer.data(), length + 1);
    return std::wstring(buffer.data(), std::size_t(copied > 0 ? copied : 0));
}

std::string windowTextA(HWND window) {
    const int length = GetWindowTextLengthA(window);
    if (length <= 0) return {};
    std::vector<char> buffer(std::size_t(length) + 1);
    const int copied = GetWindowTextA(window, buffer.data(), length + 1);
    return std::string(buffer.data(), std::size_t(copied > 0 ? copied : 0));
}

std::string classNameOf(HWND window) {
    // Zeroed, so that a failed call leaves an empty name.
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

}  // namespace hshtab::preview
