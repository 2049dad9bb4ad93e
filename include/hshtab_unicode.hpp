// hshtab_unicode.hpp: a table's bytes as Unicode, for windows, toolkits and logs; shared by
// the C++ interface (hshtab.hpp) and the library's Unicode dialog path. Header only (C++17).
//
// Nothing is reported: a byte sequence that is not a character of the code page (a lone lead
// byte, a byte the code page leaves undefined, ill-formed UTF-8) becomes U+FFFD, one for each
// maximal ill-formed part as Unicode recommends for UTF-8, one for each bad character
// elsewhere. A code page the system cannot convert reads as UTF-8 (on Windows: as the
// process's ANSI code page), so ASCII always comes through.
//
// The conversion is the system's own: MultiByteToWideChar on Windows, iconv elsewhere
// (glibc's "CPnnnn" converters). UTF-8 (65001) is decoded here, alike on every system.
#ifndef HSHTAB_UNICODE_HPP
#define HSHTAB_UNICODE_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#endif

namespace hshtab::unicode {

inline constexpr int kUtf8 = 65001;
inline constexpr char32_t kReplacement = 0xFFFD;

namespace detail {

inline bool isContinuation(unsigned char byte) noexcept { return (byte & 0xC0) == 0x80; }

struct Decoded {
    char32_t character;  // kReplacement where the bytes are ill-formed
    std::size_t length;  // at least 1
    bool wellFormed;
};

// One character of UTF-8 at `at` (`left` > 0 bytes). Ill-formed bytes give kReplacement for
// their maximal part, so that the bytes after a bad lead or a cut sequence start a character.
inline Decoded decodeUtf8(const unsigned char* at, std::size_t left) noexcept {
    const unsigned char lead = at[0];
    if (lead < 0x80) return {lead, 1, true};
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return {kReplacement, 1, false};
    }
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char byte = i < left ? at[i] : 0;
        if (i >= left || (i == 1 ? (byte < low || byte > high) : !isContinuation(byte)))
            return {kReplacement, i, false};
        value = value << 6 | (byte & 0x3F);
    }
    return {value, length, true};
}

inline void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

template <class Visit>
void eachUtf8Character(std::string_view text, Visit visit) {
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t left = text.size(); left > 0;) {
        const Decoded decoded = decodeUtf8(at, left);
        visit(decoded.character);
        at += decoded.length;
        left -= decoded.length;
    }
}

}  // namespace detail

// True when `text` is well-formed UTF-8.
inline bool isUtf8(std::string_view text) noexcept {
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t left = text.size(); left > 0;) {
        // The common leads first: ASCII, two bytes, and three bytes away from the edges of
        // the range (E0 and ED constrain their second byte).
        const unsigned char lead = *at;
        if (lead < 0x80) {
            std::uint64_t word = 0;  // eight ASCII bytes at a time
            while (left >= 8 && (std::memcpy(&word, at, 8), (word & 0x8080808080808080u) == 0)) at += 8, left -= 8;
            if (left > 0 && *at < 0x80) ++at, --left;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF && left >= 2 && detail::isContinuation(at[1])) {
            at += 2, left -= 2;
            continue;
        }
        if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED && left >= 3 && detail::isContinuation(at[1]) &&
            detail::isContinuation(at[2])) {
            at += 3, left -= 3;
            continue;
        }
        const detail::Decoded decoded = detail::decodeUtf8(at, left);
        if (!decoded.wellFormed) return false;
        at += decoded.length;
        left -= decoded.length;
    }
    return true;
}

// `text` when it is well-formed UTF-8, else a copy with each ill-formed part as U+FFFD.
inline std::string repairedUtf8(std::string_view text) {
    if (isUtf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    detail::eachUtf8Character(text, [&](char32_t c) { detail::appendUtf8(out, c); });
    return out;
}

#if defined(_WIN32)

namespace detail {

inline void appendUtf16(std::wstring& out, char32_t c) {
    if (c < 0x10000) {
        out += wchar_t(c);
    } else {
        out += wchar_t(0xD800 + ((c - 0x10000) >> 10));
        out += wchar_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

// Appends the whole of `bytes`, or returns false when a sequence is not a character.
inline bool appendStrict(UINT codePage, std::string_view bytes, std::wstring& out) {
    if (bytes.empty()) return true;
    if (bytes.size() > 0x3FFFFFFF) return false;
    const int size = int(bytes.size());
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length <= 0) return false;
    const std::size_t kept = out.size();
    out.resize(kept + std::size_t(length));
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, &out[kept], length) == length)
        return true;
    out.resize(kept);
    return false;
}

}  // namespace detail

// `bytes` in code page `codePage` as UTF-16.
inline std::wstring toWide(int codePage, std::string_view bytes) {
    std::wstring out;
    if (codePage == kUtf8) {
        out.reserve(bytes.size());
        detail::eachUtf8Character(bytes, [&](char32_t c) { detail::appendUtf16(out, c); });
        return out;
    }
    const UINT page = IsValidCodePage(UINT(codePage)) ? UINT(codePage) : GetACP();
    if (detail::appendStrict(page, bytes, out)) return out;
    // Character by character, so that only the bad ones are lost: two bytes where the first
    // is a lead byte of a double-byte code page, else one. A lead byte before a byte that
    // cannot follow it is lost alone, as iconv loses it.
    out.clear();
    for (std::size_t at = 0; at < bytes.size();) {
        const bool lead = IsDBCSLeadByteEx(page, BYTE(bytes[at])) && at + 1 < bytes.size();
        if (lead && detail::appendStrict(page, bytes.substr(at, 2), out)) {
            at += 2;
            continue;
        }
        if (lead || !detail::appendStrict(page, bytes.substr(at, 1), out)) out += wchar_t(kReplacement);
        ++at;
    }
    return out;
}

// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
inline std::string toUtf8(std::wstring_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t c = char16_t(wide[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (char16_t(wide[++i]) - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = kReplacement;
        detail::appendUtf8(out, c);
    }
    return out;
}

// `bytes` in code page `codePage` as UTF-8.
inline std::string toUtf8(int codePage, std::string_view bytes) {
    if (codePage == kUtf8) return repairedUtf8(bytes);
    return toUtf8(toWide(codePage, bytes));
}

// Sets the Unicode text of `window`. A window of the ANSI interface (a dialog made by
// CreateDialogA, a class registered by RegisterClassA) would receive SetWindowTextW's message
// converted to the process's code page, losing every character outside it; its text is given
// to DefWindowProcW, which keeps it as it is, instead.
inline bool setWindowText(HWND window, const wchar_t* text) {
    if (IsWindowUnicode(window)) return SetWindowTextW(window, text) != FALSE;
    return DefWindowProcW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != FALSE;
}

// The Unicode text of `window`, read back as setWindowText leaves it: GetWindowTextW, which
// for a window of the ANSI interface would pass through the process's code page, reads such
// a window's text as DefWindowProcW keeps it (InternalGetWindowText).
inline std::wstring windowText(HWND window) {
    const bool unicode = IsWindowUnicode(window);
    const int length = unicode ? GetWindowTextLengthW(window) : int(DefWindowProcW(window, WM_GETTEXTLENGTH, 0, 0));
    if (length <= 0) return {};
    std::wstring text(std::size_t(length) + 1, L'\0');
    const int copied = unicode ? GetWindowTextW(window, &text[0], length + 1)
                               : InternalGetWindowText(window, &text[0], length + 1);
    text.resize(std::size_t(copied > 0 ? copied : 0));
    return text;
}

#else

namespace detail {

// The converter from the code page last asked for on this thread: opening one costs more
// than converting a short text, and a converter may serve only one thread at a time.
class ThreadConverter {
public:
    ~ThreadConverter() { close(); }
    iconv_t of(int codePage) {
        if (codePage != codePage_) {
            close();
            const std::string name = "CP" + std::to_string(codePage);
            converter_ = iconv_open("UTF-8", name.c_str());
            codePage_ = codePage;
        }
        if (converter_ != iconv_t(-1)) iconv(converter_, nullptr, nullptr, nullptr, nullptr);
        return converter_;
    }

private:
    void close() {
        if (converter_ != iconv_t(-1)) iconv_close(converter_);
        converter_ = iconv_t(-1);
    }
    int codePage_ = 0;
    iconv_t converter_ = iconv_t(-1);
};

}  // namespace detail

// `bytes` in code page `codePage` as UTF-8.
inline std::string toUtf8(int codePage, std::string_view bytes) {
    if (codePage == kUtf8) return repairedUtf8(bytes);
    thread_local detail::ThreadConverter cache;
    const iconv_t converter = cache.of(codePage);
    if (converter == iconv_t(-1)) return repairedUtf8(bytes);
    std::string out(bytes.size() * 3 + 16, '\0');  // no code page's character takes more
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    std::size_t used = 0;
    while (inLeft > 0) {
        char* to = &out[used];
        std::size_t outLeft = out.size() - used;
        const std::size_t result = iconv(converter, &in, &inLeft, &to, &outLeft);
        used = out.size() - outLeft;
        if (result != std::size_t(-1)) break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // EILSEQ: a byte that starts no character here; EINVAL: a character cut off at the end.
        std::string replacement;
        detail::appendUtf8(replacement, kReplacement);
        if (out.size() - used < replacement.size()) out.resize(out.size() * 2);
        out.replace(used, replacement.size(), replacement);
        used += replacement.size();
        ++in, --inLeft;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(used);
    return out;
}

#endif

}  // namespace hshtab::unicode

#endif
