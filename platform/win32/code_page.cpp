// Code-page conversion with MultiByteToWideChar (MB_ERR_INVALID_CHARS) and WideCharToMultiByte
// (WC_NO_BEST_FIT_CHARS, and a check that no default character was used), through UTF-16.
#include "platform/code_page.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

namespace hshtab::platform {

struct CodePageConverter::State {
    UINT codePage = 0;
    Direction direction = Direction::toUtf8;
};

namespace {

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// The number after `prefix` in `name`, or 0.
UINT numberAfter(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::string digits = name.substr(prefix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 5) return 0;
    return UINT(std::strtoul(digits.c_str(), nullptr, 10));
}

// The code page Windows knows a charset name of PO headers by; 0 for a name it does not.
UINT codePageOfCharset(const std::string& charsetName) {
    const std::string name = upper(charsetName);
    struct Named {
        const char* name;
        UINT codePage;
    };
    static const Named kNames[] = {
        {"UTF-8", CP_UTF8},      {"UTF8", CP_UTF8},     {"ASCII", 20127},     {"US-ASCII", 20127},
        {"KOI8-R", 20866},       {"KOI8-U", 21866},     {"SHIFT_JIS", 932},   {"SJIS", 932},
        {"EUC-JP", 20932},       {"GBK", 936},          {"GB2312", 936},      {"BIG5", 950},
        {"EUC-KR", 949},         {"UHC", 949},          {"TIS-620", 874},     {"GB18030", 54936},
    };
    for (const auto& named : kNames)
        if (name == named.name) return named.codePage;
    if (const UINT n = numberAfter(name, "ISO-8859-")) return 28590 + n;
    if (const UINT n = numberAfter(name, "WINDOWS-")) return n;
    if (const UINT n = numberAfter(name, "CP")) return n;
    return 0;
}

// The text as UTF-16, or false when a byte sequence is undefined or cut short.
bool toWide(UINT codePage, std::string_view text, std::wstring& wide) {
    wide.clear();
    if (text.empty()) return true;
    if (text.size() > std::size_t(INT_MAX)) return false;
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), nullptr, 0);
    if (length <= 0) return false;
    wide.resize(std::size_t(length));
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), wide.data(), length) ==
           length;
}

// Appends the UTF-16 text in `codePage`, or returns false when a character would need a
// default character or a best-fit look-alike. UTF-8 takes neither flag nor default.
bool fromWide(UINT codePage, const std::wstring& wide, std::string& out) {
    if (wide.empty()) return true;
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* defaulted = utf8 ? nullptr : &usedDefault;
    const int length = WideCharToMultiByte(codePage, flags, wide.data(), int(wide.size()), nullptr, 0, nullptr, defaulted);
    if (length <= 0 || usedDefault) return false;
    const std::size_t kept = out.size();
    out.resize(kept + std::size_t(length));
    const int written = WideCharToMultiByte(codePage, flags, wide.data(), int(wide.size()), out.data() + kept, length,
                                            nullptr, defaulted);
    if (written != length || usedDefault) {
        out.resize(kept);
        return false;
    }
    return true;
}

}  // namespace

CodePageConverter::CodePageConverter(int codePage, Direction direction) : state_(std::make_unique<State>()) {
    state_->codePage = UINT(codePage);
    state_->direction = direction;
    CPINFO info{};
    if (codePage <= 0 || !GetCPInfo(state_->codePage, &info))
        status_ = Status::failure("code page " + std::to_string(codePage) + " is not installed");
}

CodePageConverter::CodePageConverter(const std::string& charsetName) : state_(std::make_unique<State>()) {
    state_->codePage = codePageOfCharset(charsetName);
    CPINFO info{};
    if (state_->codePage == 0 || !GetCPInfo(state_->codePage, &info))
        status_ = Status::failure("cannot convert from " + charsetName + " to UTF-8");
}

CodePageConverter::~CodePageConverter() = default;

bool CodePageConverter::convert(std::string_view text, std::string& out) const {
    if (!status_.isOk()) return false;
    const bool toUtf8 = state_->direction == Direction::toUtf8;
    std::wstring wide;
    if (!toWide(toUtf8 ? state_->codePage : CP_UTF8, text, wide)) return false;
    return fromWide(toUtf8 ? CP_UTF8 : state_->codePage, wide, out);
}

}  // namespace hshtab::platform
