// hshtab-preview [--out DIR] [--names HEADER]... [--language LANGID] MODULE TABLE...: every dialog of a program, DLL or RES file,
// translated with every table, as pictures and an HTML page, with the texts that do not fit.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "format/table_view.h"
#include "hshtab.h"
#include "platform/file_io.h"
#include "preview/dialog_template.h"
#include "preview/preview_findings.h"
#include "preview/preview_page.h"
#include "preview/resource_names.h"
#include "preview/win32/dialog_check.h"
#include "preview/win32/dialog_picture.h"
#include "preview/win32/font_setup.h"
#include "preview/win32/hidden_dialog.h"
#include "preview/win32/module_dialogs.h"
#include "preview/win32/module_instance.h"
#include "preview/win32/non_client.h"
#include "preview/win32/png_writer.h"
#include "preview/win32/table_translation.h"

namespace hshtab::preview {
namespace {

enum Exit : int { kSuccess = 0, kFindings = 1, kUsage = 2 };

constexpr char kUsageText[] =
    "usage: hshtab-preview [--out DIR] [--names HEADER]... [--language LANGID] MODULE TABLE...\n"
    "\n"
    "Creates every dialog of MODULE (a program or DLL, whose resources are read from the file,\n"
    "or a compiled .res file) without running any of its code, translates it with each TABLE\n"
    "(.hsh; the first is the base the others are held against) as translateDlgText\n"
    "does, in the ANSI code page of each table's language, and writes DIR/index.html (DIR\n"
    "defaults to \"preview\") with a PNG picture of each dialog in each table, and\n"
    "DIR/findings.html with only the dialogs and tables that have findings. Each text that\n"
    "does not fit its control, runs into a neighbouring control, is still a key the table has\n"
    "no text for, or holds a byte its code page does not define is named on stderr:\n"
    "  MODULE: dialog 101 with TABLE, control 1003 (Button): warning: \"...\" needs 143 px, has 96 px\n"
    "Classes the program would register itself are drawn as labelled placeholders.\n"
    "--names HEADER reads the #define lines of a resource header (resource.h), so that\n"
    "dialogs the module holds by number are named: \"dialog IDD_SETTINGS (101)\".\n"
    "--language LANGID (0x0407, 1031 or de-DE) shows only the dialogs of that language; without\n"
    "it, a module with dialogs in several languages shows each language as a row of its own,\n"
    "named by it: \"dialog 101 in de-DE\".\n"
    "Each table is drawn in the font a Windows of its language gives \"MS Shell Dlg\" (or a free\n"
    "font of close metrics); --fonts DIR adds the font files in DIR (copies of Windows' own,\n"
    "say), used first. A character no font of the dialog can draw is named (no-glyph).\n"
    "\n"
    "Exit status: 0 when every text fits, 1 when anything was found or failed, 2 wrong usage.\n";

struct Options {
    std::string out = "preview";
    std::vector<std::string> headers;
    std::optional<std::uint16_t> language;
    std::string fonts;  // a team's own fonts, used before the stand-ins
    std::string module;
    std::vector<std::string> tables;
};

bool parse(int argc, char** argv, Options& options) {
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--out" && i + 1 < argc) options.out = argv[++i];
        else if (word.rfind("--out=", 0) == 0) options.out = word.substr(6);
        else if (word == "--fonts" && i + 1 < argc) options.fonts = argv[++i];
        else if (word.rfind("--fonts=", 0) == 0) options.fonts = word.substr(8);
        else if (word == "--names" && i + 1 < argc) options.headers.push_back(argv[++i]);
        else if (word.rfind("--names=", 0) == 0) options.headers.push_back(word.substr(8));
        else if (word == "--language" && i + 1 < argc) {
            if (!(options.language = parseLanguage(argv[++i]))) return false;
        } else if (word.rfind("--language=", 0) == 0) {
            if (!(options.language = parseLanguage(word.substr(11)))) return false;
        }
        else if (word.size() > 1 && word[0] == '-') return false;
        else words.push_back(word);
    }
    if (words.size() < 2 || options.out.empty()) return false;
    options.module = words[0];
    options.tables.assign(words.begin() + 1, words.end());
    return true;
}

void error(const std::string& message) {
    std::fprintf(stderr, "hshtab-preview: error: %s\n", message.c_str());
}

std::string tableProblem(const std::string& path) {
    const platform::FileContents contents(path.c_str());
    if (!contents.status().isOk()) return contents.status().message();
    format::FrameFault fault{};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(contents.bytes().data());
    if (!format::TableView::open({bytes, contents.bytes().size()}, &fault)) return describe(fault);
    return {};
}

// A name for a file: letters, digits, '.', '-' and '_' kept, anything else '_'.
std::string fileNamePart(const std::string& text) {
    std::string out;
    for (const unsigned char c : text)
        out += (std::isalnum(c) || c == '.' || c == '-' || c == '_') && c < 0x80 ? char(c) : '_';
    return out;
}

// A table of the run, opened once: the base (the first) is held against every other one.
struct Table {
    std::string path;
    StringSet* set;
    UINT codePage;       // in which the table's texts are shown
    int language;        // its primary language, or 0
    std::wstring face;   // that "MS Shell Dlg" stands for in its language, and its captions' face
};

// No screen is this wide or tall (8K screens are 7,680 by 4,320 pixels): a dialog larger than
// this comes of an absurd font or size, and its picture would not fit in memory.
constexpr LONG kLargestSide = 8192;

std::optional<std::string> tooLarge(HWND dialog) {
    RECT r;
    GetWindowRect(dialog, &r);
    const LONG width = r.right - r.left, height = r.bottom - r.top;
    if (width <= kLargestSide && height <= kLargestSide) return std::nullopt;
    return "the dialog would be " + std::to_string(width) + " x " + std::to_string(height) +
           " px, larger than any screen (its font or size is absurd)";
}

class Preview {
public:
    Preview(const Options& options, const ResourceNames& names, bool nameLanguages, HINSTANCE module,
            FontSetup& fonts)
        : options_(options), names_(names), nameLanguages_(nameLanguages), module_(module), fonts_(fonts) {
        page_.module = options.module;
        page_.tables = options.tables;
        for (const auto& path : options.tables) {
            StringSet* set = initStringSet(path.c_str());
            const UINT codePage = tableCodePage(set);
            const int language = tablePrimaryLanguage(set);
            tables_.push_back({path, set, codePage, language, fonts.shellFace(language, int(codePage))});
        }
    }
    ~Preview() {
        for (const auto& table : tables_) freeStringSet(table.set);
    }
    Preview(const Preview&) = delete;
    Preview& operator=(const Preview&) = delete;

    void addDialog(const DialogResource& resource) {
        PageRow row{dialogName(resource), {}};
        TemplateFault fault{};
        const auto dialog = readDialogTemplate(resource.bytes, &fault);
        for (std::size_t i = 0; i < tables_.size(); ++i) {
            const std::string where = row.dialog + " with " + tables_[i].path;
            const TableToCheck check{tables_[i].set, i == 0 ? nullptr : tables_[0].set, tables_[i].codePage};
            if (!dialog) {
                row.cells.push_back(failed(where, describe(fault)));
                continue;
            }
            try {
                row.cells.push_back(show(resource, *dialog, tables_[i], check, where));
            } catch (const std::bad_alloc&) {
                row.cells.push_back(failed(where, "not enough memory for its picture"));
            }
        }
        page_.rows.push_back(std::move(row));
    }

    // Both pages, each written whole or not at all.
    bool writePages() {
        return writePage(kIndexPage, renderPage(page_)) && writePage(kFindingsPage, renderFindingsPage(page_));
    }

    std::size_t findings() const { return findings_; }

private:
    bool writePage(const char* name, const std::string& html) {
        const std::string path = (std::filesystem::path(options_.out) / name).string();
        platform::ReplacementFile file(path.c_str());
        const platform::ConstBytes pieces[] = {
            {reinterpret_cast<const std::uint8_t*>(html.data()), html.size()}};
        auto status = file.status();
        if (status.isOk()) status = file.write(pieces);
        if (status.isOk()) status = file.commit(platform::ReplacementFile::Mode::replace);
        if (!status.isOk()) error(path + ": " + status.message());
        return status.isOk();
    }

    // "dialog IDD_SETTINGS (101)", and " in de-DE" where the module holds several languages.
    std::string dialogName(const DialogResource& resource) const {
        std::string name = dialogLabel(resource.name, names_);
        if (nameLanguages_) name += " in " + languageName(resource.language);
        return name;
    }

    PictureCell failed(const std::string& where, const std::string& why) {
        report(previewFinding(options_.module, where, "", kDialogFails, base::Severity::error,
                              "cannot be shown: " + why));
        PictureCell cell;
        cell.failure = "cannot be shown: " + why;
        return cell;
    }

    PictureCell show(const DialogResource& resource, const DialogTemplate& dialog, const Table& table,
                     const TableToCheck& check, const std::string& where) {
        const HiddenDialog window(resource.bytes, dialog, module_,
                                  fonts_.faceFor(dialog.fontFace, table.language, int(table.codePage)));
        setCaptionFace(table.face);
        if (!window.window()) return failed(where, window.error());
        if (const auto why = tooLarge(window.window())) return failed(where, *why);
        CheckedDialog checked = checkDialog(window.window(), check, options_.module, where);
        const DialogPicture picture(window.window());
        PictureCell cell;
        cell.picture = pictureName(resource, table.path);
        cell.width = picture.width();
        cell.height = picture.height();
        const POINT o = picture.clientOrigin();
        for (auto& control : checked.controls) {
            if (auto& r = control.outline) *r = {r->left + o.x, r->top + o.y, r->right + o.x, r->bottom + o.y};
            cell.controls.push_back(std::move(control));
        }
        for (auto& finding : checked.findings) report(std::move(finding));
        const std::string path = (std::filesystem::path(options_.out) / cell.picture).string();
        if (const auto status = writePng(path, picture); !status.isOk()) {
            error(path + ": " + status.message());
            ++findings_;
            cell.picture.clear();
            cell.failure = "no picture: " + status.message();
        }
        return cell;
    }

    // "IDD_SETTINGS.de-DE.strings.de.png": the dialog as --names names it, its language where
    // the module holds several, then the table's name without ".hsh"; unique on the page.
    std::string pictureName(const DialogResource& resource, const std::string& table) {
        std::string dialog = describe(resource.name);
        if (const auto* number = std::get_if<std::uint16_t>(&resource.name))
            if (const auto symbol = names_.nameOf(*number)) dialog = *symbol;
        if (nameLanguages_) dialog.append(".").append(languageName(resource.language));
        const std::string stem = std::filesystem::path(table).stem().string();
        const std::string base = fileNamePart(dialog) + "." + fileNamePart(stem);
        std::string name = base + ".png";
        for (int n = 2; !pictures_.insert(name).second; ++n) name = base + "-" + std::to_string(n) + ".png";
        return name;
    }

    void report(base::Finding finding) {
        printer_.report(std::move(finding));
        ++findings_;
    }

    const Options& options_;
    const ResourceNames& names_;
    const bool nameLanguages_;
    std::vector<Table> tables_;
    HINSTANCE module_;
    FontSetup& fonts_;
    PreviewPage page_;
    std::set<std::string> pictures_;
    PreviewFindingPrinter printer_;
    std::size_t findings_ = 0;  // and pictures that could not be written
};

// The dialogs of the language asked for, or all of them.
std::vector<DialogResource> chosenDialogs(std::vector<DialogResource> dialogs, std::optional<std::uint16_t> language) {
    if (language)
        std::erase_if(dialogs, [&](const DialogResource& d) { return d.language != *language; });
    return dialogs;
}

bool severalLanguages(const std::vector<DialogResource>& dialogs) {
    return std::any_of(dialogs.begin(), dialogs.end(),
                       [&](const DialogResource& d) { return d.language != dialogs.front().language; });
}

// The controls of comctl32 and the rich edit controls are the system's, so they are drawn as
// themselves; only classes no DLL of the system registers become placeholders.
void registerSystemControls() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_DATE_CLASSES |
                                                       ICC_USEREX_CLASSES | ICC_COOL_CLASSES |
                                                       ICC_INTERNET_CLASSES | ICC_PAGESCROLLER_CLASS |
                                                       ICC_NATIVEFNTCTL_CLASS | ICC_LINK_CLASS};
    InitCommonControlsEx(&controls);
    LoadLibraryA("riched20.dll");
    LoadLibraryA("riched32.dll");
    LoadLibraryA("msftedit.dll");
}

int run(int argc, char** argv) {
    Options options;
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsageText, stdout);
        return kSuccess;
    }
    if (!parse(argc, argv, options)) {
        std::fputs(kUsageText, stderr);
        return kUsage;
    }
    for (const auto& table : options.tables)
        if (const auto problem = tableProblem(table); !problem.empty()) {
            error(table + ": " + problem);
            return kFindings;
        }
    ResourceNames names;
    for (const auto& header : options.headers) {
        const platform::FileContents contents(header.c_str());
        if (!contents.status().isOk()) {
            error(header + ": " + contents.status().message());
            return kFindings;
        }
        names.read({contents.bytes().data(), contents.bytes().size()});
    }
    const ModuleDialogs module = readModuleDialogs(options.module);
    if (!module.error.empty()) {
        error(options.module + ": " + module.error);
        return kFindings;
    }
    std::error_code failure;
    std::filesystem::create_directories(options.out, failure);
    if (failure) {
        error(options.out + ": " + failure.message());
        return kFindings;
    }
    const auto dialogs = chosenDialogs(module.dialogs, options.language);
    if (options.language && dialogs.empty()) {
        error(options.module + ": no dialog is in language " + languageName(*options.language));
        return kFindings;
    }
    FontSetup fonts(options.fonts);
    if (!fonts.error().empty()) {
        error(fonts.error());
        return kFindings;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    registerSystemControls();
    bool written = false;
    std::size_t findings = 0;
    {
        const ModuleInstance resources(options.module);
        Preview preview(options, names, !options.language && severalLanguages(dialogs), resources.instance(), fonts);
        for (const auto& dialog : dialogs) preview.addDialog(dialog);
        written = preview.writePages();
        findings = preview.findings();
    }
    CoUninitialize();
    std::printf("%zu dialog(s) with %zu table(s): %zu finding(s); ", dialogs.size(), options.tables.size(), findings);
    if (written) std::printf("the page is %s/%s\n", options.out.c_str(), kIndexPage);
    else std::printf("no page was written\n");
    return written && findings == 0 ? kSuccess : kFindings;
}

}  // namespace
}  // namespace hshtab::preview

int main(int argc, char** argv) { return hshtab::preview::run(argc, argv); }
