// The rule of every output, held for every verb that writes one: a symbolic link stays and
// leads to the new file (a dangling one too), and nothing is replaced that is read-only, a
// FIFO, a device, the verb's own input, a file of another kind or a source of another
// language. Only the SARIF log goes into a FIFO or a device, as a stream.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_io.h"
#include "support/table_writer.h"
#include "support/test_files.h"
#include "tool/tool.h"

namespace hshtab::testing {
namespace {

namespace fs = std::filesystem;

std::string textOf(const std::string& path) {
    const Bytes bytes = readFile(path);
    return {bytes.begin(), bytes.end()};
}

const char kSarifLog[] = "{\"version\": \"2.1.0\", \"runs\": []}\n";

enum class Place { link, danglingLink, readOnly, fifo, device, ownInput, otherKind, otherLanguage };

const char* describe(Place place) {
    switch (place) {
        case Place::link: return "link";
        case Place::danglingLink: return "dangling link";
        case Place::readOnly: return "read-only file";
        case Place::fifo: return "FIFO";
        case Place::device: return "device";
        case Place::ownInput: return "its own input";
        case Place::otherKind: return "file of another kind";
        case Place::otherLanguage: return "source of another language";
    }
    return "?";
}

// A verb that writes, with OUTPUT standing for the file it writes.
struct Writer {
    const char* name;
    std::vector<std::string> words;  // @OUTPUT, @EN (the English source), @CS, @PO
    const char* otherKind;           // what a file of another kind holds: "table", "po", "source", "sarif"
    bool hasLanguage;                // writes a source, so a source of another language is refused
    const char* language;            // for otherLanguage: "en" or "cs", the one it does not write
    bool streams;                    // the SARIF log
};

const Writer kWriters[] = {
    {"build", {"build", "@EN", "@OUTPUT"}, "po", false, nullptr, false},
    {"pseudo", {"pseudo", "@EN", "@OUTPUT"}, "sarif", true, "cs", false},
    {"po template", {"po", "template", "@EN", "@OUTPUT"}, "source", false, nullptr, false},
    {"po export", {"po", "export", "@EN", "@CS", "@OUTPUT"}, "table", false, nullptr, false},
    {"po import", {"po", "import", "@PO", "@OUTPUT"}, "sarif", true, "en", false},
    {"--sarif-output", {"check", "--sarif-output", "@OUTPUT", "@CS"}, "source", false, nullptr, true},
};

class OutputRule : public ::testing::Test {
protected:
    std::string write(const std::string& name, std::string_view text) const {
        writeFile(dir.file(name), text);
        return dir.file(name);
    }
    std::string contentOf(const std::string& kind) const {
        if (kind == "table") {
            const Bytes table = TableWriter().add("IDS_OLD", "old").bytes();
            return {table.begin(), table.end()};
        }
        if (kind == "po") return "msgid \"\"\nmsgstr \"Language: de\\n\"\n";
        if (kind == "sarif") return kSarifLog;
        if (kind == "en") return "$$IDS_OLD=old\n";
        if (kind == "cs") return "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_OLD=star\xe1\n";
        return "old texts\n$$IDS_OLD=old\n";
    }
    std::vector<std::string> arguments(const Writer& writer, const std::string& output) const {
        std::vector<std::string> words;
        for (const auto& word : writer.words)
            words.push_back(word == "@OUTPUT" ? output : word == "@EN" ? en : word == "@CS" ? cs : word == "@PO" ? po : word);
        return words;
    }
    // The verb's input that OUTPUT is made to name: the first file among its words.
    std::string inputOf(const Writer& writer) const {
        const auto words = arguments(writer, "@OUTPUT");
        for (const auto& word : words)
            if (word == en || word == cs || word == po) return word;
        return {};
    }

    TempDir dir;
    const std::string en = write("en.txt", "$$IDS_OK=OK\n");
    const std::string cs = write("cs.txt", "$$LS_USPRIMARYLANGUAGE=0x05\n$$IDS_OK=OK\n");
    const std::string po = write("cs.po", "msgid \"\"\nmsgstr \"\"\n\"Language: cs\\n\"\n"
                                          "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                          "msgctxt \"IDS_OK\"\nmsgid \"OK\"\nmsgstr \"OK\"\n");
};

#ifdef _WIN32
// Each of Windows' device names, in a folder and with an extension too.
std::string deviceFor(std::size_t writer, const TempDir& dir) {
    const char* names[] = {"NUL", "CON", "COM1", "nul.txt"};
    return writer == 5 ? std::string("NUL") : dir.file(names[writer % 4]);
}
bool hasLinksAndFifos() { return false; }
void makeFifo(const std::string&) {}
bool isFifo(const std::string&) { return false; }
#else
std::string deviceFor(std::size_t, const TempDir&) { return "/dev/null"; }
bool hasLinksAndFifos() { return true; }
void makeFifo(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }
bool isFifo(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}
#endif

// Reads a FIFO to its end on a thread of its own, as `>(jq .)` would.
class FifoReader {
public:
    explicit FifoReader(std::string path) : path_(std::move(path)), thread_([this] { text_ = textOf(path_); }) {}
    // The text once the command has ended; a command that never opened the FIFO leaves the
    // reader waiting for a writer, which an open of our own then ends.
    std::string text() {
#ifndef _WIN32
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
#endif
        thread_.join();
        return text_;
    }

private:
    std::string path_;
    std::string text_;
    std::thread thread_;
};

TEST_F(OutputRule, EveryVerbThatWritesFollowsIt) {
    const Place places[] = {Place::link,   Place::danglingLink, Place::readOnly,  Place::fifo,
                            Place::device, Place::ownInput,     Place::otherKind, Place::otherLanguage};
    // A device the rule would fail to refuse would be replaced, as root: the rule is held
    // against the platform first, and no verb runs when it does not hold there.
    ASSERT_EQ(platform::outputPlace(deviceFor(0, dir).c_str()), platform::OutputPlace::stream);
    for (std::size_t w = 0; w < std::size(kWriters); ++w) {
        const Writer& writer = kWriters[w];
        for (const Place place : places) {
            SCOPED_TRACE(std::string(writer.name) + " over a " + describe(place));
            const bool linkOrFifo = place == Place::link || place == Place::danglingLink || place == Place::fifo;
            if ((linkOrFifo && !hasLinksAndFifos()) || (place == Place::otherLanguage && !writer.hasLanguage)) continue;
            const std::string output = place == Place::device     ? deviceFor(w, dir)
                                       : place == Place::ownInput ? inputOf(writer)
                                                                  : dir.file("output");
            const std::string target = dir.file("target");
            std::string before;
            switch (place) {
                case Place::link: writeFile(target, ""); fs::create_symlink("target", output); break;
                case Place::danglingLink: fs::create_symlink("target", output); break;
                case Place::readOnly:
                    writeFile(output, "");
                    fs::permissions(output, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                    break;
                case Place::fifo: makeFifo(output); break;
                case Place::otherKind: writeFile(output, contentOf(writer.otherKind)); break;
                case Place::otherLanguage: writeFile(output, contentOf(writer.language)); break;
                case Place::device:
                case Place::ownInput: break;
            }
            if (place != Place::fifo && place != Place::device && place != Place::danglingLink) before = textOf(output);
            std::optional<FifoReader> reader;
            if (place == Place::fifo && writer.streams) reader.emplace(output);
            const auto run = hshtab(arguments(writer, output));
            const std::string streamed = reader ? reader->text() : std::string();

            const bool written = place == Place::link || place == Place::danglingLink ||
                                 (writer.streams && (place == Place::fifo || place == Place::device));
            if (written) {
                EXPECT_EQ(run.status, 0) << run.err;
                if (place == Place::fifo) {
                    EXPECT_NE(streamed.find("\"version\":\"2.1.0\""), std::string::npos);
                }
                if (place == Place::link || place == Place::danglingLink) {
                    EXPECT_TRUE(fs::is_symlink(output)) << "the link is kept";
                    EXPECT_FALSE(textOf(target).empty()) << "the file it leads to is written";
                }
            } else {
                const bool usage = place == Place::ownInput || place == Place::otherKind || place == Place::otherLanguage;
                EXPECT_EQ(run.status, usage ? 2 : 1) << run.err;
                const char* why = place == Place::readOnly                                ? ": it is read-only"
                                  : place == Place::fifo || place == Place::device        ? ": it is not a regular file"
                                  : place == Place::otherKind                             ? ", not "
                                  : place == Place::otherLanguage                         ? " holds language "
                                                                                          : output.c_str();
                EXPECT_NE(run.err.find(why), std::string::npos) << run.err;
                if (place == Place::fifo) {
                    EXPECT_TRUE(isFifo(output));
                } else if (place != Place::device) {
                    EXPECT_EQ(textOf(output), before) << "left as it was";
                }
            }
            std::error_code ignored;
            if (place == Place::readOnly) fs::permissions(output, fs::perms::owner_write, fs::perm_options::add, ignored);
            if (place != Place::device && place != Place::ownInput) fs::remove(output, ignored);
            fs::remove(target, ignored);
        }
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 3) << "no temporary file left";
}

// `po import PO --sarif-output OUTPUT OUTPUT`: the log would replace the import just written.
TEST_F(OutputRule, TheSarifLogNeverReplacesAnOutputOfTheVerb) {
    const std::string output = dir.file("new.txt");
    const auto run = hshtab({"po", "import", po, "--sarif-output", output, output});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("--sarif-output " + output + " names " + output), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(output));
}

// Of JSON files only a SARIF 2.1.0 log is the log's kind: it is replaced, another tool's JSON not.
TEST_F(OutputRule, TheSarifLogReplacesOnlyASarifLog) {
    const std::string log = write("log.sarif", "{\n  \"$schema\": \"x\",\n  \"version\" : \"2.1.0\",\n  \"runs\": []\n}\n");
    EXPECT_EQ(hshtab({"check", "--sarif-output", log, cs}).status, 0);
    EXPECT_NE(textOf(log).find("\"results\":["), std::string::npos);
    const std::string other = write("package.json", "{\"name\": \"x\", \"version\": \"2.1.0x\"}\n");
    const auto run = hshtab({"check", "--sarif-output", other, cs});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("holds a text source, not a SARIF log"), std::string::npos) << run.err;
    EXPECT_EQ(textOf(other), "{\"name\": \"x\", \"version\": \"2.1.0x\"}\n");
}

TEST_F(OutputRule, ASourceOfAnotherLanguageIsNamedWithBoth) {
    const std::string strings = write("strings.txt", "$$IDS_OK=OK\n");
    const auto run = hshtab({"po", "import", po, strings});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "hshtab: error: " + strings + " holds language 0x09 (en); the import is 0x05 (cs), and it is "
                       "not replaced (name a file of that language, or remove it first)\n");
    EXPECT_EQ(hshtab({"po", "import", po, cs}).status, 0) << "a source of the same language is replaced";
}

}  // namespace
}  // namespace hshtab::testing
