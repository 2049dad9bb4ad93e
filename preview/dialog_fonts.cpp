// The fonts of each language's dialogs; see dialog_fonts.h.
#include "preview/dialog_fonts.h"

#include <algorithm>
#include <cctype>

namespace hshtab::preview {

namespace {

constexpr char kWestern[] = "Tahoma";

struct LanguageFace {
    int primaryLanguage;
    int codePage;    // 0 for any
    char32_t sample; // a letter of the language's script
    FaceRow row;
};

// Windows' own resolution of "MS Shell Dlg" on a system of each language, and the free font
// closest in its metrics that Debian has. Wine's Tahoma holds Latin, Cyrillic and Arabic, but
// no Greek, Hebrew or Thai, which Windows' Tahoma has.
const LanguageFace kFaces[] = {
    {0x11, 0, U'\u3042', {"Japanese", "MS UI Gothic", "IPAPGothic", "fonts-ipafont-gothic"}},
    {0x04, 936, U'\u4E2D', {"Simplified Chinese", "SimSun", "WenQuanYi Zen Hei", "fonts-wqy-zenhei"}},
    {0x04, 950, U'\u4E2D', {"Traditional Chinese", "PMingLiU", "WenQuanYi Zen Hei", "fonts-wqy-zenhei"}},
    {0x12, 0, U'\uD55C', {"Korean", "Gulim", "NanumGothic", "fonts-nanum"}},
    {0x1E, 0, U'\u0E01', {"Thai", "Tahoma", "Loma", "fonts-tlwg-loma"}},
    {0x08, 0, U'\u03B1', {"Greek", "Tahoma", "DejaVu Sans", "fonts-dejavu-core"}},
    {0x0D, 0, U'\u05D0', {"Hebrew", "Tahoma", "DejaVu Sans", "fonts-dejavu-core"}},
    {0x39, 0, U'\u0915', {"Hindi", "Mangal", "Lohit Devanagari", "fonts-lohit-deva"}},
    {0x4E, 0, U'\u0915', {"Marathi", "Mangal", "Lohit Devanagari", "fonts-lohit-deva"}},
    {0x57, 0, U'\u0915', {"Konkani", "Mangal", "Lohit Devanagari", "fonts-lohit-deva"}},
    {0x4F, 0, U'\u0915', {"Sanskrit", "Mangal", "Lohit Devanagari", "fonts-lohit-deva"}},
    {0x61, 0, U'\u0915', {"Nepali", "Mangal", "Lohit Devanagari", "fonts-lohit-deva"}},
    {0x4A, 0, U'\u0C15', {"Telugu", "Gautami", "Lohit Telugu", "fonts-lohit-telu"}},
};

bool sameFace(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

void putUnit(std::vector<std::uint8_t>& out, char16_t unit) {
    out.push_back(std::uint8_t(unit & 0xFF));
    out.push_back(std::uint8_t(unit >> 8));
}

std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}
std::uint16_t be16(const std::vector<std::uint8_t>& b, std::size_t at) { return std::uint16_t(b[at] << 8 | b[at + 1]); }

// Bits of ulCodePageRange1 for 1252, 1250, 1251, 1253 to 1258 (0 to 8), 874 (16), 932, 936,
// 949 and 950 (17 to 20): every ANSI code page a run of Wine can have.
constexpr std::uint32_t kEveryAnsiCodePage = 0x1FF | 0x1F0000;

bool declareInFace(std::vector<std::uint8_t>& font, std::size_t face) {
    if (face > font.size() || font.size() - face < 12) return false;
    const std::size_t tables = be16(font, face + 4);
    if (font.size() - face - 12 < tables * 16) return false;
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t entry = face + 12 + i * 16;
        if (be32(font, entry) != 0x4F532F32) continue;  // 'OS/2'
        const std::size_t at = be32(font, entry + 8), length = be32(font, entry + 12);
        // ulCodePageRange1 is the 4 bytes at 78, from version 1 on.
        if (at > font.size() || length < 86 || font.size() - at < length || be16(font, at) < 1) return false;
        for (int k = 0; k < 4; ++k) font[at + 78 + std::size_t(k)] |= std::uint8_t(kEveryAnsiCodePage >> (24 - 8 * k));
        return true;
    }
    return false;
}

}  // namespace

bool declareEveryCodePage(std::vector<std::uint8_t>& font) {
    if (font.size() < 12) return false;
    if (be32(font, 0) != 0x74746366) return declareInFace(font, 0);  // not 'ttcf'
    const std::size_t faces = be32(font, 8);
    if ((font.size() - 12) / 4 < faces || faces == 0) return false;
    for (std::size_t i = 0; i < faces; ++i)
        if (!declareInFace(font, be32(font, 12 + i * 4))) return false;
    return true;
}

const std::vector<FaceRow>& faceRows() {
    static const std::vector<FaceRow> rows = [] {
        std::vector<FaceRow> all;
        for (const auto& face : kFaces) all.push_back(face.row);
        return all;
    }();
    return rows;
}

bool isShellDialogFace(std::string_view face) {
    return sameFace(face, "MS Shell Dlg") || sameFace(face, "MS Shell Dlg 2");
}

std::vector<std::string> shellFaceCandidates(int primaryLanguage, int codePage) {
    std::vector<std::string> faces;
    for (const auto& face : kFaces)
        if (face.primaryLanguage == primaryLanguage && (face.codePage == 0 || face.codePage == codePage)) {
            faces.push_back(face.row.windows);
            faces.push_back(face.row.standIn);
        }
    // A Windows face the team gave no copy of, and no stand-in found: what Wine draws.
    faces.push_back(kWestern);
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    return faces;
}

char32_t scriptSample(int primaryLanguage, int codePage) {
    for (const auto& face : kFaces)
        if (face.primaryLanguage == primaryLanguage && (face.codePage == 0 || face.codePage == codePage))
            return face.sample;
    return 0;
}

std::string standInFor(std::string_view windowsFace) {
    for (const auto& face : kFaces)
        if (sameFace(windowsFace, face.row.windows) && !sameFace(windowsFace, kWestern)) return face.row.standIn;
    return {};
}

std::vector<std::uint8_t> withFontFace(Bytes bytes, const DialogTemplate& dialog, const std::u16string& face) {
    if (dialog.faceEnd == 0 || dialog.faceEnd > bytes.size()) return {bytes.begin(), bytes.end()};
    std::vector<std::uint8_t> out(bytes.begin(), bytes.begin() + std::ptrdiff_t(dialog.faceOffset));
    for (const char16_t unit : face) putUnit(out, unit);
    putUnit(out, 0);
    // The first control starts at the next multiple of 4 after the face, in both copies.
    const std::size_t controls = std::min(bytes.size(), (dialog.faceEnd + 3) & ~std::size_t(3));
    out.resize((out.size() + 3) & ~std::size_t(3), 0);
    out.insert(out.end(), bytes.begin() + std::ptrdiff_t(controls), bytes.end());
    return out;
}

}  // namespace hshtab::preview
