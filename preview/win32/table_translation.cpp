// Translating a dialog in the code page of its table; see table_translation.h.
#include "preview/win32/table_translation.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "base/text_decoding.h"
#include "hshtab_code_page.hpp"
#include "platform/window_services.h"
#include "preview/win32/wide_text.h"

namespace hshtab::preview {

namespace {

// The translation the window operations serve; translateDlgText gives them no context.
thread_local TableTranslation* current = nullptr;

HWND asWindow(void* window) { return static_cast<HWND>(window); }

int getWindowTextLength(void* window) { return int(current->textOf(asWindow(window)).size()); }

int getWindowText(void* window, char* buffer, int capacity) {
    if (capacity <= 0) return 0;
    const std::string text = current->textOf(asWindow(window));
    const std::size_t copied = std::min(text.size(), std::size_t(capacity) - 1);
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return int(copied);
}

int setWindowText(void* window, const char* text) { return current->setText(asWindow(window), text); }

// user32's own operations, but for the texts.
WindowServices inCodePage() {
    WindowServices services = *platform::platformWindowServices();
    services.getWindowTextLength = getWindowTextLength;
    services.getWindowText = getWindowText;
    services.setWindowText = setWindowText;
    return services;
}

std::wstring widen(UINT codePage, std::string_view bytes) {
    if (bytes.empty()) return {};
    const int length = MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring wide(std::size_t(length > 0 ? length : 0), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), wide.data(), length);
    return wide;
}

std::string narrow(UINT codePage, const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// The length of the character at the start of `bytes` in the code page, or 0 when its bytes
// are no character there. A single-byte code page gives the bytes it leaves undefined the C1
// control characters U+0080 to U+009F, which no ANSI code page uses for a character of its own.
std::size_t characterLength(UINT codePage, std::string_view bytes) {
    std::size_t length = 1;
    if (codePage == CP_UTF8) length = base::utf8SequenceLength(bytes);
    else if (IsDBCSLeadByteEx(codePage, BYTE(bytes[0])) && bytes.size() > 1) length = 2;
    if (length == 0) return 0;
    wchar_t wide[2];
    const int got = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), int(length), wide, 2);
    if (got <= 0 || (wide[0] >= 0x80 && wide[0] < 0xA0)) return 0;
    return length;
}

std::optional<unsigned char> firstUndefinedByte(UINT codePage, std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        if (BYTE(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = characterLength(codePage, bytes.substr(i));
        if (length == 0) return BYTE(bytes[i]);
        i += length;
    }
    return std::nullopt;
}

}  // namespace

namespace {

// An entry's text, or null where the table has none (getString gives the key back).
const char* entryOf(const StringSet* set, const char* key) {
    const char* text = getString(set, key);
    return text && std::strcmp(text, key) != 0 ? text : nullptr;
}

}  // namespace

UINT tableCodePage(const StringSet* set) {
    return UINT(code_page::ofTable(entryOf(set, code_page::kLanguageKey), entryOf(set, code_page::kCodePageKey),
                                   int(GetACP())));
}

int tablePrimaryLanguage(const StringSet* set) {
    const char* text = entryOf(set, code_page::kLanguageKey);
    return text ? code_page::readLanguage(text) : 0;
}

int TableTranslation::translate(HWND dialog) {
    current = this;
    const WindowServices services = inCodePage();
    setWindowServices(&services);
    const int result = translateDlgText(set_, dialog);
    setWindowServices(nullptr);
    current = nullptr;
    return result;
}

std::string TableTranslation::textOf(HWND window) const { return narrow(codePage_, windowTextW(window)); }

bool TableTranslation::setText(HWND window, const char* text) {
    const std::string_view bytes(text);
    if (const auto undefined = firstUndefinedByte(codePage_, bytes)) undefined_.try_emplace(window, *undefined);
    else undefined_.erase(window);
    return SetWindowTextW(window, widen(codePage_, bytes).c_str()) != 0;
}

}  // namespace hshtab::preview
