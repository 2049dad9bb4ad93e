// hshtab::Table::openFor: the first table of a list of languages that exists, else the base,
// in a given folder and in the folder the program's tables are installed to.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hshtab.hpp"
#include "support/table_writer.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using hshtab::Table;
using hshtab::testing::TableWriter;
using hshtab::testing::TempDir;
using Names = std::vector<std::string>;

// Tables of `stem` in `folder`, each naming itself under IDS_WHICH: the base, German, Czech
// under the settings' short name "cz", and Canadian French.
void writeTables(const fs::path& folder, const std::string& stem) {
    fs::create_directories(folder);
    for (const std::string name : {"", "de", "cz", "fr_CA"}) {
        const std::string file = stem + (name.empty() ? "" : "." + name) + ".hsh";
        TableWriter().add("IDS_WHICH", name.empty() ? "base" : name).writeTo((folder / file).string());
    }
}

struct Case {
    Names languages;
    const char* opened;
};
const Case kCases[] = {
    {{"de_AT", "de"}, "de"},              // the country's table is missing
    {{"it_IT", "it", "de"}, "de"},        // the first language is missing
    {{"it_IT", "it"}, "base"},
    {{"fr_CA", "fr"}, "fr_CA"},
    {{"cs_CZ", "cs"}, "cz"},              // a code finds the setting's short name
    {{"cz"}, "cz"},
    {{}, "base"},
};

void expectFallbackChain(const fs::path* folder, const std::string& stem) {
    for (const auto& c : kCases) {
        const Table table = folder ? Table::openFor(stem, c.languages, *folder) : Table::openFor(stem, c.languages);
        EXPECT_EQ(table.text("IDS_WHICH"), c.opened) << (c.languages.empty() ? "-" : c.languages[0]);
    }
}

fs::path programFolder() {
#if defined(_WIN32)
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path();
#else
    return fs::read_symlink("/proc/self/exe").parent_path();
#endif
}

std::string uniqueStem() {
#if defined(_WIN32)
    return "find_tables_" + std::to_string(GetCurrentProcessId());
#else
    return "find_tables_" + std::to_string(getpid());
#endif
}

// Tables written into a folder near the test program, removed afterwards.
class TablesNearTheProgram {
public:
    TablesNearTheProgram(fs::path folder, std::string stem) : folder_(std::move(folder)), stem_(std::move(stem)) {
        writeTables(folder_, stem_);
    }
    ~TablesNearTheProgram() {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(folder_, ignored))
            if (entry.path().filename().string().rfind(stem_, 0) == 0) fs::remove(entry.path(), ignored);
    }

private:
    fs::path folder_;
    std::string stem_;
};

TEST(FindTablesTest, OpensTheFirstTableOfTheListElseTheBase) {
    const TempDir dir;
    writeTables(dir.path(), "strings");
    expectFallbackChain(&dir.path(), "strings");
}

TEST(FindTablesTest, WithoutABaseTheTableIsUnloaded) {
    const TempDir dir;
    const Table table = Table::openFor("strings", {"de"}, dir.path());
    EXPECT_FALSE(table.loaded());
    EXPECT_EQ(table.text("IDS_WHICH"), "IDS_WHICH");
}

// Where hshtab_add_tables installs them: lang/ beside the program on Windows,
// ../share/PROJECT/lang elsewhere (PROJECT is HSHTAB_PROJECT_NAME, defined for these tests).
TEST(FindTablesTest, FindsTheInstalledTablesFromTheProgramsOwnFolder) {
#if defined(_WIN32)
    const fs::path installed = programFolder() / "lang";
#else
    const fs::path installed = programFolder() / ".." / "share" / HSHTAB_PROJECT_NAME / "lang";
#endif
    const std::string stem = uniqueStem();
    const TablesNearTheProgram tables(installed, stem);
    EXPECT_TRUE(fs::equivalent(hshtab::languages::tablesFolder(stem), installed));
    expectFallbackChain(nullptr, stem);
}

// A program in its build tree, where hshtab_add_tables puts the tables beside it.
TEST(FindTablesTest, FindsTablesBesideTheProgramInItsBuildTree) {
    const std::string stem = uniqueStem() + "_built";
    const TablesNearTheProgram tables(programFolder(), stem);
    expectFallbackChain(nullptr, stem);
}

}  // namespace
