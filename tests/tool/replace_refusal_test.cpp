// No verb replaces a file that holds another kind than it writes: build writes tables,
// pseudo and po import sources, po template and export PO files. A missing or empty file,
// and a file of the kind written (a damaged table too), are replaced.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/table_writer.h"
#include "support/test_files.h"
#include "tool/tool.h"

namespace hshtab::testing {
namespace {

// Puts content of a known kind at one output path, runs a verb over it and checks whether the file
// was replaced or refused. A row of the case table pairs a verb with the old content, which
// contentOf makes, and with the expected refusal. The fixture holds the inputs the verbs read, so
// that the old content of the output decides the result. That content is written anew before a run
// and compared after it.
std::string toText(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

class ReplaceRefusal : public ::testing::Test {
protected:
    std::string write(const std::string& name, std::string_view text) const {
        writeFile(dir.file(name), text);
        return dir.file(name);
    }
    // Must stand before the three paths below: their initialisers call write, which uses dir.
    TempDir dir;
    const std::string source = write("en.txt", "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_OK=OK\n");
    const std::string translation = write("cs.txt", "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_OK=OK\n");
    const std::string po = write("cs.po", "msgid \"\"\nmsgstr \"\"\n\"Language: cs\\n\"\n"
                                          "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                          "msgctxt \"IDS_OK\"\nmsgid \"OK\"\nmsgstr \"OK\"\n");
};

// czechSource differs from source by its language entry 0x05, which agrees with the "Language: cs"
// of the PO file that import reads.
enum class Holds { table, damagedTable, po, source, czechSource, empty };

// Called again after the run to compare, so it must give the same bytes for the same kind.
std::string contentOf(Holds holds) {
    switch (holds) {
        case Holds::table: return toText(TableWriter().add("IDS_OLD", "old").bytes());
        // Keeps the start of the table, at most 100 bytes.
        case Holds::damagedTable: return toText(TableWriter().add("IDS_OLD", "old").bytes()).substr(0, 100);
        case Holds::po: return "# old translation\n\nmsgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n";
        // The plain line before the first entry shows that a source is recognised without starting
        // with $$.
        case Holds::source: return "old texts\n$$IDS_OLD=old\n";
        case Holds::czechSource: return "old texts\n$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_OLD=old\n";
        case Holds::empty: return "";
    }
    return {};
}

struct Case {
    const char* verb;  // the words before OUTPUT: build, pseudo, template, export, import
    Holds holds;
    const char* refusal;  // "holds ..., not ..." when refused, or null when replaced
};

TEST_F(ReplaceRefusal, EveryVerbReplacesOnlyAFileOfTheKindItWrites) {
    const Case cases[] = {
        {"build", Holds::source, "TABLE @ holds a text source, not a string table"},
        {"build", Holds::po, "TABLE @ holds a PO file, not a string table"},
        {"build", Holds::table, nullptr},
        {"build", Holds::damagedTable, nullptr},
        {"build", Holds::empty, nullptr},
        {"pseudo", Holds::table, "OUTPUT @ holds a string table, not a text source"},
        {"pseudo", Holds::po, "OUTPUT @ holds a PO file, not a text source"},
        {"pseudo", Holds::source, nullptr},
        {"import", Holds::table, "OUTPUT @ holds a string table, not a text source"},
        {"import", Holds::po, "OUTPUT @ holds a PO file, not a text source"},
        {"import", Holds::czechSource, nullptr},
        {"template", Holds::table, "OUTPUT @ holds a string table, not a PO file"},
        {"template", Holds::source, "OUTPUT @ holds a text source, not a PO file"},
        {"template", Holds::po, nullptr},
        {"export", Holds::source, "OUTPUT @ holds a text source, not a PO file"},
        {"export", Holds::table, "OUTPUT @ holds a string table, not a PO file"},
        {"export", Holds::empty, nullptr},
    };
    const std::string output = dir.file("output");
    for (const auto& c : cases) {
        const std::string verb = c.verb;
        SCOPED_TRACE(verb + " over " + contentOf(c.holds).substr(0, 12));
        writeFile(output, contentOf(c.holds));
        // The last branch takes any other verb, so a misspelt one would run as export. Import
        // reads the PO file, and export needs both sources.
        const std::vector<std::string> arguments =
            verb == "build"      ? std::vector<std::string>{"build", source, output}
            : verb == "pseudo"   ? std::vector<std::string>{"pseudo", source, output}
            : verb == "import"   ? std::vector<std::string>{"po", "import", po, output}
            : verb == "template" ? std::vector<std::string>{"po", "template", source, output}
                                 : std::vector<std::string>{"po", "export", source, translation, output};
        const auto run = hshtab(arguments);
        if (!c.refusal) {
            EXPECT_EQ(run.status, 0) << run.err;
            // None of the old contents holds IDS_OK, the key of the inputs, so a result written
            // from them differs.
            EXPECT_NE(toText(readFile(output)), contentOf(c.holds));
            continue;
        }
        std::string refusal = c.refusal;
        // Fills in the path at the single @; a refusal without one would make replace throw, as
        // find gives npos.
        refusal.replace(refusal.find('@'), 1, output);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "hshtab: error: " + refusal + "; it is not replaced (remove it first to replace it)\n");
        EXPECT_EQ(toText(readFile(output)), contentOf(c.holds));
    }
    // en.txt, cs.txt, cs.po and output make four. They are counted once after the last case, so a
    // file left behind by an earlier run shows too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4) << "no temporary file left";
}

}  // namespace
}  // namespace hshtab::testing
