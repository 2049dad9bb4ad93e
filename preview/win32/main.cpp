// hshtab-preview [--out DIR] [--names HEADER]... MODULE TABLE...: every dialog of a program, DLL or RES file,
// translated with every table, as pictures and an HTML page, with the texts that do not fit.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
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
#include "preview/win32/hidden_dialog.h"
#include "preview/win32/module_dialogs.h"
#include "preview/win32/module_instance.h"
#include "preview/win32/png_writer.h"

namespace hshtab::preview {
namespace {

enum Exit : int { kSuccess = 0, kFindings = 1, kUsage = 2 };

constexpr char kUsageText[] =
    "usage: hshtab-preview [--out DIR] [--names HEADER]... MODULE TABLE...\n"
    "\n"
    "Creates every dialog of MODULE (a program or DLL, opened as data, or a compiled .res file)\n"
    "without running any of its code, translates it with each TABLE (.hsh) as translateDlgText\n"
    "does, and writes DIR/index.html (DIR defaults to \"preview\") with a PNG picture of each\n"
    "dialog in each table. Each text that does not fit its control, now runs into a neighbouring\n"
    "control, or is still a key the table has no text for is named on stderr:\n"
    "  MODULE: dialog 101 with TABLE, control 1003 (Button): warning: \"...\" needs 143 px, has 96 px\n"
    "Classes the program would register itself are drawn as labelled placeholders.\n"
    "--names HEADER reads the #define lines of a resource header (resource.h), so that\n"
    "dialogs the module holds by number are named: \"dialog IDD_SETTINGS (101)\".\n"
    "\n"
    "Exit status: 0 when every text fits, 1 when anything was found or failed, 2 wrong usage.\n";

struct Options {
    std::string out = "preview";
    std::vector<std::string> headers;
    std::string module;
    std::vector<std::string> tables;
};

bool parse(int argc, char** argv, Options& options) {
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--out" && i + 1 < argc) options.out = argv[++i];
        else if (word.rfind("--out=", 0) == 0) options.out = word.substr(6);
        else if (word == "--names" && i + 1 < argc) options.headers.push_back(argv[++i]);
        else if (word.rfind("--names=", 0) == 0) options.headers.push_back(word.substr(8));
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

class Preview {
public:
    Preview(const Options& options, const ResourceNames& names, HINSTANCE module)
        : options_(options), names_(names), module_(module) {
        page_.module = options.module;
        page_.tables = options.tables;
    }

    void addDialog(const DialogResource& resource) {
        PageRow row{dialogLabel(resource.name, names_), {}};
        TemplateFault fault{};
        const auto dialog = readDialogTemplate(resource.bytes, &fault);
        for (const auto& table : options_.tables) {
            const std::string where = row.dialog + " with " + table;
            if (!dialog) row.cells.push_back(failed(where, describe(fault)));
            else row.cells.push_back(show(resource, *dialog, table, where));
        }
        page_.rows.push_back(std::move(row));
    }

    bool writePage() {
        const std::string path = (std::filesystem::path(options_.out) / "index.html").string();
        const std::string html = renderPage(page_);
        platform::ReplacementFile file(path.c_str());
        const platform::ConstBytes pieces[] = {
            {reinterpret_cast<const std::uint8_t*>(html.data()), html.size()}};
        auto status = file.status();
        if (status.isOk()) status = file.write(pieces);
        if (status.isOk()) status = file.commit(platform::ReplacementFile::Mode::replace);
        if (!status.isOk()) error(path + ": " + status.message());
        return status.isOk();
    }

    std::size_t findings() const { return findings_; }

private:
    PictureCell failed(const std::string& where, const std::string& why) {
        report(previewFinding(options_.module, where, "", kDialogFails, base::Severity::error,
                              "cannot be shown: " + why));
        return PictureCell{{}, 0, 0, {}, {}, "cannot be shown: " + why};
    }

    PictureCell show(const DialogResource& resource, const DialogTemplate& dialog,
                     const std::string& table, const std::string& where) {
        StringSet* set = initStringSet(table.c_str());
        const HiddenDialog window(resource.bytes, dialog, module_);
        if (!window.window()) {
            freeStringSet(set);
            return failed(where, window.error());
        }
        CheckedDialog checked = checkDialog(window.window(), set, options_.module, where);
        freeStringSet(set);
        const DialogPicture picture(window.window());
        PictureCell cell;
        cell.picture = pictureName(resource, table);
        cell.width = picture.width();
        cell.height = picture.height();
        const POINT o = picture.clientOrigin();
        for (const auto& r : checked.outlines) cell.outlines.push_back({r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y});
        cell.findings = std::move(checked.pageLines);
        for (auto& finding : checked.findings) report(std::move(finding));
        const std::string path = (std::filesystem::path(options_.out) / cell.picture).string();
        if (const auto status = writePng(path, picture); !status.isOk()) {
            error(path + ": " + status.message());
            ++findings_;
            return PictureCell{{}, 0, 0, {}, cell.findings, "no picture: " + status.message()};
        }
        return cell;
    }

    // "101.strings.de.png": the dialog, then the table's name without ".hsh"; unique on the page.
    std::string pictureName(const DialogResource& resource, const std::string& table) {
        const std::string stem = std::filesystem::path(table).stem().string();
        const std::string base = fileNamePart(describe(resource.name)) + "." + fileNamePart(stem);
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
    HINSTANCE module_;
    PreviewPage page_;
    std::set<std::string> pictures_;
    PreviewFindingPrinter printer_;
    std::size_t findings_ = 0;  // and pictures that could not be written
};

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
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    registerSystemControls();
    const ModuleInstance resources(options.module);
    Preview preview(options, names, resources.instance());
    for (const auto& dialog : module.dialogs) preview.addDialog(dialog);
    const bool written = preview.writePage();
    CoUninitialize();
    std::printf("%zu dialog(s) with %zu table(s): %zu finding(s); the page is %s/index.html\n",
                module.dialogs.size(), options.tables.size(), preview.findings(), options.out.c_str());
    return written && preview.findings() == 0 ? kSuccess : kFindings;
}

}  // namespace
}  // namespace hshtab::preview

int main(int argc, char** argv) { return hshtab::preview::run(argc, argv); }
