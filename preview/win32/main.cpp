// hshtab-preview [--out DIR] [--names HEADER]... [--language LANGID] [--fonts DIR] MODULE TABLE...: every dialog of a program, DLL or RES file,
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
#include "preview/module_resources.h"
#include "preview/pe_resources.h"
#include "preview/preview_command.h"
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
#include "tools/file_kind.h"

namespace hshtab::preview {
namespace {

// As diff and grep give it: findings are not a failure of the run.
enum Exit : int { kSuccess = 0, kFindings = 1, kFailed = 2 };

struct Options {
    std::string out = "preview";
    std::vector<std::string> headers;
    std::optional<std::uint16_t> language;
    std::string fonts;  // --fonts DIR: a team's own fonts, used before the stand-ins
    std::string module;
    std::vector<std::string> tables;
};

// The words after the program's name, read against its table (preview/preview_command.h);
// false once the mistake has been told the one way.
bool parse(int argc, char** argv, Options& options) {
    const auto& program = previewProgram();
    const auto parsed = cli::parseProgram(program, {argv + 1, std::size_t(argc - 1)});
    if (!parsed) return false;
    if (const char* out = parsed->value("out")) options.out = out;
    for (const char* header : parsed->values("names")) options.headers.push_back(header);
    if (const char* fonts = parsed->value("fonts")) options.fonts = fonts;
    if (const char* language = parsed->value("language")) {
        if (!(options.language = parseLanguage(language))) {
            cli::usageError(program.name, std::string("option '--language' takes a language such as 0x0407, 1031 or "
                                                      "de-DE, not '") + language + "'");
            return false;
        }
    }
    options.module = parsed->operands()[0];
    options.tables.assign(parsed->operands().begin() + 1, parsed->operands().end());
    return true;
}

void error(const std::string& message) {
    std::fprintf(stderr, "hshtab-preview: error: %s\n", message.c_str());
}

// A resource script, told by its name: to the file kinds it is a text source like any other.
bool isResourceScript(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    for (auto& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".rc" || extension == ".dlg";
}

// Whether the file's start holds no NUL: text, not the bytes of some other program's file.
bool looksLikeText(const std::string& path) {
    const tool::FileGlance glance(path.c_str());
    return glance.isReadable() && glance.text().substr(0, 4096).find('\0') == std::string_view::npos;
}

// What a file given in the wrong place is, and what makes the file that belongs there.
std::string misplaced(const std::string& path, const char* belongs) {
    const std::string not_ = std::string(", not ") + belongs + "; ";
    if (isResourceScript(path))
        return "a resource script" + not_ + "windres -O res " + path + " -o NAME.res makes the RES file to give as MODULE";
    const auto kind = tool::kindOfFile(path.c_str());
    if (!kind || (*kind == tool::FileKind::source && !looksLikeText(path))) return {};
    switch (*kind) {
    case tool::FileKind::table: return "a string table" + not_ + "the order is hshtab-preview MODULE TABLE...";
    case tool::FileKind::po:
        return "a PO file" + not_ + "hshtab po import " + path + " SOURCE, then hshtab build SOURCE TABLE, make the table";
    case tool::FileKind::source: return "a text source" + not_ + "hshtab build " + path + " TABLE makes the table";
    }
    return {};
}

std::string tableProblem(const std::string& path) {
    const platform::FileContents contents(path.c_str());
    if (!contents.status().isOk()) return contents.status().message();
    format::FrameFault fault{};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(contents.bytes().data());
    if (format::TableView::open({bytes, contents.bytes().size()}, &fault)) return {};
    const Bytes file(bytes, contents.bytes().size());
    if (looksLikeModule(file) || looksLikeResFile(file))
        return "a program, DLL or RES file, not a string table; the order is hshtab-preview MODULE TABLE...";
    if (const auto what = misplaced(path, "a string table"); !what.empty() && !what.starts_with("a string table"))
        return what;
    return describe(fault);
}

// A name for a file: letters, digits, '.', '-' and '_' kept, anything else '_'.
std::string fileNamePart(const std::string& text) {
    std::string out;
    // The unsigned char keeps std::isalnum defined for bytes from 0x80 up, and the test against
    // 0x80 turns them into '_' whatever the locale calls a letter: a two-byte UTF-8 character
    // becomes "__".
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

// Measures the whole window, frame included, after it is created but before DialogPicture
// allocates anything. A side of exactly 8192 still passes; at 3 bytes a pixel, 8192 x 8192 takes
// 201,326,592 bytes.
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
        for (std::size_t i = 0; i < tables_.size(); ++i) {
            const std::string where = row.dialog + " with " + tables_[i].path;
            const TableToCheck check{tables_[i].set, i == 0 ? nullptr : tables_[0].set, tables_[i].codePage};
            try {
                row.cells.push_back(show(resource, resource.dialog, tables_[i], check, where));
            } catch (const std::bad_alloc&) {
                row.cells.push_back(failed(where, "not enough memory for its picture"));
            }
        }
        page_.rows.push_back(std::move(row));
    }

    // Both pages, each written whole or not at all.
    bool writePages() {
        // The findings page is not tried when the index page fails. When only the findings page
        // fails, the new index page stays in place and the result is still false.
        return writePage(kIndexPage, renderPage(page_)) && writePage(kFindingsPage, renderFindingsPage(page_));
    }

    std::size_t findings() const { return findings_; }
    bool picturesWritten() const { return picturesWritten_; }

private:
    // The status is carried from step to step, so the first failure skips the rest: without a
    // complete write there is no commit, and the page of an earlier run is not replaced. A failure
    // is printed but not added to findings_; run() learns of it from the result.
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

    // Reports the failure and makes the cell that stands for it. The report already counts it as a
    // finding, so callers must not count it again.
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
        CheckedDialog checked = checkDialog(window.window(), check, names_, options_.module, where);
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
            picturesWritten_ = false;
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
        // Only the file name of the table counts, so de/app.hsh and fr/app.hsh both give "app";
        // the numbering below keeps their pictures apart.
        const std::string stem = std::filesystem::path(table).stem().string();
        const std::string base = fileNamePart(dialog) + "." + fileNamePart(stem);
        std::string name = base + ".png";
        // insert() tells whether the name was still free. The second IDD_SETTINGS.app.png of a run
        // becomes IDD_SETTINGS.app-2.png, the third IDD_SETTINGS.app-3.png.
        for (int n = 2; !pictures_.insert(name).second; ++n) name = base + "-" + std::to_string(n) + ".png";
        return name;
    }

    // Findings are printed and counted together here, which keeps the total in run() in step with
    // what was reported.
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
    std::size_t findings_ = 0;
    bool picturesWritten_ = true;
};

// The dialogs of the language asked for, or all of them.
std::vector<DialogResource> chosenDialogs(const std::vector<DialogResource>& dialogs,
                                          std::optional<std::uint16_t> language) {
    return language ? dialogsInLanguage(dialogs, *language) : dialogs;
}

// "FILE: menu 202 in 0x0409: menu template cut short: ... (byte 1234)", for each damage.
void reportDamage(const std::string& module, const std::vector<ResourceDamage>& damage) {
    for (const auto& d : damage) error(module + ": " + d.what + " (byte " + std::to_string(d.position) + ")");
}

bool severalLanguages(const std::vector<DialogResource>& dialogs) {
    // Comparing with the first dialog is enough: if none differs from it, all are alike. For an
    // empty list the lambda is not called, so front() is not reached.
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
    // The handles are dropped on purpose of lifetime: the libraries stay loaded until the process
    // ends, because the window classes they register are needed for as long as dialogs are
    // created.
    LoadLibraryA("riched20.dll");
    LoadLibraryA("riched32.dll");
    LoadLibraryA("msftedit.dll");
}

int run(int argc, char** argv) {
    Options options;
    if (cli::asksForHelp({argv + 1, std::size_t(argc - 1)})) {
        std::fputs(cli::programHelp(previewProgram()).c_str(), stdout);
        return kSuccess;
    }
    if (!parse(argc, argv, options)) return kFailed;  // the parser has told why
    for (const auto& table : options.tables)
        if (const auto problem = tableProblem(table); !problem.empty()) {
            error(table + ": " + problem);
            return kFailed;
        }
    ResourceNames names;
    for (const auto& header : options.headers) {
        const platform::FileContents contents(header.c_str());
        if (!contents.status().isOk()) {
            error(header + ": " + contents.status().message());
            return kFailed;
        }
        names.read({contents.bytes().data(), contents.bytes().size()});
    }
    const ModuleDialogs module = readModuleDialogs(options.module);
    if (!module.error.empty()) {
        const std::string what = module.recognised ? "" : misplaced(options.module, "a program, DLL or RES file");
        error(options.module + ": " + (what.empty() ? module.error : what));
        return kFailed;
    }
    reportDamage(options.module, module.damage);
    std::error_code failure;
    std::filesystem::create_directories(options.out, failure);
    if (failure) {
        error(options.out + ": " + failure.message());
        return kFailed;
    }
    const auto dialogs = chosenDialogs(module.dialogs, options.language);
    if (options.language && dialogs.empty()) {
        error(options.module + ": no dialog is in language " + languageName(*options.language));
        return kFailed;
    }
    FontSetup fonts(options.fonts);
    if (!fonts.error().empty()) {
        error(fonts.error());
        return kFindings;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    registerSystemControls();
    bool written = false, pictures = false;
    std::size_t findings = 0;
    {
        const ModuleInstance resources(module.used);
        Preview preview(options, names, !options.language && severalLanguages(dialogs), resources.instance(), fonts);
        for (const auto& dialog : dialogs) preview.addDialog(dialog);
        written = preview.writePages();
        pictures = preview.picturesWritten();
        findings = preview.findings();
    }
    CoUninitialize();
    std::printf("%zu dialog(s) with %zu table(s): %zu finding(s); ", dialogs.size(), options.tables.size(), findings);
    if (written) std::printf("the page is %s/%s\n", options.out.c_str(), kIndexPage);
    else std::printf("no page was written\n");
    if (!written || !pictures || !module.damage.empty()) return kFailed;
    return findings == 0 ? kSuccess : kFindings;
}

}  // namespace
}  // namespace hshtab::preview

int main(int argc, char** argv) { return hshtab::preview::run(argc, argv); }
