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
    TempDir dir;
    const std::string out = dir.file("out");
    const std::string res = besideThisExecutable("preview/preview_fixture.res");
};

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
    const std::string where = res + ": dialog IDD_FIXTURE (101) with " + pseudo + ", control 1001 (Static): warning: ";
    std::vector<std::string> found;
    for (const auto& line : linesOf(result.err)) found.push_back(withoutPixels(line));
    EXPECT_EQ(found, (std::vector<std::string>{where + label + " needs N px, has M px",
                                               where + label + " runs into control 1002 (Edit)"}));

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
    static const std::regex kHeight("needs 3 lines, ([0-9]+) px of height, has ([0-9]+) px");
    const auto lines = linesOf(result.err);
    ASSERT_EQ(lines.size(), 1u) << result.err;
    std::smatch match;
    ASSERT_TRUE(std::regex_search(lines[0], match, kHeight)) << lines[0];
    EXPECT_GT(std::stoi(match[1]), std::stoi(match[2]));
    EXPECT_EQ(lines[0].rfind(res + ": dialog 101 with " + longer + ", control 1005 (Static): warning: \"" + note + "\" needs ", 0), 0u)
        << lines[0];
}

TEST_F(PreviewProgramTest, RefusesWhatItCannotRead) {
    const auto en = writeFixtureTable(dir, "fixture.en.txt");
    const auto help = preview({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: hshtab-preview [--out DIR] [--names HEADER]... [--language LANGID] MODULE TABLE...", 0), 0u)
        << help.out;
    EXPECT_EQ(preview({res}).status, 2);
    EXPECT_EQ(preview({"--colour", res, en}).status, 2);

    const auto missing = preview({"--out", out, res, dir.file("none.hsh")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("hshtab-preview: error: " + dir.file("none.hsh") + ": "), std::string::npos);

    // A RES file cut inside its dialog's data.
    auto bytes = hshtab::testing::readFile(res);
    bytes.resize(bytes.size() - 40);
    const std::string cut = dir.file("cut.res");
    hshtab::testing::writeFile(cut, bytes);
    const auto damaged = preview({"--out", out, cut, en});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("resource data runs past the end of the file"), std::string::npos) << damaged.err;
}

}  // namespace
