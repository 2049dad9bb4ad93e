// The fonts of a run; see font_setup.h.
#include "preview/win32/font_setup.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "hshtab_code_page.hpp"
#include "preview/dialog_fonts.h"
#include "preview/win32/wide_text.h"

namespace hshtab::preview {

namespace {

// Decides which installed font stands for each face a dialog asks for, and loads fonts for this
// process alone. The constructor adds font files, faceFor() resolves a face for a language and
// code page and remembers the answer, and shellFace() does the same for the shell's dialog face. A
// chosen face goes through pin(), which loads altered in-memory copies of its files. The
// destructor unloads what was added, so the object must outlive the dialogs that use its fonts.
int CALLBACK noteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool isFontFile(const std::filesystem::path& path) {
    std::wstring extension = path.extension().wstring();
    // Lower case first, so that "ARIAL.TTF" is taken as well.
    for (auto& c : extension) c = wchar_t(towlower(c));
    return extension == L".ttf" || extension == L".ttc" || extension == L".otf" || extension == L".fon";
}

// Wine's own fonts, where its packages put them (the Z: drive is the root of the host).
constexpr wchar_t kMarlett[] = L"Z:\\usr\\share\\wine\\fonts\\marlett.ttf";

// A font selected into a DC of the screen.
class ScreenFont {
public:
    // GDI settles for some other font when the face is missing, so the requested name proves
    // nothing; face() asks the DC which font was really selected.
    ScreenFont(const std::wstring& face, int weight, BYTE charset) : dc_(CreateCompatibleDC(nullptr)) {
        LOGFONTW wanted{};
        wanted.lfHeight = -11;
        wanted.lfWeight = weight;
        wanted.lfCharSet = charset;
        lstrcpynW(wanted.lfFaceName, face.c_str(), LF_FACESIZE);
        font_ = CreateFontIndirectW(&wanted);
        old_ = SelectObject(dc_, font_);
    }
    ~ScreenFont() {
        // A font cannot be deleted properly while a DC holds it, so the old one is selected back
        // first.
        SelectObject(dc_, old_);
        DeleteObject(font_);
        DeleteDC(dc_);
    }
    ScreenFont(const ScreenFont&) = delete;
    ScreenFont& operator=(const ScreenFont&) = delete;

    std::wstring face() const {
        wchar_t name[LF_FACESIZE] = {};
        GetTextFaceW(dc_, LF_FACESIZE, name);
        return name;
    }

    // Characters from 0x10000 up count as not drawn: they take two UTF-16 units, and the lookup
    // here passes one.
    bool draws(char32_t character) const {
        const wchar_t text[] = {wchar_t(character), 0};
        WORD glyph = 0xFFFF;
        return character < 0x10000 && GetGlyphIndicesW(dc_, text, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
               glyph != 0xFFFF;
    }

    // The whole file of the font: the collection where it is one of several faces.
    std::vector<std::uint8_t> fileBytes() const {
        // The collection is asked for first, because table 0 of a face within one gives that face
        // alone. For a font outside a collection the first request fails and table 0 gives the
        // file. A font without such data, as a bitmap font, ends with an empty result.
        for (const DWORD table : {DWORD(0x66637474) /* 'ttcf' */, DWORD(0)}) {
            const DWORD size = GetFontData(dc_, table, 0, nullptr, 0);
            if (size == GDI_ERROR || size == 0) continue;
            std::vector<std::uint8_t> bytes(size);
            if (GetFontData(dc_, table, 0, bytes.data(), size) == size) return bytes;
        }
        return {};
    }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
};

}  // namespace

bool hasFontFamily(const std::wstring& face) {
    LOGFONTW wanted{};
    // DEFAULT_CHARSET finds the family whatever character sets it supports.
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face.c_str(), LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, noteFamily, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

FontSetup::FontSetup(const std::string& teamFonts) {
    if (!hasFontFamily(L"Marlett") && AddFontResourceExW(kMarlett, FR_PRIVATE, nullptr) > 0)
        added_.push_back(kMarlett);
    if (teamFonts.empty()) return;
    std::error_code failure;
    const std::filesystem::path folder(widened(teamFonts));
    // Counted apart from added_, which may already hold Marlett and would hide a folder without
    // fonts.
    std::size_t fonts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
        if (!entry.is_regular_file() || !isFontFile(entry.path())) continue;
        const std::wstring file = entry.path().wstring();
        if (AddFontResourceExW(file.c_str(), FR_PRIVATE, nullptr) > 0) {
            added_.push_back(file);
            ++fonts;
        }
    }
    // A folder that cannot be opened also leaves the count at 0, so the system's own message goes
    // first.
    if (failure) error_ = teamFonts + ": " + failure.message();
    else if (fonts == 0) error_ = teamFonts + ": holds no font this system can load (.ttf, .ttc, .otf, .fon)";
}

FontSetup::~FontSetup() {
    for (HANDLE copy : copies_) RemoveFontMemResourceEx(copy);
    // The flags must match those the file was added with, or it is not removed.
    for (const auto& file : added_) RemoveFontResourceExW(file.c_str(), FR_PRIVATE, nullptr);
}

std::wstring FontSetup::faceFor(const std::string& face, int primaryLanguage, int codePage) {
    if (face.empty()) return {};
    if (isShellDialogFace(face)) return shellFace(primaryLanguage, codePage);
    const auto key = std::make_tuple(face, primaryLanguage, codePage);
    if (const auto known = faces_.find(key); known != faces_.end()) return known->second;
    std::wstring chosen = widened(face);
    const std::string standIn = standInFor(face);
    if (!hasFontFamily(chosen) && !standIn.empty() && hasFontFamily(widened(standIn))) chosen = widened(standIn);
    else chosen = ScreenFont(chosen, FW_NORMAL, ANSI_CHARSET).face();
    // A Windows whose ANSI code page is the language's asks for the dialog's font in that
    // character set, so a face without the script gives way to one with it: the shell face.
    // Languages Windows writes in Unicode only keep the face, and their texts may show boxes.
    const int ansi = code_page::ofLanguage(primaryLanguage);
    const char32_t sample = scriptSample(primaryLanguage, codePage);
    // A sample of 0 means there is no character to test, and the face is kept.
    if (sample && ansi != 0 && ansi != code_page::kUtf8 && !ScreenFont(chosen, FW_NORMAL, ANSI_CHARSET).draws(sample))
        chosen = shellFace(primaryLanguage, codePage);
    // Has no effect after shellFace(), which has already pinned its face.
    pin(chosen);
    return faces_[key] = chosen;
}

std::wstring FontSetup::shellFace(int primaryLanguage, int codePage) {
    if (const auto known = shellFaces_.find({primaryLanguage, codePage}); known != shellFaces_.end())
        return known->second;
    const auto candidates = shellFaceCandidates(primaryLanguage, codePage);
    std::wstring face;
    // The last candidate is left out of the search and handed to GDI if no other is installed: of
    // three, the first two are looked up. The list must therefore hold at least one.
    for (std::size_t i = 0; i + 1 < candidates.size() && face.empty(); ++i)
        if (hasFontFamily(widened(candidates[i]))) face = widened(candidates[i]);
    if (face.empty()) face = ScreenFont(widened(candidates.back()), FW_NORMAL, ANSI_CHARSET).face();
    pin(face);
    return shellFaces_[{primaryLanguage, codePage}] = face;
}

void FontSetup::pin(const std::wstring& face) {
    if (std::find(pinned_.begin(), pinned_.end(), face) != pinned_.end()) return;
    // Noted before loading, so a face whose data cannot be had is not tried again.
    pinned_.push_back(face);
    std::vector<std::uint8_t> regular;
    for (const int weight : {FW_NORMAL, FW_BOLD}) {
        auto bytes = ScreenFont(face, weight, ANSI_CHARSET).fileBytes();
        // `regular` starts empty, so this also skips a regular face that gave no bytes.
        if (bytes == regular) continue;  // a bold made from the regular face, or a collection of both
        // Copied before declareEveryCodePage() gets the bytes, so the bold face is compared with
        // the file as it was read.
        if (weight == FW_NORMAL) regular = bytes;
        // AddFontMemResourceEx requires this count, though only the handle is used. The system
        // keeps its own copy of the font, so `bytes` may go after the call.
        DWORD count = 0;
        if (declareEveryCodePage(bytes))
            if (HANDLE copy = AddFontMemResourceEx(bytes.data(), DWORD(bytes.size()), nullptr, &count))
                copies_.push_back(copy);
    }
}

}  // namespace hshtab::preview
