// The fonts of a run of the preview, set up for this process alone: the symbol font of the
// caption buttons (Marlett, which Wine's packages install but a prefix does not list), and a
// team's own fonts (--fonts DIR), each added with AddFontResourceEx(FR_PRIVATE), so no other
// program and no setting of the Wine prefix changes; the stand-ins of dialog_fonts.h are found
// among the system's fonts. Then, for each table, the face its dialogs are drawn with.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace hshtab::preview {

class FontSetup {
public:
    // `teamFonts`: a folder of font files (.ttf, .ttc, .otf, .fon), or "".
    explicit FontSetup(const std::string& teamFonts);
    ~FontSetup();
    FontSetup(const FontSetup&) = delete;
    FontSetup& operator=(const FontSetup&) = delete;

    // Why the team's folder gave no font, or "".
    const std::string& error() const { return error_; }

    // The face a "MS Shell Dlg" dialog of a table is drawn with: the first of the candidates
    // (dialog_fonts.h) that this process has, else the face Wine gives Tahoma in a Western
    // run; matched the same whatever the locale of the run (see declareEveryCodePage).
    std::wstring shellFace(int primaryLanguage, int codePage);
    // The face a dialog whose template names `face` is drawn with in a table of that language:
    // the shell face above, else the face itself, its stand-in where it is a Windows face this
    // process lacks, or the face a Western run matches it with; the shell face where that has
    // no letter of a script Windows maps by character set (Japanese, Chinese, Korean, Thai,
    // Greek, Hebrew); pinned as above.
    std::wstring faceFor(const std::string& face, int primaryLanguage, int codePage);

private:
    void pin(const std::wstring& face);

    std::vector<std::wstring> added_;
    std::vector<HANDLE> copies_;      // the faces pinned, in memory
    std::vector<std::wstring> pinned_;
    std::map<std::pair<int, int>, std::wstring> shellFaces_;
    std::map<std::tuple<std::string, int, int>, std::wstring> faces_;
    std::string error_;
};

// Whether this process has a font of that family.
bool hasFontFamily(const std::wstring& face);

}  // namespace hshtab::preview
