// hshtab-preview run as a process under Wine on the fixture dialog (preview_fixture.rc),
// which this test program also holds as a resource of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "preview/res_file.h"
#include "preview_fixture_ids.h"
#include "support/process.h"
#include "support/table_writer.h"
#include "support/test_files.h"

namespace {

using hshtab::testing::besideThisExecutable;
using hshtab::testing::ProcessResult;
using hshtab::testing::TableWriter;
using hshtab::testing::TempDir;

ProcessResult preview(const std::vector<std::string>& arguments) {
    static const std::string program = besideThisExecutable(HSHTAB_PREVIEW_FILE_NAME);
    return hshtab::testing::runProcess(program, arguments);
}

// A table from a fixture source of one "$$KEY=value" a line, leaving out `without`, or
// giving it the text `instead` when that is not empty.
std::string writeFixtureTable(const TempDir& dir, const std::string& source, const std::string& without = "",
                              const std::string& instead = "") {
    std::ifstream in(besideThisExecutable("preview/" + source), std::ios::binary);
    TableWriter table;
    std::string line;
    while (std::getline(in, line)) {
        const auto equals = line.find('=');
        if (line.rfind("$$", 0) != 0 || equals == std::string::npos) continue;
        const std::string key = line.substr(2, equals - 2);
        if (key != without) table.add(key, line.substr(equals + 1));
        else if (!instead.empty()) table.add(key, instead);
    }
    const std::string path = dir.file(source.substr(0, source.size() - 4) + ".hsh");
    table.writeTo(path);
    return path;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The width and height an PNG file's header gives, or {0, 0} when it is no PNG.
struct PngSize {
    std::uint32_t width = 0, height = 0;
    bool operator==(const PngSize&) const = default;
};

PngSize pngSize(const std::string& path) {
    const auto bytes = hshtab::testing::readFile(path);
    static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 33 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return {};
    if (std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR") return {};
    auto be32 = [&](std::size_t at) {
        return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
               std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    const bool ends = bytes.size() >= 12 && std::string(bytes.end() - 8, bytes.end() - 4) == "IEND";
    return ends ? PngSize{be32(16), be32(20)} : PngSize{};
}

INT_PTR CALLBACK quietDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

LRESULT CALLBACK chartProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// The size of a fixture dialog's window, as this program creates it from its own resource
// (a child dialog inside a hidden window of its own).
PngSize fixtureDialogSize(LPCSTR name, bool child = false) {
    WNDCLASSA chart{};
    chart.lpfnWndProc = chartProc;
    chart.hInstance = GetModuleHandleA(nullptr);
    chart.lpszClassName = "FixtureChart";
    RegisterClassA(&chart);
    HWND host = child ? CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr)
                      : nullptr;
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), name, host, quietDialog, 0);
    PngSize size;
    if (dialog) {
        RECT r;
        GetWindowRect(dialog, &r);
        size = {std::uint32_t(r.right - r.left), std::uint32_t(r.bottom - r.top)};
        DestroyWindow(dialog);
    }
    if (host) DestroyWindow(host);
    return size;
}

PngSize fixtureDialogSize() { return fixtureDialogSize(MAKEINTRESOURCEA(IDD_FIXTURE)); }

class PreviewProgramTest : public ::testing::Test {
protected:
    // A table of the entries given, in the folder of the test.
    std::string table(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
        TableWriter writer;
        for (const auto& [key, value] : entries) writer.add(key, value);
        const std::string path = dir.file(name);
        writer.writeTo(path);
        return path;
    }

    TempDir dir;
    const std::string out = dir.file("out");
    const std::string res = besideThisExecutable("preview/preview_fixture.res");
    const std::string cases = besideThisExecutable("preview/preview_cases.res");
    const std::string languages = besideThisExecutable("preview/preview_languages.res");
    const std::string screen = besideThisExecutable("preview/preview_screen_fixture.res");
    const std::string world = besideThisExecutable("preview/preview_world.res");
};

// The English texts of the cases' dialogs (preview_cases.rc).
const std::vector<std::pair<std::string, std::string>> kCaseTexts = {
    {"IDS_CASE_TITLE", "Cases"},
    {"IDS_CASE_ABOUT", "hshtab fixture\nVersion 1.0\nCopyright 2026"},
    {"IDS_CASE_WRAP", "Shows each dialog of the program in every language"},
    {"IDS_CASE_BETA", "Options (beta)"},
    {"IDS_CASE_GONE", "A text far too long for any of these buttons"},
    {"IDS_CASE_WORD", "Word"},
    {"IDS_CASE_BYTE", "Byte"},
};

std::string withoutCR(std::string text) {
    std::erase(text, '\r');
    return text;
}

// The findings of one dialog, each without the module and the dialog's name.
std::vector<std::string> findingsOf(const std::string& err, const std::string& dialog) {
    std::vector<std::string> found;
    for (const auto& line : linesOf(err)) {
        const auto at = line.find(": " + dialog + " with ");
        if (at != std::string::npos) found.push_back(line.substr(at + 2));
    }
    return found;
}

// The resources of a RES file, each as the RES walker reads it; `damage` changes the byte
// `at` of the data of resource `type`/`name` to `value`.
struct ResBytes {
    hshtab::testing::Bytes file;
    std::vector<hshtab::preview::Resource> resources;
};

ResBytes readRes(const std::string& path) {
    ResBytes res{hshtab::testing::readFile(path), {}};
    hshtab::preview::ResWalker walker({res.file.data(), res.file.size()});
    while (auto r = walker.next()) res.resources.push_back(*r);
    return res;
}

std::size_t dataOffset(const ResBytes& res, std::uint16_t type, std::uint16_t name) {
    for (const auto& r : res.resources)
        if (r.type == hshtab::preview::NameOrNumber(type) && r.name == hshtab::preview::NameOrNumber(name))
            return std::size_t(r.data.data() - res.file.data());
    return 0;
}

// A copy of this test program holding the resources of a RES file instead of its own.
void writeModuleOf(const ResBytes& res, const std::string& path) {
    CopyFileA(besideThisExecutable("preview_program_tests.exe").c_str(), path.c_str(), FALSE);
    HANDLE update = BeginUpdateResourceA(path.c_str(), TRUE);
    ASSERT_NE(update, nullptr);
    for (const auto& r : res.resources) {
        const auto* type = std::get_if<std::uint16_t>(&r.type);
        const auto* name = std::get_if<std::uint16_t>(&r.name);
        ASSERT_TRUE(type && name);
        ASSERT_TRUE(UpdateResourceA(update, MAKEINTRESOURCEA(*type), MAKEINTRESOURCEA(*name), r.language,
                                    const_cast<std::uint8_t*>(r.data.data()), DWORD(r.data.size())));
    }
    ASSERT_TRUE(EndUpdateResourceA(update, FALSE));
}

// The file offset of a module's resource directory, from its headers, to damage it.
std::size_t resourceDirectoryOffset(const hshtab::testing::Bytes& pe) {
    auto u16 = [&](std::size_t at) { return std::size_t(pe[at] | pe[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    const std::size_t header = u32(0x3C);
    const std::size_t optional = header + 24;
    const std::size_t directories = optional + (u16(optional) == 0x20B ? 112 : 96);
    const std::size_t address = u32(directories + 16);
    std::size_t section = optional + u16(header + 20);
    for (std::size_t i = 0; i < u16(header + 6); ++i, section += 40) {
        const std::size_t start = u32(section + 12), size = u32(section + 16);
        if (address >= start && address < start + size) return u32(section + 20) + (address - start);
    }
    return 0;
}

// Pixel counts depend on the fonts; each "needs N px, has M px" must have N > M.
std::string withoutPixels(const std::string& line) {
    static const std::regex kPixels("needs ([0-9]+) px, has ([0-9]+) px");
    std::smatch match;
    if (std::regex_search(line, match, kPixels)) {
        EXPECT_GT(std::stoi(match[1]), std::stoi(match[2])) << line;
    }
    return std::regex_replace(line, kPixels, "needs N px, has M px");
}

TEST_F(PreviewProgramTest, BaseFitsAndOnlyThePseudoLocalizedLabelDoesNot) {
    const auto en = writeFixtureTable(dir, "fixture.en.txt");
    const auto pseudo = writeFixtureTable(dir, "fixture.pseudo.txt");
    const auto result = preview({"--out", out, "--names", besideThisExecutable("preview/preview_fixture_ids.h"), res, en, pseudo});
    EXPECT_EQ(result.status, 1) << result.err;

    // The label as the dialog shows it, in UTF-8: "[Ûšér ñåmé ~~~~~~~~]:".
    const std::string label = "\"[\xC3\x9B\xC5\xA1\xC3\xA9r \xC3\xB1\xC3\xA5m\xC3\xA9 ~~~~~~~~]:\"";
    // The control as --names names it, with the key its text comes from.
    const std::string control = "control IDC_FIXTURE_NAME_LABEL (1001, Static), key IDS_FIXTURE_NAME";
    const std::string where = res + ": dialog IDD_FIXTURE (101) with " + pseudo + ", " + control + ": warning: ";
    std::vector<std::string> found;
    for (const auto& line : linesOf(result.err)) found.push_back(withoutPixels(line));
    // A word-wrapping static one line tall: the text that is not shown is named too.
    const std::string shown = "; shows only \"[\xC3\x9B\xC5\xA1\xC3\xA9r \xC3\xB1\xC3\xA5m\xC3\xA9 ~\"";
    EXPECT_EQ(found, (std::vector<std::string>{where + label + " needs N px, has M px" + shown,
                                               where + label + " runs into control IDC_FIXTURE_NAME (1002, Edit)"}));

    const PngSize dialogSize = fixtureDialogSize();
    ASSERT_GT(dialogSize.width, 0u);
    // Pictures are named as --names names the dialogs.
    EXPECT_EQ(pngSize(out + "/IDD_FIXTURE.fixture.en.png"), dialogSize);
    EXPECT_EQ(pngSize(out + "/IDD_FIXTURE.fixture.pseudo.png"), dialogSize);
    // A plain DIALOG named by a string, and a child dialog that the preview gives a parent.
    const PngSize about = fixtureDialogSize("IDD_FIXTURE_ABOUT");
    ASSERT_GT(about.width, 0u);
    EXPECT_EQ(pngSize(out + "/IDD_FIXTURE_ABOUT.fixture.pseudo.png"), about);
    const PngSize page = fixtureDialogSize(MAKEINTRESOURCEA(IDD_FIXTURE_PAGE), true);
    ASSERT_GT(page.width, 0u);
    EXPECT_EQ(pngSize(out + "/IDD_FIXTURE_PAGE.fixture.pseudo.png"), page);
    EXPECT_EQ(result.out.rfind("3 dialog(s) with 2 table(s): 2 finding(s); the page is " + out + "/index.html", 0), 0u)
        << result.out;
    const auto bytes = hshtab::testing::readFile(out + "/index.html");
    const std::string html(bytes.begin(), bytes.end());
    EXPECT_NE(html.find("<img src=\"IDD_FIXTURE.fixture.pseudo.png\""), std::string::npos);
    EXPECT_NE(html.find("class=\"outline text-does-not-fit\""), std::string::npos);
    EXPECT_NE(html.find(control), std::string::npos);
    EXPECT_NE(html.find("class=\"outline text-overlaps-control\""), std::string::npos);
    const auto findingsPage = hshtab::testing::readFile(out + "/findings.html");
    EXPECT_NE(std::string(findingsPage.begin(), findingsPage.end()).find("IDD_FIXTURE.fixture.pseudo.png"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
}

// The program is opened as data: the test program itself, whose code the preview never runs,
// with its custom class drawn as a placeholder rather than failing the dialog.
TEST_F(PreviewProgramTest, ReadsTheDialogsOfAProgramWithoutRunningIt) {
    const auto en = writeFixtureTable(dir, "fixture.en.txt");
    const auto result = preview({"--out", out, besideThisExecutable("preview_program_tests.exe"), en});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(pngSize(out + "/101.fixture.en.png"), fixtureDialogSize());
}

TEST_F(PreviewProgramTest, NamesEveryKeyTheTableHasNoTextFor) {
    const auto partial = writeFixtureTable(dir, "fixture.en.txt", "IDS_FIXTURE_REMEMBER");
    const auto result = preview({"--out", out, res, partial});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(linesOf(result.err),
              (std::vector<std::string>{res + ": dialog 101 with " + partial + ", control 1003 (Button): warning: "
                                              "\"IDS_FIXTURE_REMEMBER\" is still a key: the table has no text for it"}));
}

// The note is a word-wrapped static two lines tall: a longer text needs a third line.
TEST_F(PreviewProgramTest, WrappedTextThatNeedsMoreLinesThanItHas) {
    const std::string note = "The name is shown to other users of this computer when you sign in, "
                             "and to every program that asks for it. Nobody outside this computer "
                             "ever sees it.";
    const auto longer = writeFixtureTable(dir, "fixture.en.txt", "IDS_FIXTURE_NOTE", note);
    const auto result = preview({"--out", out, res, longer});
    EXPECT_EQ(result.status, 1);
    static const std::regex kHeight("needs 3 lines, ([0-9]+) px of height, has ([0-9]+) px; shows only \"The name "
                                    "is shown [^\"]*\"$");
    const auto lines = linesOf(result.err);
    ASSERT_EQ(lines.size(), 1u) << result.err;
    std::smatch match;
    ASSERT_TRUE(std::regex_search(lines[0], match, kHeight)) << lines[0];
    EXPECT_GT(std::stoi(match[1]), std::stoi(match[2]));
    EXPECT_EQ(lines[0].rfind(res + ": dialog 101 with " + longer + ", control 1005 (Static), key IDS_FIXTURE_NOTE: warning: \"" + note + "\" needs ", 0), 0u)
        << lines[0];
}

// A word-wrapping static says what it shows: a first word too wide is cut where the box ends
// (and the rest of the text, on lines the box has no room for, is not shown at all); a text
// that needs a second line shows its first; spaces at the end of a line take no room.
TEST_F(PreviewProgramTest, AWrappedTextSaysWhatItShows) {
    const auto en = table("wrap.hsh", {{"IDS_WRAP_PASSWORD", "Password:"},
                                       {"IDS_WRAP_JOB", "Processes in job:"},
                                       {"IDS_WRAP_SPACES", "Processes in        "}});
    const auto result = preview({"--out", out, besideThisExecutable("preview/preview_wrapping.res"), en});
    EXPECT_EQ(result.status, 1);
    const auto found = findingsOf(result.err, "dialog 401");
    ASSERT_EQ(found.size(), 2u) << result.err;
    static const std::regex kWord("control 1401 \\(Static\\), key IDS_WRAP_PASSWORD: warning: \"Password:\" needs ([0-9]+) px, has ([0-9]+) "
                                  "px; shows only \"(Pass[a-z]*)\"$");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(found[0], match, kWord)) << found[0];
    EXPECT_GT(std::stoi(match[1]), std::stoi(match[2]));
    EXPECT_LT(match[3].length(), 9);
    static const std::regex kLines("control 1402 \\(Static\\), key IDS_WRAP_JOB: warning: \"Processes in job:\" needs 2 lines, "
                                   "[0-9]+ px of height, has [0-9]+ px; shows only \"Processes in\"$");
    EXPECT_TRUE(std::regex_search(found[1], kLines)) << found[1];
}

// Each control judged as a user sees it: lines as the control breaks them, a text cut where its
// ink leaves the control, keys only where they are keys, and nothing of what cannot be seen.
TEST_F(PreviewProgramTest, JudgesEachControlAsTheUserSeesIt) {
    const auto en = table("cases.en.hsh", kCaseTexts);
    const auto result = preview({"--out", out, cases, en});
    EXPECT_EQ(result.status, 1);
    const std::string with = " with " + en + ", ";
    EXPECT_EQ(findingsOf(result.err, "dialog 201"),
              (std::vector<std::string>{
                  // 1201, three lines with room for three, fits.
                  "dialog 201" + with + "control 1202 (Static), key IDS_CASE_ABOUT: warning: \"hshtab fixture\\nVersion 1.0\\nCopyright 2026\" "
                                        "needs 3 lines, 36 px of height, has 23 px; shows only \"hshtab fixture\"",
                  "dialog 201" + with + "control 1203 (Static), key IDS_CASE_WRAP: warning: \"Shows each dialog of the program in every language\" "
                                        "needs 2 lines, 24 px of height, has 23 px; shows only \"Shows each dialog of the\"",
                  // 1204, "Options (beta)", fits by its ink; "OK", "&Help", "Encoding:", the list
                  // view's key and "Tab1" are no keys; the push-like check box 1213 has the
                  // room of a push button; the buttons 1210 to 1212 cannot be seen.
                  "dialog 201" + with + "control 1205 (Static): warning: \"IDS_CASE_MISSING\" is still a key: "
                                        "the table has no text for it",
              }));
    EXPECT_EQ(findingsOf(result.err, "dialog 202"), std::vector<std::string>{});
    const auto huge = findingsOf(result.err, "dialog 203");
    ASSERT_EQ(huge.size(), 1u) << result.err;
    EXPECT_EQ(huge[0].rfind("dialog 203" + with.substr(0, with.size() - 2) +
                                ": error: cannot be shown: the dialog would be ", 0),
              0u)
        << huge[0];
    EXPECT_NE(huge[0].find(" px, larger than any screen (its font or size is absurd)"), std::string::npos) << huge[0];
    EXPECT_EQ(withoutCR(result.out), "3 dialog(s) with 1 table(s): 4 finding(s); the page is " + out + "/index.html\n");
}

// Against the base, a translation lacking a text the base has shows its key: one finding, not
// measured as a text as well. A key both lack counts in each table.
TEST_F(PreviewProgramTest, StillAKeyWhereTheBaseHasATextThisTableLacks) {
    const auto en = table("cases.en.hsh", kCaseTexts);
    auto partial = kCaseTexts;
    std::erase_if(partial, [](const auto& entry) { return entry.first == "IDS_CASE_BETA"; });
    const auto de = table("cases.de.hsh", partial);
    const auto result = preview({"--out", out, cases, en, de});
    std::vector<std::string> keys;
    for (const auto& line : findingsOf(result.err, "dialog 201"))
        if (line.find("is still a key") != std::string::npos) keys.push_back(line);
    const std::string tail = " is still a key: the table has no text for it";
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "dialog 201 with " + en + ", control 1205 (Static): warning: \"IDS_CASE_MISSING\"" + tail,
                        "dialog 201 with " + de + ", control 1204 (Static): warning: \"IDS_CASE_BETA\"" + tail,
                        "dialog 201 with " + de + ", control 1205 (Static): warning: \"IDS_CASE_MISSING\"" + tail,
                    }));
    for (const auto& line : findingsOf(result.err, "dialog 201")) EXPECT_EQ(line.find("control 1204 (Static): warning: \"IDS_CASE_BETA\" needs"), std::string::npos);
}

// A Czech table shown in its code page, 1250, while the run's is another: its letters are the
// ones its translator wrote, measured as such, and a byte 1250 leaves undefined is named.
TEST_F(PreviewProgramTest, ShowsEachTableInTheCodePageOfItsLanguage) {
    ASSERT_NE(GetACP(), 1250u) << "the test needs a run whose code page is not the table's";
    const auto cs = table("cases.cs.hsh", {{"LS_USPRIMARYLANGUAGE", "0x05"},
                                           {"IDS_CASE_TITLE", "P\x9Eipojen\xED"},
                                           {"IDS_CASE_WORD", "Pou\x9E\xEDt zm\xECny"},
                                           {"IDS_CASE_BYTE", "Chyba \x81"}});
    // In Japanese (932) a byte of 0x83 leads a character of two bytes, and alone is none.
    const auto ja = table("cases.ja.hsh", {{"LS_USPRIMARYLANGUAGE", "0x11"},
                                           {"IDS_CASE_TITLE", "\x83\x65\x83\x58\x83\x67"},
                                           {"IDS_CASE_WORD", "\x83\x65"},
                                           {"IDS_CASE_BYTE", "\x83\x65\x83"}});
    const auto result = preview({"--out", out, cases, cs, ja});
    const std::string where = "dialog 202 with " + cs + ", control 122";
    EXPECT_EQ(findingsOf(result.err, "dialog 202"),
              (std::vector<std::string>{
                  where + "1 (Button), key IDS_CASE_WORD: warning: \"Pou\xC5\xBE\xC3\xADt zm\xC4\x9Bny\" needs 67 px, has 54 px",
                  where + "2 (Static), key IDS_CASE_BYTE: warning: the text of \"IDS_CASE_BYTE\" holds byte 0x81, which code page 1250 does not define",
                  "dialog 202 with " + ja + ", control 1222 (Static), key IDS_CASE_BYTE: warning: the text of \"IDS_CASE_BYTE\" holds byte "
                                            "0x83, which code page 932 does not define",
              }));
}

// A Chinese table is read in the code page it declares: Big5 (950) and GBK (936) give the
// same bytes other characters, and each text is quoted as its translator wrote it.
TEST_F(PreviewProgramTest, ReadsAChineseTableInTheCodePageItDeclares) {
    const auto big5 = table("cases.zh-TW.hsh", {{"LS_USPRIMARYLANGUAGE", "0x04"}, {"LS_CODEPAGE", "950"},
                                                {"IDS_CASE_WORD", "\xC1\x63\xC5\xE9\xA4\xA4\xA4\xE5\xA6\x72\xAB\xAC\xB4\xFA\xB8\xD5"}});
    const auto gbk = table("cases.zh-CN.hsh", {{"LS_USPRIMARYLANGUAGE", "0x04"},
                                               {"IDS_CASE_WORD", "\xBC\xF2\xCC\xE5\xD6\xD0\xCE\xC4\xD7\xD6\xD0\xCD\xB2\xE2\xCA\xD4"}});
    const auto result = preview({"--out", out, cases, big5, gbk});
    std::vector<std::string> found;
    for (const auto& line : findingsOf(result.err, "dialog 202"))
        if (line.find("control 1221") != std::string::npos) found.push_back(withoutPixels(line));
    EXPECT_EQ(found, (std::vector<std::string>{
                         "dialog 202 with " + big5 + ", control 1221 (Button), key IDS_CASE_WORD: warning: \"\xE7\xB9\x81\xE9\xAB\x94\xE4"
                         "\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE5\x9E\x8B\xE6\xB8\xAC\xE8\xA9\xA6\" needs N px, has M px",
                         "dialog 202 with " + gbk + ", control 1221 (Button), key IDS_CASE_WORD: warning: \"\xE7\xAE\x80\xE4\xBD\x93\xE4"
                         "\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE5\x9E\x8B\xE6\xB5\x8B\xE8\xAF\x95\" needs N px, has M px",
                     }))
        << result.err;
}

// Each language of a dialog is a row of its own, named by it; --language picks one.
TEST_F(PreviewProgramTest, GivesEachLanguageOfADialogItsRow) {
    const auto names = table("lang.hsh", {{"IDS_LANG_NAME", "Name of the user"}});
    const auto both = preview({"--out", out, languages, names});
    EXPECT_EQ(both.status, 1);
    // The US English copy of the dialog is too narrow for the text; the others are not.
    EXPECT_EQ(linesOf(both.err), (std::vector<std::string>{
                                     languages + ": dialog 301 in en-US with " + names +
                                     ", control 1301 (Static), key IDS_LANG_NAME: warning: \"Name of the user\" needs 2 lines, 24 px of "
                                     "height, has 15 px; shows only \"Name of\""}));
    EXPECT_GT(pngSize(out + "/301.en-US.lang.png").width, 0u);
    EXPECT_GT(pngSize(out + "/301.de-DE.lang.png").width, 0u);
    EXPECT_GT(pngSize(out + "/301.en.lang.png").width, 0u);
    const auto bytes = hshtab::testing::readFile(out + "/index.html");
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find(">dialog 301 in de-DE</th>"), std::string::npos);

    const std::string german = dir.file("german");
    for (const std::string language : {"de-DE", "0x0407", "1031"}) {
        const auto one = preview({"--out", german, "--language", language, languages, names});
        EXPECT_EQ(one.status, 0) << language << ": " << one.err;
        EXPECT_EQ(withoutCR(one.out), "1 dialog(s) with 1 table(s): 0 finding(s); the page is " + german + "/index.html\n");
    }
    EXPECT_GT(pngSize(german + "/301.lang.png").width, 0u);
    const auto italian = preview({"--out", german, "--language", "it-IT", languages, names});
    EXPECT_EQ(italian.status, 2);
    EXPECT_EQ(italian.err, "hshtab-preview: error: " + languages + ": no dialog is in language it-IT\n");
    EXPECT_EQ(preview({"--out", german, "--language", "Klingon", languages, names}).status, 2);

    // As the system's resource lookup: the language with its country, else without it.
    const std::string british = dir.file("british");
    const auto gb = preview({"--out", british, "--language", "en-GB", languages, names});
    EXPECT_EQ(gb.status, 0) << gb.err;
    EXPECT_EQ(withoutCR(gb.out), "1 dialog(s) with 1 table(s): 0 finding(s); the page is " + british + "/index.html\n");
    EXPECT_EQ(preview({"--out", british, "--language", "en-US", languages, names}).status, 1);  // its own, too narrow
}

// Wine's own dialogs hold Japanese as the language without its country (0x0011).
TEST_F(PreviewProgramTest, FindsNeutralDialogsOfARealModuleByLanguageAndCountry) {
    const auto empty = table("empty.hsh", {});
    for (const std::string language : {"ja-JP", "0x0411"}) {
        const auto result = preview({"--out", out, "--language", language, "C:\\windows\\system32\\comdlg32.dll", empty});
        EXPECT_NE(result.status, 2) << language << ": " << result.err;
        EXPECT_NE(result.out.find(" dialog(s) with 1 table(s)"), std::string::npos) << result.out;
        EXPECT_NE(result.out.rfind("0 dialog(s)", 0), 0u) << result.out;
    }
}

// Each table in the face its language gives "MS Shell Dlg": the Japanese texts measured as
// Japanese (the long one cut at 150 px, the short one not), the Russian (1251) and Hindi
// (UTF-8) ones whole; a Hindi text where the dialog's own face has no Devanagari is named,
// with the character that shows as a box.
TEST_F(PreviewProgramTest, DrawsEachScriptInTheFaceOfItsLanguage) {
    const auto ja = writeFixtureTable(dir, "world.ja.txt");
    const auto ru = writeFixtureTable(dir, "world.ru.txt");
    const auto hi = writeFixtureTable(dir, "world.hi.txt");
    const auto result = preview({"--out", out, world, ja, ru, hi});
    EXPECT_EQ(result.status, 1);
    std::vector<std::string> found;
    for (const auto& line : linesOf(result.err)) found.push_back(withoutPixels(line));
    const std::string at = world + ": dialog 20";
    EXPECT_EQ(found, (std::vector<std::string>{
                         at + "4 with " + ja + ", control 1241 (Static), key IDS_WORLD_LONG: warning: \"\xE5\x85\xA8\xE3\x83\xA6\xE3\x83"
                              "\xBC\xE3\x82\xB6\xE3\x83\xBC\xE3\x81\xAE\xE3\x83\x97\xE3\x83\xAD\xE3\x82\xBB\xE3"
                              "\x82\xB9\xE3\x82\x92\xE8\xA1\xA8\xE7\xA4\xBA\xE3\x81\x99\xE3\x82\x8B(&S)\" needs N "
                              "px, has M px; shows only \"\xE5\x85\xA8\xE3\x83\xA6\xE3\x83\xBC\xE3\x82\xB6\xE3\x83\xBC\xE3\x81"
                              "\xAE\xE3\x83\x97\xE3\x83\xAD\xE3\x82\xBB\xE3\x82\xB9\xE3\x82\x92\xE8\xA1\xA8\xE7\xA4\xBA\xE3\x81\x99\"",
                         // Wine matches "Courier New" with Liberation Sans, which has no Devanagari; a
                         // Japanese Windows asks for it in Shift-JIS, and gets its Japanese face.
                         at + "5 with " + hi + ", control 1251 (Static), key IDS_WORLD_HINDI: warning: \"\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4"
                              "\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87 \xE0\xA4\xA6\xE0\xA5\x81\xE0\xA4\xA8"
                              "\xE0\xA4\xBF\xE0\xA4\xAF\xE0\xA4\xBE\" holds \"\xE0\xA4\xA8\" (U+0928), which its "
                              "font (Liberation Sans) cannot draw",
                     }));
    // 150 px is the room the Japanese face gives 86 dialog units.
    static const std::regex kRoom("has ([0-9]+) px");
    std::smatch room;
    ASSERT_TRUE(std::regex_search(linesOf(result.err)[0], room, kRoom)) << result.err;
    EXPECT_NEAR(std::stoi(room[1]), 150, 6);
    const auto page = hshtab::testing::readFile(out + "/index.html");
    EXPECT_NE(std::string(page.begin(), page.end()).find("class=\"outline no-glyph\""), std::string::npos);
}

// The rename of a font's family in its name table, to stand for a face of Windows.
hshtab::testing::Bytes renamedFont(hshtab::testing::Bytes font, const std::string& family) {
    auto u16 = [&](std::size_t at) { return std::size_t(font[at] << 8 | font[at + 1]); };
    auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
    for (std::size_t i = 0; i < u16(4); ++i) {
        const std::size_t entry = 12 + i * 16;
        if (u32(entry) != 0x6E616D65) continue;  // 'name'
        const std::size_t table = u32(entry + 8), storage = table + u16(table + 4);
        for (std::size_t r = 0; r < u16(table + 2); ++r) {
            const std::size_t record = table + 6 + r * 12;
            const std::size_t id = u16(record + 6), wide = u16(record) == 3 ? 2 : 1;
            if ((id != 1 && id != 4 && id != 16) || u16(record + 8) < family.size() * wide) continue;
            const std::size_t text = storage + u16(record + 10);
            for (std::size_t c = 0; c < family.size(); ++c) {
                if (wide == 2) font[text + 2 * c] = 0;
                font[text + wide * c + wide - 1] = std::uint8_t(family[c]);
            }
            font[record + 8] = 0;
            font[record + 9] = std::uint8_t(family.size() * wide);
        }
    }
    return font;
}

// A team's own copy of the face Windows draws Hindi with comes before the stand-in: here a
// Mangal without Devanagari, whose missing glyph is named.
TEST_F(PreviewProgramTest, UsesTheTeamsOwnFontsFirst) {
    const auto hi = writeFixtureTable(dir, "world.hi.txt");
    const std::string fonts = dir.file("fonts");
    CreateDirectoryA(fonts.c_str(), nullptr);
    hshtab::testing::writeFile(fonts + "/mangal.ttf",
                               renamedFont(hshtab::testing::readFile("Z:\\usr\\share\\wine\\fonts\\tahoma.ttf"), "Mangal"));
    const auto result = preview({"--out", out, "--fonts", fonts, world, hi});
    EXPECT_EQ(result.status, 1);
    const auto found = findingsOf(result.err, "dialog 204");
    ASSERT_EQ(found.size(), 4u) << result.err;  // the caption and each text of the dialog
    // The caption holds its own script, as a Unicode window does (an ANSI one held "?").
    EXPECT_NE(found[0].find("caption, key IDS_WORLD_TITLE: warning: \"\xE0\xA4\xAA\xE0\xA5\x8D\xE0\xA4\xB0\xE0\xA4\x95\xE0\xA5\x8D"
                            "\xE0\xA4\xB0\xE0\xA4\xBF\xE0\xA4\xAF\xE0\xA4\xBE\xE0\xA4\x8F\xE0\xA4\x81\" holds"),
              std::string::npos)
        << found[0];
    EXPECT_NE(found[3].find("holds \"\xE0\xA4\xA8\" (U+0928), which its font (Mangal) cannot draw"), std::string::npos)
        << found[3];

    const std::string empty = dir.file("no-fonts");
    CreateDirectoryA(empty.c_str(), nullptr);
    const auto none = preview({"--out", out, "--fonts", empty, world, hi});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "hshtab-preview: error: " + empty + ": holds no font this system can load (.ttf, .ttc, .otf, .fon)\n");
}

TEST_F(PreviewProgramTest, ADamagedResourceDirectoryIsAnError) {
    const auto en = writeFixtureTable(dir, "fixture.en.txt");
    auto bytes = hshtab::testing::readFile(besideThisExecutable("preview_program_tests.exe"));
    const std::size_t directory = resourceDirectoryOffset(bytes);
    ASSERT_GT(directory, 0u);
    bytes[directory + 14] = 0xFF;  // the root claims 65,535 more entries than its section holds
    bytes[directory + 15] = 0xFF;
    const std::string damaged = dir.file("damaged.exe");
    hshtab::testing::writeFile(damaged, bytes);
    const auto result = preview({"--out", out, damaged, en});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "hshtab-preview: error: " + damaged +
                              ": resource directory damaged: an entry runs past its section (byte " +
                              std::to_string(directory + 12) + ")\n");
}

// One changed byte of a dialog's menu (the menu bar's last item no longer ends it) made the
// dialog manager read past the module while loading it. The menu is read first now: named
// with its byte, left out, and the dialogs, this one too, are shown without it.
TEST_F(PreviewProgramTest, AMenuWithoutItsEndIsNamedAndTheDialogsStillShown) {
    const auto en = writeFixtureTable(dir, "fixture.en.txt");
    auto res = readRes(screen);
    const std::size_t menu = dataOffset(res, 4, 202);
    ASSERT_GT(menu, 0u);
    ASSERT_EQ(res.file[menu + 34], 0x90);  // "&Help": a pop-up, the last of the menu bar
    res.file[menu + 34] = 0x10;
    const std::string damagedRes = dir.file("menu.res");
    hshtab::testing::writeFile(damagedRes, res.file);
    const std::string damagedModule = dir.file("menu.dll");
    writeModuleOf(readRes(damagedRes), damagedModule);
    for (const auto& module : {damagedRes, damagedModule}) {
        const auto result = preview({"--out", out, module, en});
        EXPECT_EQ(result.status, 2) << module;
        const auto lines = linesOf(result.err);
        ASSERT_FALSE(lines.empty()) << module;
        EXPECT_EQ(lines[0].rfind("hshtab-preview: error: " + module +
                                     ": menu 202 in 0x0409: menu template cut short: an item or the end of its level "
                                     "lies past its end (byte ", 0), 0u) << lines[0];
        EXPECT_EQ(withoutCR(result.out).rfind("3 dialog(s) with 1 table(s)", 0), 0u) << result.out;
        EXPECT_GT(pngSize(out + "/201.fixture.en.png").width, 0u) << module;
    }
    // The byte named is the menu's own, in the RES file: its end (4 + 14 + 16 + 14 + 18 bytes),
    // where the walk ran out.
    const auto again = preview({"--out", out, damagedRes, en});
    EXPECT_NE(again.err.find("(byte " + std::to_string(menu + 66) + ")"), std::string::npos) << again.err;
}

// Damage in the branch of any type is named, and the dialogs in a sound branch still shown.
TEST_F(PreviewProgramTest, DamageOfAnyTypeIsAnErrorAndTheDialogsStillShown) {
    const auto en = writeFixtureTable(dir, "fixture.en.txt");
    const std::string module = dir.file("types.dll");
    writeModuleOf(readRes(screen), module);
    const auto whole = hshtab::testing::readFile(module);
    const std::size_t directory = resourceDirectoryOffset(whole);
    ASSERT_GT(directory, 0u);
    auto u32 = [](const hshtab::testing::Bytes& b, std::size_t at) {
        return std::uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24);
    };
    ASSERT_EQ(u32(whole, directory + 16), 2u);  // the first type: the bitmaps
    const struct {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        const char* message;
    } cases[] = {
        {"the bitmaps' type named by a string far past the directory", 16, 0x8FFFFFF0u,
         "resource directory damaged: an entry runs past its section"},
        {"the bitmaps' type pointing back to the root", 20, 0x80000000u,
         "resource directory damaged: a subdirectory leads back into the directory"},
    };
    for (const auto& c : cases) {
        auto bytes = whole;
        for (int i = 0; i < 4; ++i) bytes[directory + c.at + i] = std::uint8_t(c.value >> (8 * i));
        const std::string damaged = dir.file("damaged.dll");
        hshtab::testing::writeFile(damaged, bytes);
        const auto result = preview({"--out", out, damaged, en});
        EXPECT_EQ(result.status, 2) << c.what;
        EXPECT_EQ(linesOf(result.err).at(0), "hshtab-preview: error: " + damaged + ": " + c.message + " (byte " +
                                                 std::to_string(directory + 16) + ")")
            << c.what;
        EXPECT_EQ(withoutCR(result.out).rfind("3 dialog(s) with 1 table(s)", 0), 0u) << c.what << ": " << result.out;
    }
}

// The module the dialogs are created from is a copy in the temporary folder: none is left
// after a run, nor after a run that was ended from outside, and what such a run left before
// the removal on close existed is removed by the next run.
TEST_F(PreviewProgramTest, LeavesNoTemporaryFile) {
    const auto en = writeFixtureTable(dir, "fixture.en.txt");
    const std::string temp = dir.file("temp");
    CreateDirectoryA(temp.c_str(), nullptr);
    char old[MAX_PATH] = "";
    const DWORD had = GetEnvironmentVariableA("TMP", old, MAX_PATH);
    SetEnvironmentVariableA("TMP", (temp + "\\").c_str());
    const std::string copies = temp + "\\hshtab-preview";
    auto left = [&] {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((copies + "\\*.tmp").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do names.push_back(found.cFileName);
        while (FindNextFileA(search, &found));
        FindClose(search);
        return names;
    };
    // Findings (the English table lacks the keys of the dialog in every script), not a failure.
    EXPECT_EQ(preview({"--out", out, screen, en}).status, 1);
    EXPECT_EQ(left(), std::vector<std::string>{});
    hshtab::testing::writeFile(copies + "\\hspDEAD.tmp", {1, 2, 3});
    EXPECT_EQ(preview({"--out", out, screen, en}).status, 1);
    EXPECT_EQ(left(), std::vector<std::string>{});

    // Ended from outside while it shows the dialogs (its first picture is written), with so many
    // tables that it is still at work then: the system removes the copy it had open.
    const std::string busy = dir.file("busy");
    auto quoted = [](const std::string& word) { return std::string(1, '"').append(word).append(1, '"'); };
    std::string command = quoted(besideThisExecutable(HSHTAB_PREVIEW_FILE_NAME));
    for (const auto& word : {std::string("--out"), busy, screen}) command.append(" ").append(quoted(word));
    for (int i = 0; i < 60; ++i) command.append(" ").append(quoted(en));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                               &startup, &process));
    bool showing = false;
    for (int i = 0; i < 1000 && !showing; ++i) {
        showing = GetFileAttributesA((busy + "\\201.fixture.en.png").c_str()) != INVALID_FILE_ATTRIBUTES;
        if (!showing) Sleep(10);
    }
    const bool heldACopy = !left().empty();
    TerminateProcess(process.hProcess, 9);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_TRUE(showing && heldACopy);
    for (int i = 0; i < 100 && !left().empty(); ++i) Sleep(20);
    EXPECT_EQ(left(), std::vector<std::string>{});
    SetEnvironmentVariableA("TMP", had ? old : nullptr);
}

TEST_F(PreviewProgramTest, ClaimsThePageOnlyWhenItWasWritten) {
    const auto en = writeFixtureTable(dir, "fixture.en.txt");
    CreateDirectoryA(out.c_str(), nullptr);
    CreateDirectoryA((out + "/index.html").c_str(), nullptr);  // where the page would go
    const auto result = preview({"--out", out, res, en});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("hshtab-preview: error: " + out + "\\index.html: "), std::string::npos) << result.err;
    EXPECT_EQ(withoutCR(result.out), "3 dialog(s) with 1 table(s): 0 finding(s); no page was written\n");
}

TEST_F(PreviewProgramTest, RefusesWhatItCannotRead) {
    const auto en = writeFixtureTable(dir, "fixture.en.txt");
    const auto help = preview({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: hshtab-preview [--out DIR] [--names HEADER]... [--language LANGID] [--fonts DIR] MODULE TABLE...", 0), 0u)
        << help.out;
    EXPECT_EQ(preview({res}).status, 2);
    // Usage mistakes are named as the command names them, the wrong word first.
    const std::vector<std::pair<std::vector<std::string>, std::string>> mistakes = {
        {{"--colour", res, en}, "unknown option '--colour'"},
        {{"--ot", out, res, en}, "unknown option '--ot' (did you mean '--out'?)"},
        {{"--out", "", res, en}, "option '--out' needs a file name, not ''"},
        {{"--language", "xx-nowhere", res, en}, "option '--language' takes a language such as 0x0407, 1031 or de-DE, not 'xx-nowhere'"},
        {{res}, "too few operands: usage: hshtab-preview [--out DIR] [--names HEADER]... [--language LANGID] [--fonts DIR] MODULE TABLE..."},
    };
    for (const auto& [words, problem] : mistakes) {
        const auto run = preview(words);
        EXPECT_EQ(run.status, 2) << problem;
        EXPECT_EQ(withoutCR(run.err), "hshtab-preview: " + problem + "; see 'hshtab-preview --help'\n");
    }

    const auto missing = preview({"--out", out, res, dir.file("none.hsh")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("hshtab-preview: error: " + dir.file("none.hsh") + ": "), std::string::npos);

    // Files given in the wrong place are named as what they are, with what makes the right one.
    const std::string script = dir.file("dialogs.rc");
    const std::string source = dir.file("strings.txt");
    const std::string po = dir.file("de.po");
    hshtab::testing::writeFile(script, std::string("#include <windows.h>\n"));
    const std::string sourceText = "$$IDS_OK=OK\n", poText = "msgid \"OK\"\nmsgstr \"OK\"\n";
    hshtab::testing::writeFile(source, sourceText);
    hshtab::testing::writeFile(po, poText);
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } misplaced[] = {
        {{script, en}, script + ": a resource script, not a program, DLL or RES file; windres -O res " + script +
                           " -o NAME.res makes the RES file to give as MODULE"},
        {{en, en}, en + ": a string table, not a program, DLL or RES file; the order is hshtab-preview MODULE TABLE..."},
        {{res, source}, source + ": a text source, not a string table; hshtab build " + source + " TABLE makes the table"},
        {{res, po}, po + ": a PO file, not a string table; hshtab po import " + po +
                        " SOURCE, then hshtab build SOURCE TABLE, make the table"},
        {{res, res}, res + ": a program, DLL or RES file, not a string table; the order is hshtab-preview MODULE TABLE..."},
    };
    for (const auto& m : misplaced) {
        auto arguments = m.arguments;
        arguments.insert(arguments.begin(), {"--out", out});
        const auto result = preview(arguments);
        EXPECT_EQ(result.status, 2) << m.error;
        EXPECT_EQ(result.err, "hshtab-preview: error: " + m.error + "\n");
    }

    // A RES file cut inside its dialog's data.
    auto bytes = hshtab::testing::readFile(res);
    bytes.resize(bytes.size() - 40);
    const std::string cut = dir.file("cut.res");
    hshtab::testing::writeFile(cut, bytes);
    const auto damaged = preview({"--out", out, cut, en});
    EXPECT_EQ(damaged.status, 2);
    EXPECT_NE(damaged.err.find("resource data runs past the end of the file"), std::string::npos) << damaged.err;
}

}  // namespace
