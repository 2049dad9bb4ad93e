// `hshtab po`: PO files for translators' tools, checked against gettext's own tools (msgfmt,
// msgcat, msginit, msgmerge) where they are installed, and sources given back byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "hshtab.h"
#include "support/test_files.h"
#include "tool/tool.h"

namespace hshtab::testing {
namespace {

namespace fs = std::filesystem;

// Copies byte for byte with no decoding, so code page bytes, CR and NUL reach the comparisons
// below exactly as they are in the file.
std::string text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }
std::string readText(const std::string& path) { return text(readFile(path)); }
bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A program of gettext's on the PATH, or nothing (so under Wine).
std::optional<std::string> gettextTool(const std::string& name) {
    // getenv gives null for a variable that is not set, and a std::string may not be built from
    // null, so this is settled before `folders` is made.
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    // A Windows path has a colon after its drive letter, so PATH is split at semicolons there and
    // at colons elsewhere; the preferred path separator tells the two platforms apart.
    const char separator = fs::path::preferred_separator == '\\' ? ';' : ':';
    const std::string folders = path;
    // The bound includes size() so that the last folder, which has no separator after it, gets its
    // turn. With "/usr/bin:/bin" (13 characters) the passes cover 0 to 8 and 9 to 13, then `at`
    // becomes 14 and the loop ends. An empty PATH makes one pass, over an empty entry.
    for (std::size_t at = 0; at <= folders.size();) {
        const auto end = std::min(folders.find(separator, at), folders.size());
        const fs::path candidate = fs::path(folders.substr(at, end - at)) / name;
        // The overload taking an error code reports false for a folder that is missing or cannot
        // be read, where the other would throw and end the test.
        std::error_code failed;
        // An empty entry is passed over: joined with the name it would give a path relative to the
        // working directory. The name must match exactly, as nothing such as ".exe" is added to
        // it.
        if (end > at && fs::is_regular_file(candidate, failed)) return candidate.string();
        at = end + 1;
    }
    return std::nullopt;
}

// GoogleTest makes a new fixture object for each test, so each test starts with a folder and paths
// of its own, and no PO file or source of one test can be seen by another.
class Po : public ::testing::Test {
protected:
    // Runs a gettext tool and expects it to succeed; skips the test where it is missing.
    ProcessResult gettext(const std::string& name, const std::vector<std::string>& arguments) {
        // The program is looked up on each call. Where it is missing an empty result comes back
        // and no failure is recorded, so a test that goes on to read the tool's output asks
        // haveGettext() first.
        const auto program = gettextTool(name);
        if (!program) return {};
        auto run = runProcess(*program, arguments);
        // This is EXPECT and not ASSERT because GoogleTest's ASSERT macros return without a value
        // and do not compile in a function that returns one. Callers go on after a failure here.
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        return run;
    }
    // All four tools or none: with one of them missing the tests take the path without gettext, so
    // no test stops halfway through a chain of tools.
    bool haveGettext() { return gettextTool("msgfmt") && gettextTool("msgcat") && gettextTool("msginit") && gettextTool("msgmerge"); }

    // What gettext's checks say of a PO file the command wrote: nothing, or for a template
    // only that its Language is still to be filled in (msginit does that).
    void expectGettextAccepts(const std::string& po, bool isTemplate, const std::string& what) {
        // Without the tools this check passes silently, and the rest of the calling test still
        // runs on the command's own output.
        if (!haveGettext()) return;
        // Exit status 0 is expected inside gettext(). That is not enough here, since msgfmt also
        // succeeds when it only warns, so its remarks are compared as well.
        const auto check = gettext("msgfmt", {"-c", "--check-format", "-o", dir.file("out.mo"), po});
        std::string remarks = check.err;
        if (isTemplate) {
            const auto language = remarks.find("header field 'Language' still has the initial default value");
            // Takes out the whole line around the remark: from after the line break before it up
            // to and including its own. For a line at 40 to 99, break included, this is erase(40,
            // 60). On the first line rfind gives npos, and npos + 1 wraps to 0, the start of the
            // text.
            if (language != std::string::npos) remarks.erase(remarks.rfind('\n', language) + 1, remarks.find('\n', language) + 1 - (remarks.rfind('\n', language) + 1));
        }
        // Whatever is left, a mere warning included, fails the test.
        EXPECT_EQ(remarks, "") << what;
        // msgcat parses the file and writes it anew in gettext's own layout. Equality therefore
        // fixes more than the meaning: escapes, the order of comments and flags, the splitting of
        // lines and the blank lines must all be as gettext writes them.
        const auto again = gettext("msgcat", {"--no-wrap", po});
        EXPECT_EQ(again.out, readText(po)) << what << ": msgcat --no-wrap reads it back unchanged";
    }

    // Must stay ahead of the paths below. Members are initialised in the order of their
    // declaration, and each path is made by calling dir.file().
    TempDir dir;
    const std::string base = dir.file("base.txt");
    const std::string translation = dir.file("translation.txt");
    const std::string po = dir.file("t.po");
    const std::string back = dir.file("back.txt");
};

// One row of the round trip: two sources go in, and the second must come back from the PO file
// made of them.
struct RoundTrip {
    const char* what;
    std::string base;
    std::string translation;
    // Placed between "export" and the three paths on the command line; empty for the rows whose
    // code page follows from the language or from the source's own header.
    std::vector<std::string> exportOptions;
    const char* language;  // the header's Language
    std::string imported = {};  // where it is not `translation`: the source declares a code page
};

TEST_F(Po, ExportThenImportGivesTheSourceBack) {
    // The bytes above 0x7F are in the code page of each translation, so the rows test the
    // conversion both ways. In the Russian row 25 is 0x19 in decimal and has to come back as "25",
    // not as hexadecimal. In the Japanese row 0x95 0x5C is one character whose second byte equals
    // a backslash: escaping the source's bytes before converting them would break it apart.
    const RoundTrip cases[] = {
        {"Czech, the bundled example", readText("examples/strings.txt"), readText("examples/strings.cz.txt"), {}, "cs"},
        {"Russian with CR LF and a decimal language",
         "$$LS_USPRIMARYLANGUAGE=0x09\r\n$$IDS_OPEN=Open\r\n$$IDS_TWO=Two\r\nlines\r\n$$IDS_COUNT=%d files\r\n",
         "Preamble \xEF\xF0\xE8\xEC\xE5\xF0\r\n\r\n$$LS_USPRIMARYLANGUAGE=25\r\n$$IDS_OPEN=\xCE\xF2\xEA\xF0\xFB\xF2\xFC\r\n"
         "$$IDS_TWO=\xC4\xE2\xE5\r\n\xF1\xF2\xF0\xEE\xEA\xE8\r\n$$IDS_COUNT=%d \xF4\xE0\xE9\xEB\xEE\xE2 \x88\r\n",
         {}, "ru"},
        {"Japanese, a trail byte 0x5C",
         "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_SHOW=Show\n$$IDS_HALF=Half width\n",
         "$$LS_USPRIMARYLANGUAGE=0x11\n$$IDS_SHOW=\x95\x5C\x8E\xA6\n$$IDS_HALF=\xB6\xC0\xB6\xC5 \\ \"q\"\n", {}, "ja"},
        {"Czech with a plural message of three forms, one more than the base's",
         "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_FILES=%d file copied\n$$IDS_FILES[1]=%d files copied\n$$IDS_OK=OK\n",
         "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_FILES=%d soubor zkop\xEDrov\xE1n\n$$IDS_FILES[1]=%d soubory zkop\xEDrov\xE1ny\n"
         "$$IDS_FILES[2]=%d soubor\xF9 zkop\xEDrov\xE1no\n$$IDS_OK=OK\n",
         {}, "cs"},
        {"Chinese in UTF-8, named on export",
         "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_OK=OK\n$$IDS_TAB=a\tb\n",
         "$$LS_USPRIMARYLANGUAGE=0x04\n$$IDS_OK=\xE7\xA1\xAE\xE5\xAE\x9A\n$$IDS_TAB=\xE7\x94\xB2\t\xE4\xB9\x99\n",
         {"--codepage", "65001"}, "zh",
         // Read by its language, the table would be read as 936: the source says it is UTF-8.
         "hshtab: code-page 65001\n$$LS_USPRIMARYLANGUAGE=0x04\n$$IDS_OK=\xE7\xA1\xAE\xE5\xAE\x9A\n"
         "$$IDS_TAB=\xE7\x94\xB2\t\xE4\xB9\x99\n"},
        {"Chinese of a real catalog: \"\xE5\x8C\x85\" in UTF-8 ends in the byte of the Windows ellipsis",
         "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_BROKEN=Broken packages\n$$IDS_CANDIDATE=  Candidate:\n",
         "hshtab: code-page 936\n$$LS_USPRIMARYLANGUAGE=0x04\n"
         "$$IDS_BROKEN=\xC6\xC6\xCB\xF0\xB5\xC4\xC8\xED\xBC\xFE\xB0\xFC\n$$IDS_CANDIDATE=  \xBA\xF2\xD1\xA1\xA3\xBA\n",
         {}, "zh"},
    };
    for (const auto& c : cases) {
        writeFile(base, c.base);
        writeFile(translation, c.translation);
        std::vector<std::string> exportArguments = {"po", "export"};
        exportArguments.insert(exportArguments.end(), c.exportOptions.begin(), c.exportOptions.end());
        exportArguments.insert(exportArguments.end(), {base, translation, po});
        const auto exported = hshtab(exportArguments);
        // An ASSERT leaves the whole test, not just this pass, so the rows after a failed export
        // are not run; an EXPECT lets them go on.
        ASSERT_EQ(exported.status, 0) << c.what << ": " << exported.err;
        // Export has to be silent too: a warning would mean that a row's text did not pass the
        // command's own checks.
        EXPECT_EQ(exported.err, "") << c.what;
        const std::string written = readText(po);
        EXPECT_TRUE(holds(written, std::string("\"Language: ") + c.language + "\\n\"")) << c.what << "\n" << written;
        // The PO file has LF alone even for the source with CR LF. As the comparison of `back`
        // below demands CR LF again, the PO file has to carry the kind of line break in some other
        // way.
        EXPECT_FALSE(holds(written, "\r")) << c.what;
        expectGettextAccepts(po, false, c.what);

        std::filesystem::remove(back);  // a source of another language is not replaced
        const auto imported = hshtab({"po", "import", po, back});
        ASSERT_EQ(imported.status, 0) << c.what << ": " << imported.err;
        EXPECT_EQ(imported.err, "") << c.what;
        // Compared as bytes, so the preamble, the spelling of the language number and the line
        // breaks count as much as the texts.
        EXPECT_EQ(readText(back), c.imported.empty() ? c.translation : c.imported) << c.what;
    }
}

// "%-e" is a valid conversion: without the base's header line, every translation of this
// text would fail the format check, and import would refuse the language.
TEST_F(Po, AKeyDeclaredNoFormatTravelsAsNoCFormat) {
    // Read as printf, the base's "%-e" takes a double while "%-K" in the German text is no
    // conversion at all, so the two could never match. IDS_COUNT is an ordinary format and shows
    // that the declaration holds for the named key alone.
    writeFile(base, "hshtab: no-c-format IDS_URI\n$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_URI=Invalid %-encoding in URI\n"
                    "$$IDS_COUNT=%d files\n");
    const std::string german = "$$LS_USPRIMARYLANGUAGE=0x07\n$$IDS_URI=Ung\xFCltige %-Kodierung in URI\n"
                               "$$IDS_COUNT=%d Dateien\n";
    writeFile(translation, german);
    const auto pot = dir.file("t.pot");
    ASSERT_EQ(hshtab({"po", "template", base, pot}).status, 0);
    EXPECT_TRUE(holds(readText(pot), "#, no-c-format\nmsgctxt \"IDS_URI\"\n")) << readText(pot);
    // The other key keeps its c-format flag, so declaring one key does not turn off the checks for
    // the rest.
    EXPECT_TRUE(holds(readText(pot), "#, c-format\nmsgctxt \"IDS_COUNT\"\n")) << readText(pot);
    expectGettextAccepts(pot, true, "template");

    const auto exported = hshtab({"po", "export", base, translation, po});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.err, "");
    const std::string written = readText(po);
    // The source's single byte 0xFC is written as 0xC3 0xBC, the same letter in UTF-8.
    EXPECT_TRUE(holds(written, "#, no-c-format\nmsgctxt \"IDS_URI\"\nmsgid \"Invalid %-encoding in URI\"\n"
                               "msgstr \"Ung\xC3\xBCltige %-Kodierung in URI\"\n")) << written;
    expectGettextAccepts(po, false, "export");
    const auto imported = hshtab({"po", "import", po, back});
    ASSERT_EQ(imported.status, 0) << imported.err;
    // The result has no "hshtab: no-c-format" line: a flag on a message lets its text pass but is
    // not turned into a header line of the source. The last import of this test shows what does
    // add that line.
    EXPECT_EQ(readText(back), german);

    // The flag is what lets it through; a header line among the PO's comments does it too.
    const std::string flag = "#, no-c-format\n";
    std::string unflagged = written;
    // Erases the first flag found, which belongs to IDS_URI, the one key declared so. If the flag
    // were missing, find would give npos and erase would throw std::out_of_range.
    unflagged.erase(unflagged.find(flag), flag.size());
    writeFile(po, unflagged);
    const auto refused = hshtab({"po", "import", po, back});
    EXPECT_EQ(refused.status, 1);
    // The message is otherwise unchanged, so its flag alone decided between acceptance above and
    // refusal here.
    EXPECT_TRUE(holds(refused.err, "error: key 'IDS_URI': printf conversions differ")) << refused.err;
    writeFile(po, "# hshtab: no-c-format IDS_URI\n" + unflagged);
    // With "-" as the output the source goes to standard output and can be compared from run.out;
    // `back` is not involved.
    const auto declared = hshtab({"po", "import", po, "-"});
    EXPECT_EQ(declared.status, 0) << declared.err;
    // The PO comment becomes a header line of the source, ahead of the first entry. Equality also
    // shows that no summary is mixed into the source on standard output.
    EXPECT_EQ(declared.out, "hshtab: no-c-format IDS_URI\n" + german);
}

TEST_F(Po, TemplateHasAMessagePerKeyWithItsLineAndFormatFlag) {
    writeFile(base, "Texts.\n$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_OK=OK\n$$IDS_COUNT=%d of %s\n$$IDS_OK=again\n"
                    "$$IDS_PERCENT=100%\n$$IDS_CAFE=Caf\xE9\n");
    const auto pot = dir.file("t.pot");
    const auto run = hshtab({"po", "template", "--project", "Demo 1.0", base, pot});
    ASSERT_EQ(run.status, 0) << run.err;
    // A duplicate key is only warned about: the status above is 0, and the first text stays the
    // message.
    EXPECT_TRUE(holds(run.err, "duplicate key 'IDS_OK'")) << run.err;
    const std::string written = readText(pot);
    EXPECT_TRUE(holds(written, "# Texts.\nmsgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: Demo 1.0\\n\"\n")) << written;
    EXPECT_TRUE(holds(written, "\n#: " + base + ":3\nmsgctxt \"IDS_OK\"\nmsgid \"OK\"\nmsgstr \"\"\n")) << written;
    EXPECT_TRUE(holds(written, "\n#: " + base + ":4\n#, c-format\nmsgctxt \"IDS_COUNT\"\nmsgid \"%d of %s\"\n")) << written;
    // "100%" ends in a percent sign with no conversion after it, so the reference is followed at
    // once by msgctxt, without a c-format flag.
    EXPECT_TRUE(holds(written, "\n#: " + base + ":6\nmsgctxt \"IDS_PERCENT\"\n")) << written;
    // Byte 0xE9 of the source comes out as 0xC3 0xA9, the same letter in UTF-8.
    EXPECT_TRUE(holds(written, "msgid \"Caf\xC3\xA9\"")) << "1252 for an English base";
    EXPECT_FALSE(holds(written, "again"));
    // The language entry is no message for a translator; a PO file states the language in its
    // header.
    EXPECT_FALSE(holds(written, "LS_USPRIMARYLANGUAGE"));
    expectGettextAccepts(pot, true, "template");
}

// The workflow of the README: a template, msginit for a new language, msgmerge after the
// base changed; every import without a warning.
TEST_F(Po, TemplatesFilledByMsginitAndMsgmergeImportWithoutWarnings) {
    if (!haveGettext()) GTEST_SKIP() << "gettext's tools are not installed";
    writeFile(base, "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_OPEN=&Open\n$$IDS_SAVE=Save %s?\n$$IDS_GONE=Gone\n");
    // The high bytes are code page 1250, which follows from the language 0x05. IDS_SAVE is the
    // text to watch: its base changes below, so its translation turns doubtful without being lost.
    writeFile(translation, "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_OPEN=&Otev\xF8\xEDt\n$$IDS_SAVE=Ulo\x9Eit %s?\n$$IDS_GONE=Pry\xE8\n");
    ASSERT_EQ(hshtab({"po", "export", base, translation, po}).status, 0);

    const auto changed = dir.file("changed.txt");
    const auto pot = dir.file("changed.pot");
    // Against the first base, IDS_OPEN is unchanged, IDS_SAVE is reworded, IDS_GONE is dropped and
    // IDS_NEW is added, one key for each thing msgmerge can meet.
    writeFile(changed, "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_OPEN=&Open\n$$IDS_SAVE=Save %s now?\n$$IDS_NEW=New\n");
    ASSERT_EQ(hshtab({"po", "template", changed, pot}).status, 0);
    const auto merged = dir.file("merged.po");
    // The older PO file comes first and the new template second. msgmerge keeps IDS_OPEN, marks
    // the old text of IDS_SAVE fuzzy because its msgid changed, and leaves IDS_NEW empty.
    gettext("msgmerge", {"--quiet", "-o", merged, po, pot});
    // Run only for its exit status, which gettext() checks: the merged file must be valid before
    // its import says anything about the command.
    gettext("msgfmt", {"-c", "--check-format", "-o", dir.file("m.mo"), merged});

    auto run = hshtab({"po", "import", merged, back});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // A fuzzy message counts as untranslated by default, so IDS_SAVE gets the new English text and
    // not the old Czech one. IDS_GONE is no longer in the source.
    EXPECT_EQ(readText(back), "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_OPEN=&Otev\xF8\xEDt\n$$IDS_SAVE=Save %s now?\n$$IDS_NEW=New\n");
    EXPECT_TRUE(holds(run.out, "1 translated, 2 untranslated")) << run.out;
    // The same PO file again, into the Czech source just written: one of the same language may be
    // replaced.
    run = hshtab({"po", "import", "--use-fuzzy", merged, back});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(holds(readText(back), "$$IDS_SAVE=Ulo\x9Eit %s?\n"));

    const auto russian = dir.file("ru.po");
    // --no-translator keeps msginit from asking questions, which would hang a test run. The
    // template has no translations, so the new file has none either.
    gettext("msginit", {"--no-translator", "-l", "ru_RU", "-i", pot, "-o", russian});
    std::filesystem::remove(back);  // the Czech source is not replaced by a Russian one
    run = hshtab({"po", "import", "--untranslated", "omit", russian, back});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // With "omit" untranslated keys are left out instead of getting the base's text, so only the
    // language from the PO header remains.
    EXPECT_EQ(readText(back), "$$LS_USPRIMARYLANGUAGE=0x19\n");
}

TEST_F(Po, PluralMessagesTravelThroughTemplateMsginitMsgmergeAndImport) {
    if (!haveGettext()) GTEST_SKIP() << "gettext's tools are not installed";
    // The bare key holds form 0 and "[1]" holds form 1; in the PO file the two become one message
    // with msgid and msgid_plural.
    writeFile(base, "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_FILES=%d file\n$$IDS_FILES[1]=%d files\n$$IDS_OK=OK\n");
    const auto pot = dir.file("t.pot");
    ASSERT_EQ(hshtab({"po", "template", base, pot}).status, 0);
    const std::string written = readText(pot);
    EXPECT_TRUE(holds(written, "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n")) << written;
    EXPECT_TRUE(holds(written, "#, c-format\nmsgctxt \"IDS_FILES\"\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\n"
                               "msgstr[0] \"\"\nmsgstr[1] \"\"\n")) << written;
    // The second form is not a message of its own as well, or translators would get the same text
    // twice.
    EXPECT_FALSE(holds(written, "IDS_FILES[1]"));
    expectGettextAccepts(pot, true, "the template");

    // msginit gives Polish its three forms; a translator fills them in.
    const auto polish = dir.file("pl.po");
    gettext("msginit", {"--no-translator", "--no-wrap", "-l", "pl_PL", "-i", pot, "-o", polish});
    std::string filled = readText(polish);
    // Asserted before the replacements, which need every one of these lines: std::string::replace
    // throws std::out_of_range when find has given npos.
    ASSERT_TRUE(holds(filled, "msgstr[2] \"\"")) << filled;
    // Only the first element names std::pair; the type is deduced from it, and the braced lists
    // after it are converted to the same type. Searching for the first match is enough because the
    // template has a single message with plural forms.
    for (const auto& [empty, text] : {std::pair{"msgstr[0] \"\"", "msgstr[0] \"%d plik\""},
                                      {"msgstr[1] \"\"", "msgstr[1] \"%d pliki\""},
                                      {"msgstr[2] \"\"", "msgstr[2] \"%d plik\xC3\xB3w\""}})
        filled.replace(filled.find(empty), std::string(empty).size(), text);
    writeFile(polish, filled);
    const auto merged = dir.file("merged.po");
    // Merged with the very template it came from, so the forms have to pass through msgmerge
    // unchanged.
    gettext("msgmerge", {"--quiet", "--no-wrap", "-o", merged, polish, pot});
    auto run = hshtab({"po", "import", merged, back});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The source gets an IDS_FILES[2] that the base does not have: the number of forms follows the
    // translation's language. 0xF3 is the single byte for the 0xC3 0xB3 filled in above. IDS_OK
    // was never translated and keeps the base's text.
    const std::string source = "$$LS_USPRIMARYLANGUAGE=0x15\n$$IDS_FILES=%d plik\n$$IDS_FILES[1]=%d pliki\n"
                               "$$IDS_FILES[2]=%d plik\xF3w\n$$IDS_OK=OK\n";
    EXPECT_EQ(readText(back), source);
    // The check against the base must accept the additional form too, and not report it as a key
    // unknown to the base.
    EXPECT_EQ(hshtab({"check", "--against", base, back}).status, 0);

    // Untranslated, each form gets what gettext would show: msgid for form 0, else msgid_plural.
    const auto russian = dir.file("ru.po");
    gettext("msginit", {"--no-translator", "-l", "ru_RU", "-i", pot, "-o", russian});
    std::filesystem::remove(back);  // the Polish source is not replaced by a Russian one
    run = hshtab({"po", "import", russian, back});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readText(back), "$$LS_USPRIMARYLANGUAGE=0x19\n$$IDS_FILES=%d file\n$$IDS_FILES[1]=%d files\n"
                              "$$IDS_FILES[2]=%d files\n$$IDS_OK=OK\n");
}

// What msgfmt -c refuses in a plural message or its rule, po import refuses at its line, once,
// naming the form where it is one form's, and writes nothing; so too a rule that would write
// an entry into the source's header.
TEST_F(Po, ImportRefusesWhatMsgfmtRefusesInPluralMessagesAndWritesNothing) {
    // One plural rule and one set of forms, put into the same PO file for each row, so that a row
    // differs from a valid file in a single respect.
    struct Refusal {
        const char* what;
        const char* pluralForms;
        const char* forms;     // the msgstr[N] lines from line 12
        std::string expected;  // LINE: error: ...
        // False for a rule that gettext can read but that a source cannot hold: "$$" begins an
        // entry there.
        bool msgfmtRefuses = true;
    };
    const std::string czech = "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;";
    // The numbers decide which forms may drop the count: forms 0, 1 and 2 stand for exactly 0, 1
    // and 2, while form 3 stands for 3 to 10, 103 to 110 and so on, where a text without the
    // number would lose it.
    const std::string arabic =
        "nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 && n%100<=99 ? 4 : 5;";
    const Refusal refusals[] = {
        {"a doubled form", czech.c_str(), "msgstr[0] \"%d a\"\nmsgstr[1] \"%d b\"\nmsgstr[1] \"%d c\"\n",
         "14: error: the message 'IDS_N' has msgstr[1] a second time"},
        {"a missing form", czech.c_str(), "msgstr[0] \"%d a\"\nmsgstr[2] \"%d c\"\n",
         "13: error: the message 'IDS_N' lacks msgstr[1]: msgstr[2] follows msgstr[0]"},
        {"fewer forms than nplurals", czech.c_str(), "msgstr[0] \"%d a\"\nmsgstr[1] \"%d b\"\n",
         "12: error: the message 'IDS_N' has 2 plural forms (msgstr[0] to msgstr[1]), but the header's Plural-Forms"},
        {"more forms than nplurals", "nplurals=2; plural=(n != 1);", "msgstr[0] \"%d a\"\nmsgstr[1] \"%d b\"\nmsgstr[2] \"%d c\"\n",
         "12: error: the message 'IDS_N' has 3 plural forms (msgstr[0] to msgstr[2]), but the header's Plural-Forms"},
        {"nplurals=0", "nplurals=0; plural=0;", "msgstr[0] \"%d a\"\n",
         "6: error: Plural-Forms 'nplurals=0; plural=0;' cannot be read: it gives nplurals=0"},
        {"nplurals=three", "nplurals=three; plural=(n != 1);", "msgstr[0] \"%d a\"\nmsgstr[1] \"%d b\"\n",
         "6: error: Plural-Forms 'nplurals=three; plural=(n != 1);' cannot be read: it gives nplurals no number"},
        {"an unreadable expression", "nplurals=2; plural=n != 1 +;", "msgstr[0] \"%d a\"\nmsgstr[1] \"%d b\"\n",
         "6: error: Plural-Forms 'nplurals=2; plural=n != 1 +;' cannot be read: it ends where a term should follow"},
        {"a value beyond nplurals", "nplurals=2; plural=n % 3;", "msgstr[0] \"%d a\"\nmsgstr[1] \"%d b\"\n",
         "6: error: Plural-Forms 'nplurals=2; plural=n % 3;' is one gettext refuses: it gives 2 for n=2"},
        {"an entry after the rule", "nplurals=2; plural=(n != 1); $$IDS_EVIL=x", "msgstr[0] \"%d a\"\nmsgstr[1] \"%d b\"\n",
         "6: error: Plural-Forms 'nplurals=2; plural=(n != 1); $$IDS_EVIL=x' holds \"$$\"", false},
        {"a form of another format", czech.c_str(), "msgstr[0] \"%d a\"\nmsgstr[1] \"%d b\"\nmsgstr[2] \"%s c\"\n",
         "14: error: msgstr[2]: key 'IDS_N': printf conversions differ"},
        // Forms 0, 1 and 2 of Arabic take one count each and may leave it out; form 3 may not.
        {"a form of many counts without its count", arabic.c_str(),
         "msgstr[0] \"none\"\nmsgstr[1] \"one\"\nmsgstr[2] \"two\"\nmsgstr[3] \"few\"\nmsgstr[4] \"%d m\"\nmsgstr[5] \"%d o\"\n",
         "15: error: msgstr[3]: key 'IDS_N': printf conversions differ from"},
    };
    for (const auto& refusal : refusals) {
        // Adds the row's name to every failure reported in this pass, so the checks below need not
        // repeat it.
        SCOPED_TRACE(refusal.what);
        // Written anew for each row, so the comparison at the end shows that this very import left
        // the file alone.
        writeFile(back, "old source\n");
        writeFile(po, std::string("msgid \"\"\nmsgstr \"\"\n\"Language: ar\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n") +
                          "\"Content-Transfer-Encoding: 8bit\\n\"\n\"Plural-Forms: " + refusal.pluralForms + "\\n\"\n\n" +
                          "#, c-format\nmsgctxt \"IDS_N\"\nmsgid \"%d file\"\nmsgid_plural \"%d files\"\n" + refusal.forms);
        const auto run = hshtab({"po", "import", "--codepage", "65001", po, back});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(holds(run.err, po + ":" + refusal.expected)) << run.err;
        // A second error would begin with the path after a line break; the first stands at the
        // start of the output, with no line break before it, and is not matched.
        EXPECT_EQ(run.err.find("\n" + po + ":"), std::string::npos) << "one error: " << run.err;
        EXPECT_EQ(readText(back), "old source\n");
        // Goes to runProcess directly because gettext() expects exit status 0, and here a failure
        // is what is wanted.
        if (const auto msgfmt = gettextTool("msgfmt"); msgfmt && refusal.msgfmtRefuses)
            EXPECT_NE(runProcess(*msgfmt, {"-c", "-o", dir.file("t.mo"), po}).status, 0) << "msgfmt -c refuses it too";
    }
}

// A rule of the catalog's own is kept in the source's header unless it is the language's in
// other words; build carries it into the table.
TEST_F(Po, ImportKeepsTheCatalogsOwnRuleUnlessItIsTheLanguages) {
    const std::string message = "\nmsgctxt \"IDS_N\"\nmsgid \"file\"\nmsgid_plural \"files\"\nmsgstr[0] \"soubor\"\n"
                                "msgstr[1] \"soubory\"\nmsgstr[2] \"souboru\"\n";
    // Ends in the middle of the Plural-Forms field. Each use appends a rule and closes the string
    // before adding the message.
    const std::string header = "msgid \"\"\nmsgstr \"\"\n\"Language: cs\\n\"\n\"Plural-Forms: ";
    // The rule in the comment, with two forms, contradicts the header field, which has three. The
    // source written below contains neither, so the header field is the one that counts, and it is
    // the Czech rule spelled without some brackets.
    writeFile(po, "# hshtab: plural-forms nplurals=2; plural=n != 1;\n" + header +
                      "nplurals=3; plural=n == 1 ? 0 : n >= 2 && n <= 4 ? 1 : 2;\\n\"\n" + message);
    auto run = hshtab({"po", "import", po, back});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readText(back), "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_N=soubor\n$$IDS_N[1]=soubory\n$$IDS_N[2]=souboru\n");

    // A rule that truly differs from the Czech one: for n=21 it gives form 0, since 21%10 is 1 and
    // 21%100 is not 11, while the Czech rule gives form 2. It has to be kept, or 21 would get the
    // wrong text.
    writeFile(po, header + "nplurals=3; plural=n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2;\\n\"\n" + message);
    run = hshtab({"po", "import", po, back});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string own = "hshtab: plural-forms nplurals=3; plural=n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
                            "(n%100<10 || n%100>=20) ? 1 : 2;\n";
    // The rule goes ahead of the first entry as a header line, word for word as the catalog has
    // it.
    EXPECT_EQ(readText(back), own + "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_N=soubor\n$$IDS_N[1]=soubory\n$$IDS_N[2]=souboru\n");
    const auto table = dir.file("back.hsh");
    ASSERT_EQ(hshtab({"build", back, table}).status, 0);
    const auto stored = hshtab({"get", table, "LS_PLURALFORMS"});
    // "hshtab: plural-forms " is 21 characters long; what follows is the rule itself and the line
    // break that get prints after a text.
    EXPECT_EQ(stored.out, own.substr(21));
}

TEST_F(Po, ExportKeepsObsoleteKeysAndMarksFailedChecksFuzzy) {
    writeFile(base, "$$IDS_A=Open\n$$IDS_COUNT=%d files\n$$IDS_MISSING=Missing\n");
    writeFile(translation, "$$LS_USPRIMARYLANGUAGE=0x07\n$$IDS_A=\xD6" "ffnen\n$$IDS_COUNT=%s Dateien\n$$IDS_OLD=Alt\n");
    const auto run = hshtab({"po", "export", base, translation, po});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(holds(run.err, translation + ":3: warning: ")) << run.err;
    EXPECT_TRUE(holds(run.err, "exported as fuzzy")) << run.err;
    const std::string written = readText(po);
    EXPECT_TRUE(holds(written, "msgctxt \"IDS_A\"\nmsgid \"Open\"\nmsgstr \"\xC3\x96" "ffnen\"\n")) << written;
    // A failed format check does not stop the export. The text is kept for the translator and
    // marked fuzzy, so an import without --use-fuzzy does not take it.
    EXPECT_TRUE(holds(written, "#, fuzzy, c-format\nmsgctxt \"IDS_COUNT\"\nmsgid \"%d files\"\nmsgstr \"%s Dateien\"\n")) << written;
    EXPECT_TRUE(holds(written, "msgctxt \"IDS_MISSING\"\nmsgid \"Missing\"\nmsgstr \"\"\n")) << written;
    // The base no longer has this key, so there is no text for msgid. It stays empty, and the
    // translation is kept as an obsolete message.
    EXPECT_TRUE(holds(written, "\n#~ msgctxt \"IDS_OLD\"\n#~ msgid \"\"\n#~ msgstr \"Alt\"\n")) << written;
    expectGettextAccepts(po, false, "fuzzy and obsolete");
}

TEST_F(Po, ExportNamesAByteTheCodePageLeavesUndefined) {
    writeFile(base, "$$IDS_A=a\n$$IDS_B=b\n");
    writeFile(translation, "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_A=x\n$$IDS_B=two\nli\x81nes\n");
    const std::string before = "msgid \"\"\nmsgstr \"\"\n\"Language: cs\\n\"\n";
    writeFile(po, before);
    const auto run = hshtab({"po", "export", base, translation, po});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(holds(run.err, translation + ":4: error: 'IDS_B' holds the byte 0x81, which code page 1250 leaves undefined")) << run.err;
    // The PO file that was there is unchanged, so a failed export does not leave a half-written
    // one in its place.
    EXPECT_EQ(readText(po), before);
}

TEST_F(Po, ImportRefusesWhatASourceCannotHoldAndWritesNothing) {
    // Four messages, each with something else that a source cannot take. Errors of a text name the
    // msgstr line (8, 16 and 21), and the error of a key names its msgctxt line (10).
    writeFile(po,
              "msgid \"\"\nmsgstr \"\"\n\"Language: cs\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
              "\nmsgctxt \"IDS_A\"\nmsgid \"a\"\nmsgstr \"one $$ two\"\n"
              "\nmsgctxt \"IDS B\"\nmsgid \"b\"\nmsgstr \"b\"\n"
              "\nmsgctxt \"IDS_C\"\nmsgid \"c\"\nmsgstr \"\xE3\x81\x82\"\n"
              "\n#, c-format\nmsgctxt \"IDS_D\"\nmsgid \"%d files\"\nmsgstr \"%s soubor\xC5\xAF\"\n");
    writeFile(back, "the old source");
    const auto run = hshtab({"po", "import", po, back});
    EXPECT_EQ(run.status, 1);
    // In a source "$$" begins an entry, so "one $$ two" would be cut short and its rest read as
    // another key. That all four errors are found in one run shows that import goes on after the
    // first.
    EXPECT_TRUE(holds(run.err, po + ":8: error: the text of 'IDS_A' holds \"$$\"")) << run.err;
    EXPECT_TRUE(holds(run.err, po + ":10: error: key 'IDS B' holds a space")) << run.err;
    EXPECT_TRUE(holds(run.err, po + ":16: error: the text of 'IDS_C' holds U+3042 '\xE3\x81\x82', which code page 1250 cannot hold")) << run.err;
    EXPECT_TRUE(holds(run.err, po + ":21: error: ")) << run.err;
    EXPECT_EQ(readText(back), "the old source");
}

// msgunfmt's PO file of a real catalog: its messages have no msgctxt, so none has a key, and
// the translation it would replace stays.
TEST_F(Po, ImportOfAPoFileWithoutKeysFailsAndWritesNothing) {
    writeFile(po, "msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                  "\nmsgid \"%s: binary file matches\"\nmsgstr \"%s: Bin\xC3\xA4rdatei passt\"\n"
                  "\nmsgid \"invalid matcher %s\"\nmsgstr \"ung\xC3\xBCltiger Mustervergleicher %s\"\n");
    writeFile(back, "the old source");
    const auto run = hshtab({"po", "import", po, back});
    EXPECT_EQ(run.status, 1);
    // The error has no line number because it concerns the file as a whole: with no message left
    // to write, the result would be a source without texts.
    EXPECT_TRUE(holds(run.err, "hshtab: error: " + po + ": none of its 2 messages has a place in a source")) << run.err;
    EXPECT_EQ(readText(back), "the old source");
}

TEST_F(Po, ImportSkipsWhatHasNoPlaceInASource) {
    // One message for each way to fall out of a source: a text ending in a line break, a message
    // without a key, a fuzzy one, an empty one and an obsolete one. The final letter e is written
    // \x65, as a plain e would be read as another digit of the hex escape before it.
    writeFile(po,
              "# Czech texts\nmsgid \"\"\nmsgstr \"\"\n\"Language: cs_CZ\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
              "\nmsgctxt \"IDS_END\"\nmsgid \"End\\n\"\nmsgstr \"Konec\\n\"\n"
              "\nmsgid \"no key\"\nmsgstr \"bez kl\xC3\xAD\xC4\x8D\x65\"\n"
              "\n#, fuzzy\nmsgctxt \"IDS_FUZZY\"\nmsgid \"Maybe\"\nmsgstr \"Mo\xC5\xBEn\xC3\xA1\"\n"
              "\nmsgctxt \"IDS_EMPTY\"\nmsgid \"Empty\"\nmsgstr \"\"\n"
              "\n#~ msgctxt \"IDS_OLD\"\n#~ msgid \"Old\"\n#~ msgstr \"Star\xC3\xA9\"\n");
    auto run = hshtab({"po", "import", po, back});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(holds(run.err, po + ":9: warning: the text of 'IDS_END' ends in a line break")) << run.err;
    EXPECT_TRUE(holds(run.err, po + ":11: warning: a message without msgctxt")) << run.err;
    // The translator's comment becomes the text ahead of the first entry, and the final line break
    // of IDS_END is dropped. The fuzzy and the empty message get the base's text; the message
    // without a key and the obsolete one leave no entry.
    EXPECT_EQ(readText(back), "Czech texts\n$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_END=Konec\n$$IDS_FUZZY=Maybe\n$$IDS_EMPTY=Empty\n");
    run = hshtab({"po", "import", "--untranslated", "omit", "--use-fuzzy", po, "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Both options turned round: the fuzzy text is taken, in the bytes of code page 1250, and the
    // empty message is left out instead of falling back to the base.
    EXPECT_EQ(run.out, "Czech texts\n$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_END=Konec\n$$IDS_FUZZY=Mo\x9En\xE1\n");
}

TEST_F(Po, ACodePageMustBeNamedWhereTheLanguageHasNone) {
    // Chinese is written in more than one code page (936 for simplified, 950 for traditional
    // characters) under one primary language number, so the number alone cannot settle the bytes.
    writeFile(po, "msgid \"\"\nmsgstr \"\"\n\"Language: zh_CN\\n\"\n\nmsgctxt \"IDS_OK\"\nmsgid \"OK\"\nmsgstr \"\xE7\xA1\xAE\xE5\xAE\x9A\"\n");
    auto run = hshtab({"po", "import", po, back});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(holds(run.err, po + ":1: error: the language 0x04 (zh) stands for languages of different code pages; "
                                    "name the code page with --codepage N")) << run.err;
    writeFile(dir.file("klingon.po"), "msgid \"\"\nmsgstr \"Language: tlh\\n\"\n");
    run = hshtab({"po", "import", dir.file("klingon.po"), back});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(holds(run.err, "the header's Language 'tlh' is unknown here; name the code page with --codepage N")) << run.err;
    // The same file passes once the code page is named, and the two characters come out as two
    // bytes each, 0xC8 0xB7 and 0xB6 0xA8.
    run = hshtab({"po", "import", "--codepage", "936", po, back});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readText(back), "$$LS_USPRIMARYLANGUAGE=0x04\n$$IDS_OK=\xC8\xB7\xB6\xA8\n");

    writeFile(base, "$$IDS_OK=OK\n");
    // 0x1a is shared by Croatian and Serbian, which may be written in Latin or in Cyrillic
    // letters, so export refuses to guess just as import does.
    writeFile(translation, "$$LS_USPRIMARYLANGUAGE=0x1a\n$$IDS_OK=U redu\n");
    run = hshtab({"po", "export", base, translation, po});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(holds(run.err, translation + ":1: error: the language 0x1a (hr) of LS_USPRIMARYLANGUAGE stands for "
                                             "languages of different code pages; name the code page with --codepage N")) << run.err;
    EXPECT_EQ(hshtab({"po", "export", "--codepage", "1250", base, translation, po}).status, 0);
}

// Texts that gettext's tools once refused in what export wrote; each is written so that
// msgfmt -c and msgcat accept it, and import gives the translation back.
TEST_F(Po, ExportWritesWhatGettextRefusedSoThatItIsAccepted) {
    // A row holds both sources, a piece the PO file must contain, and the warning the export must
    // give for it.
    struct Case {
        const char* what;
        std::string base;
        std::string translation;
        std::string written;  // a part of the PO file
        const char* warning;  // a part of the warnings, or null for none
    };
    // In the first row each comment line that ends in a backslash, or in a backslash and spaces,
    // gets one more space: "line \" with two spaces is written with three. Import takes that one
    // away again, or the comparison with the translation would fail.
    const Case cases[] = {
        {"header comments ending in a backslash", "$$IDS_A=a\n",
         "C:\\texts\\\nline \\  \n\n$$LS_USPRIMARYLANGUAGE=0x07\n$$IDS_A=b\n",
         "# C:\\texts\\ \n# line \\   \n#\n", nullptr},
        {"a translation beginning with a line break", "$$IDS_A=Total\n", "$$LS_USPRIMARYLANGUAGE=0x07\n$$IDS_A=\nGesamt\n",
         "#, fuzzy\nmsgctxt \"IDS_A\"\nmsgid \"Total\"\nmsgstr \"\"\n\"\\n\"\n\"Gesamt\"\n", "begins with a line break"},
        {"a base beginning with a line break", "$$IDS_A=\nTotal\n", "$$LS_USPRIMARYLANGUAGE=0x07\n$$IDS_A=Gesamt\n",
         "#, fuzzy\nmsgctxt \"IDS_A\"\n", "does not begin with a line break"},
        {"Windows' size prefixes for standard ones", "$$IDS_A=%lld bytes\n$$IDS_B=%zu files, %s\n$$IDS_C=%I64d of %lld\n",
         "$$LS_USPRIMARYLANGUAGE=0x07\n$$IDS_A=%I64d Bytes\n$$IDS_B=%Iu Dateien, %s\n$$IDS_C=%I64d von %lld\n",
         "\nmsgctxt \"IDS_A\"\nmsgid \"%lld bytes\"\nmsgstr \"%I64d Bytes\"\n\n#: ", nullptr},
    };
    for (const auto& c : cases) {
        writeFile(base, c.base);
        writeFile(translation, c.translation);
        const auto exported = hshtab({"po", "export", base, translation, po});
        ASSERT_EQ(exported.status, 0) << c.what << ": " << exported.err;
        if (c.warning)
            EXPECT_TRUE(holds(exported.err, translation + ":2: warning: the text of 'IDS_A' " + c.warning)) << c.what << exported.err;
        else
            EXPECT_EQ(exported.err, "") << c.what;
        const std::string written = readText(po);
        EXPECT_TRUE(holds(written, c.written)) << c.what << "\n" << written;
        expectGettextAccepts(po, false, c.what);
        // The rows with a warning are exported as fuzzy. Without --use-fuzzy import would write
        // the base's text for them, and the translation could not come back.
        const auto imported = hshtab({"po", "import", "--use-fuzzy", po, back});
        ASSERT_EQ(imported.status, 0) << c.what << ": " << imported.err;
        EXPECT_EQ(readText(back), c.translation) << c.what;
    }
    // Still c-format where both sides read alike, and still checked on import.
    EXPECT_TRUE(holds(readText(po), "#, c-format\nmsgctxt \"IDS_C\"\n"));
    writeFile(po, "msgid \"\"\nmsgstr \"Language: de\\n\"\n\nmsgctxt \"IDS_A\"\nmsgid \"%lld bytes\"\nmsgstr \"%I64s Bytes\"\n");
    const auto refused = hshtab({"po", "import", po, back});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(holds(refused.err, po + ":6: error: key 'IDS_A': printf conversions differ")) << refused.err;

    // A language text of more lines than a header field holds travels as its number.
    writeFile(base, "$$IDS_A=a\n");
    // The text of an entry runs on to the next "$$", so "German" on the second line belongs to the
    // language entry and not to IDS_A.
    writeFile(translation, "$$LS_USPRIMARYLANGUAGE=0x07\nGerman\n$$IDS_A=b\n");
    const auto language = hshtab({"po", "export", base, translation, po});
    ASSERT_EQ(language.status, 0) << language.err;
    EXPECT_TRUE(holds(language.err, translation + ":1: warning: LS_USPRIMARYLANGUAGE '0x07\\nGerman' is more than a number"))
        << language.err;
    expectGettextAccepts(po, false, "a language text of two lines");
    ASSERT_EQ(hshtab({"po", "import", po, back}).status, 0);
    // Only the number returns. This is a case where the round trip loses something, which is why
    // the export has to warn.
    EXPECT_EQ(readText(back), "$$LS_USPRIMARYLANGUAGE=0x07\n$$IDS_A=b\n");

    const auto pot = dir.file("t.pot");
    writeFile(base, "Texts of C:\\app\\\n$$IDS_A=a\n");
    ASSERT_EQ(hshtab({"po", "template", base, pot}).status, 0);
    expectGettextAccepts(pot, true, "template with a comment ending in a backslash");
}

TEST_F(Po, AContextSeparatorIsAnErrorAtItsLine) {
    const auto pot = dir.file("t.pot");
    const std::string before = "msgid \"\"\nmsgstr \"\"\n";  // an older PO file, left as it is
    writeFile(pot, before);
    // The literal is split after \x04 because the letter c is a hex digit and would be taken into
    // the escape. gettext uses this byte to join msgctxt and msgid in its compiled files, so it
    // may stand in neither.
    writeFile(base, "$$IDS_A=a\n$$IDS_B=b\x04" "c\n");
    auto run = hshtab({"po", "template", base, pot});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(holds(run.err, base + ":2: error: the text of 'IDS_B' holds the byte 0x04")) << run.err;
    EXPECT_EQ(readText(pot), before);

    writeFile(base, "$$IDS_A=a\n$$IDS_B=b\n");
    // The byte is once in a text and once in a key. The key is not in the base, yet it must be
    // reported as well, since obsolete messages are written to the PO file too.
    writeFile(translation, "$$IDS_A=a\n$$IDS_B=x\x04y\n$$ID\x04=old\n");
    writeFile(po, before);
    // The code page is named because the translation has no language entry from which one could
    // follow.
    run = hshtab({"po", "export", "--codepage", "1252", base, translation, po});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(holds(run.err, translation + ":2: error: the text of 'IDS_B' holds the byte 0x04")) << run.err;
    EXPECT_TRUE(holds(run.err, translation + ":3: error: the key 'ID\\x04' holds the byte 0x04")) << run.err;
    EXPECT_EQ(readText(po), before);
}

// Each header field and text of a PO file either reaches the table as it stands or stops
// the import at its line, leaving the old source.
TEST_F(Po, ImportWritesExactlyWhatThePoSaysOrNothing) {
    const std::string header = "msgid \"\"\nmsgstr \"\"\n\"Language: cs\\n\"\n";
    // One line of the PO file that adds 100 bytes to the text: 99 letters and a line break, which
    // the file spells with two characters.
    const std::string longLine = "\"" + std::string(99, 'x') + "\\n\"\n";
    std::string longText;
    for (int i = 0; i < 656; ++i) longText += longLine;  // 65,600 bytes
    struct Case {
        const char* what;
        std::string po;
        std::string error;  // the start of the error, after "PO:"
    };
    // The lengths worked out: 656 lines give 65,600 bytes, less the final line break, which is
    // dropped, 65,599. In the last row 650 lines and one x give 65,001 bytes, which would fit, but
    // each of the 650 line breaks takes a second byte as CR LF, and 65,651 does not.
    const Case cases[] = {
        {"an entry in the language field", header + "\"X-Hshtab-Primary-Language: 0x05$$IDS_OK=Hacked\\n\"\n",
         "4: error: X-Hshtab-Primary-Language '0x05$$IDS_OK=Hacked' is no number"},
        {"a code page that is no number", header + "\"X-Hshtab-Code-Page: 1250x\\n\"\n",
         "4: error: X-Hshtab-Code-Page '1250x' is no code page number"},
        {"an unknown line break", header + "\"X-Hshtab-Line-Breaks: CR\\n\"\n",
         "4: error: X-Hshtab-Line-Breaks 'CR' is neither LF nor CRLF"},
        {"a NUL in a translation", header + "\nmsgctxt \"IDS_A\"\nmsgid \"a\"\nmsgstr \"x\\0y\"\n",
         "7: error: the text of 'IDS_A' holds a NUL byte"},
        {"a NUL in an untranslated base text", header + "\nmsgctxt \"IDS_A\"\nmsgid \"a\\x00\"\nmsgstr \"\"\n",
         "6: error: the text of 'IDS_A' holds a NUL byte"},
        {"a text too long for a table", header + "\nmsgctxt \"IDS_A\"\nmsgid \"a\"\nmsgstr \"\"\n" + longText,
         "7: error: the text of 'IDS_A' is 65599 bytes long in code page 1250, more than a table stores (65535)"},
        {"a text too long with CR LF line breaks",
         header + "\"X-Hshtab-Line-Breaks: CRLF\\n\"\n\nmsgctxt \"IDS_A\"\nmsgid \"a\"\nmsgstr \"\"\n" + longText.substr(0, 650 * longLine.size()) + "\"x\"\n",
         "8: error: the text of 'IDS_A' is 65651 bytes long"},
    };
    for (const auto& c : cases) {
        // A valid message follows the refused one, so an import that skipped the bad message and
        // wrote the rest would be caught.
        writeFile(po, c.po + "\nmsgctxt \"IDS_LAST\"\nmsgid \"Last\"\nmsgstr \"Posledn\xC3\xAD\"\n");
        writeFile(back, "the old source");
        const auto run = hshtab({"po", "import", po, back});
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_TRUE(holds(run.err, po + ":" + c.error)) << c.what << ": " << run.err;
        EXPECT_EQ(readText(back), "the old source") << c.what;
    }
}

TEST_F(Po, AnImportedSourceBuildsToThePosMessages) {
    // 65,535 bytes, the longest text a table stores, so this is the accepted side of the limit
    // refused in the test above.
    const std::string longest(0xFFFF, 'x');
    // Each message sits on an edge. "US$" ends in a dollar sign just ahead of the "$$" of the next
    // entry, IDS_TWO begins with a line break, and the header asks for CR LF, so each line break
    // of that text must be two bytes in the table.
    writeFile(po, "# Texts of C:\\app\\ \nmsgid \"\"\nmsgstr \"\"\n\"Language: cs\\n\"\n\"X-Hshtab-Line-Breaks: CRLF\\n\"\n"
                  "\nmsgctxt \"IDS_DOLLAR\"\nmsgid \"$\"\nmsgstr \"US$\"\n"
                  "\nmsgctxt \"IDS_TWO\"\nmsgid \"a\"\nmsgstr \"\"\n\"\\n\"\n\"dv\xC4\x9B\\n\"\n\"\xC5\x99\xC3\xA1\x64ky\"\n"
                  "\nmsgctxt \"IDS_LONGEST\"\nmsgid \"long\"\nmsgstr \"" + longest + "\"\n");
    const auto table = dir.file("t.hsh");
    auto run = hshtab({"po", "import", po, back});
    ASSERT_EQ(run.status, 0) << run.err;
    run = hshtab({"build", back, table});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::pair<const char*, std::string> stored[] = {
        {"LS_USPRIMARYLANGUAGE", "0x05"},
        {"IDS_DOLLAR", "US$"},
        {"IDS_TWO", "\r\ndv\xEC\r\n\xF8\xE1\x64ky"},
        {"IDS_LONGEST", longest},
    };
    const auto dump = hshtab({"dump", table});
    ASSERT_EQ(dump.status, 0) << dump.err;
    std::size_t entries = 0;
    // Counts the entries of the dump by their "$$". No stored text contains that pair, the single
    // sign in "US$" being followed by a line break, so the count is exact and shows that nothing
    // was added to the four entries.
    for (auto at = dump.out.find("$$"); at != std::string::npos; at = dump.out.find("$$", at + 2)) ++entries;
    EXPECT_EQ(entries, std::size(stored));
    // Read through the library and not the command, so what a program would get is compared. The
    // set is freed only after the last text has been read from it.
    StringSet* set = initStringSet(table.c_str());
    for (const auto& [key, text] : stored) EXPECT_EQ(getString(set, key), text) << key;
    freeStringSet(set);
}

// The summary counts texts: a message of the table's own (a key starting with LS_, which the
// header gives) is skipped with a warning. --quiet leaves the summary to a review that follows,
// as builds do.
TEST_F(Po, ImportCountsTextsOnlyAndIsQuietWhenAsked) {
    writeFile(po, "msgid \"\"\nmsgstr \"\"\n\"Language: cs\\n\"\n"
                  "\nmsgctxt \"LS_CUSTOM\"\nmsgid \"x\"\nmsgstr \"y\"\n"
                  "\nmsgctxt \"IDS_OK\"\nmsgid \"OK\"\nmsgstr \"Ano\"\n"
                  "\nmsgctxt \"IDS_NO\"\nmsgid \"No\"\nmsgstr \"\"\n");
    auto run = hshtab({"po", "import", po, back});
    ASSERT_EQ(run.status, 0) << run.err;
    // The line is compared whole: LS_CUSTOM appears only among the skipped, not as a second
    // translated text, and the untranslated IDS_NO is still written with the base's text.
    EXPECT_EQ(run.out, po + ": 1 translated, 1 untranslated, 1 skipped; written to " + back + " in code page 1250\n");
    EXPECT_NE(run.err.find(po + ":5: warning: a message LS_CUSTOM is skipped"), std::string::npos) << run.err;
    EXPECT_EQ(readText(back), "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_OK=Ano\n$$IDS_NO=No\n");
    // Removed so that the source read below can only come from the quiet import, which must write
    // the file although it prints nothing.
    std::filesystem::remove(back);
    run = hshtab({"po", "import", "--quiet", po, back});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(readText(back), "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_OK=Ano\n$$IDS_NO=No\n");
}

TEST_F(Po, HelpNamesEachSubcommand) {
    EXPECT_TRUE(holds(hshtab({"--help"}).out, "hshtab po template|export|import"));
    const auto help = hshtab({"po", "--help"});
    EXPECT_EQ(help.status, 0);
    // The synopses are looked for in standard output, as help that was asked for is a result and
    // not an error.
    for (const std::string synopsis : {"hshtab po template [--project NAME]", "hshtab po export [--codepage N]",
                                       "hshtab po import [--codepage N] [--use-fuzzy] [--untranslated base|omit] [--quiet] PO OUTPUT"})
        EXPECT_TRUE(holds(help.out, synopsis)) << synopsis;
}

// A table where a source or a PO file belongs (a table given as BASE, say) is named as one,
// and nothing is written.
TEST_F(Po, ATableGivenForASourceOrAPoFileIsNamed) {
    writeFile(base, "$$LS_USPRIMARYLANGUAGE=0x09\n$$IDS_OK=OK\n");
    const auto table = dir.file("en.hsh");
    ASSERT_EQ(hshtab({"build", base, table}).status, 0);
    struct Case { std::vector<std::string> arguments; std::string named; };
    // A table is put in turn into each place that takes a source or a PO file, and the error has
    // to name that place: BASE, TRANSLATION or PO.
    const Case cases[] = {
        {{"po", "template", table, po}, "BASE " + table + " is a string table, not a text source"},
        {{"po", "export", table, base, po}, "BASE " + table + " is a string table, not a text source"},
        {{"po", "export", base, table, po}, "TRANSLATION " + table + " is a string table, not a text source"},
        {{"po", "import", table, back}, "PO " + table + " is a string table, not a PO file"},
    };
    for (const auto& c : cases) {
        const auto run = hshtab(c.arguments);
        // Status 2, as for wrong usage, and not the 1 that a source or PO file with bad contents
        // gets.
        EXPECT_EQ(run.status, 2) << c.named;
        EXPECT_EQ(run.err, "hshtab: error: " + c.named + "; hshtab dump " + table +
                               " gives its source, and nothing is written\n");
        // Neither file is made by any step of this test, so if one exists, the command wrote it in
        // this pass or in an earlier one.
        EXPECT_FALSE(std::filesystem::exists(po) || std::filesystem::exists(back)) << c.named;
    }
}

TEST_F(Po, WrongUsageExitsWith2) {
    // In order: an unknown subcommand, a missing output, a code page that is no number, an unknown
    // choice for --untranslated, an option that template does not take, and an export with one
    // path too few.
    const std::vector<std::vector<std::string>> cases = {
        {"po", "translate", "a", "b"},
        {"po", "import", "a.po"},
        {"po", "import", "--codepage", "cp1250", "a.po", "b"},
        {"po", "import", "--untranslated", "keep", "a.po", "b"},
        {"po", "template", "--codepage", "1250", "a", "b"},
        {"po", "export", "a", "b"},
    };
    for (const auto& arguments : cases) {
        const auto run = hshtab(arguments);
        // The message reads arguments[1] and arguments[2], so a row added above needs at least
        // three words.
        EXPECT_EQ(run.status, 2) << arguments[1] << " " << arguments[2];
        EXPECT_FALSE(run.err.empty());
    }
}

}  // namespace
}  // namespace hshtab::testing
