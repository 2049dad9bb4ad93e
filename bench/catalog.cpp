// Generated catalogs and their files; see catalog.h.
#include "bench/catalog.h"

#include <cdb.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "support/table_writer.h"

// Generates repeatable catalogs of unique keys and values, and writes each one as a table, a cdb
// file, a PO file and a "$$" source, so that different systems can be measured on the same
// entries. Seeded generators drive all the random choices. Other helpers shuffle keys for lookups,
// work out expected bucket walks and run outside programs, turning failures into exceptions.
extern char** environ;

namespace hshtab::bench {

namespace {

constexpr std::array<std::string_view, 12> kPrefixes = {
    "IDS_", "IDC_", "IDM_", "IDD_", "MSG_", "ERR_", "LBL_", "BTN_", "TIP_", "MNU_", "DLG_", "STR_"};

constexpr std::array<std::string_view, 64> kWords = {
    "file", "open", "save", "close", "print", "preview", "settings", "options", "dialog",
    "title", "cancel", "apply", "help", "about", "edit", "copy", "paste", "cut", "undo", "redo",
    "find", "replace", "view", "zoom", "window", "tools", "account", "user", "password",
    "name", "address", "phone", "date", "time", "invoice", "order", "customer", "item",
    "price", "total", "tax", "discount", "report", "export", "import", "error", "warning",
    "confirm", "delete", "record", "selected", "all", "none", "new", "recent", "list", "status",
    "ready", "loading", "failed", "network", "server", "connection", "retry"};

// Works for a to z only, which is all that kWords holds; another character would be shifted to
// something unrelated.
std::string upper(std::string_view word) {
    std::string out(word);
    for (char& c : out) c = char(c - 'a' + 'A');
    return out;
}

// All draws come from one engine, so adding, removing or reordering a draw changes every later key
// and value for the same seed.
class TextGenerator {
public:
    explicit TextGenerator(std::uint32_t seed) : random_(seed) {}

    // Adds words until the target length is reached, so a key may overshoot it: "IDS_" with target
    // 10 grows to "IDS_FILE" (8), then "IDS_FILE_OPEN" (13).
    std::string key() {
        std::string key(kPrefixes[pick(kPrefixes.size())]);
        const std::size_t target = between(6, 30);
        while (key.size() < target) {
            if (key.back() != '_') key += '_';
            key += upper(kWords[pick(kWords.size())]);
        }
        // The cut to 30 bytes can land just after a separator, hence the trimming that follows. It
        // can't empty the key, since the prefix starts with letters.
        key.resize(std::min<std::size_t>(key.size(), 30));
        while (key.back() == '_') key.pop_back();
        return key;
    }

    // The target is at least 10, so the first and last characters exist. The text is at least that
    // long when cut, possibly inside a word, and a space left at the end becomes a full stop to
    // keep the exact length.
    std::string value() {
        const std::size_t target = between(10, 80);
        std::string value;
        while (value.size() < target) {
            if (!value.empty()) value += ' ';
            value += kWords[pick(kWords.size())];
        }
        value[0] = char(value[0] - 'a' + 'A');
        value.resize(target);
        if (value.back() == ' ') value.back() = '.';
        return value;
    }

    // Both bounds of between are inclusive, hence count - 1; a count of 0 would wrap round to a
    // huge upper bound.
    std::size_t pick(std::size_t count) { return between(0, count - 1); }
    std::size_t between(std::size_t low, std::size_t high) {
        return std::uniform_int_distribution<std::size_t>(low, high)(random_);
    }

private:
    std::mt19937 random_;
};

// `key`, or when `taken` holds it already, `key` with a numeric suffix, within 30 bytes.
std::string uniqueKey(const std::string& key, std::unordered_set<std::string>& taken) {
    if (taken.insert(key).second) return key;
    for (unsigned n = 2;; ++n) {
        std::string suffix(1, '_');
        suffix += std::to_string(n);
        // Shortens the key to make room for the suffix: a 30-byte key keeps 28 bytes before "_2".
        // Shortened forms can collide as well, so each candidate is checked against `taken` too.
        std::string numbered = key.substr(0, 30 - suffix.size()) + suffix;
        if (taken.insert(numbered).second) return numbered;
    }
}

}  // namespace

Catalog makeCatalog(std::size_t count, std::uint32_t seed) {
    Catalog catalog;
    std::unordered_set<std::string> taken;
    TextGenerator stored(seed);
    while (catalog.entries.size() < count) {
        // The key is drawn in a statement of its own, before the value, which fixes the order of
        // the draws.
        std::string key = uniqueKey(stored.key(), taken);
        catalog.entries.push_back({std::move(key), stored.value()});
    }
    TextGenerator other(seed ^ 0x9E3779B9u);
    while (catalog.missing.size() < count) {
        std::string key = other.key();
        // Colliding keys are dropped, not numbered. As `taken` holds the stored keys and the
        // earlier missing ones, a missing key is neither stored nor repeated.
        if (taken.insert(key).second) catalog.missing.push_back(std::move(key));
    }
    return catalog;
}

KeyList::KeyList(const std::vector<std::string>& keys, std::uint32_t seed) {
    std::vector<std::size_t> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(seed));
    for (std::size_t i : order) {
        // Offsets stay valid when text_ reallocates, as pointers would not. Taken before the
        // append, they mark first bytes: "AB" and "CDE" start at 0 and 3, each ended by a NUL.
        starts_.push_back(text_.size());
        text_ += keys[i];
        text_ += '\0';
    }
}

std::vector<std::string> keysOf(const Catalog& catalog) {
    std::vector<std::string> keys;
    keys.reserve(catalog.entries.size());
    for (const auto& entry : catalog.entries) keys.push_back(entry.key);
    return keys;
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void writeCdb(const Catalog& catalog, const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path.string());
    cdb_make maker{};
    bool ok = cdb_make_start(&maker, fd) == 0;
    for (const auto& [key, value] : catalog.entries) {
        if (!ok) break;
        // The length includes the terminating NUL, so a stored value can be read back as a C
        // string.
        ok = cdb_make_add(&maker, key.data(), unsigned(key.size()), value.c_str(),
                          unsigned(value.size() + 1)) == 0;
    }
    // Finishing stands left of && so that it runs even after a failed add, while the earlier
    // failure still decides the result. It must come before the descriptor is closed.
    ok = cdb_make_finish(&maker) == 0 && ok;
    ::close(fd);
    if (!ok) throw std::runtime_error("cannot write " + path.string());
}

std::string poText(const Catalog& catalog) {
    // The entry with the empty msgid is the PO header, which tells msgfmt the character set.
    std::string po =
        "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Content-Transfer-Encoding: 8bit\\n\"\n\"Language: de\\n\"\n";
    for (const auto& [key, value] : catalog.entries)
        po += "\nmsgid \"" + key + "\"\nmsgstr \"" + value + "\"\n";  // no quotes or backslashes
    return po;
}

std::string sourceText(const Catalog& catalog) {
    std::string source;
    for (const auto& [key, value] : catalog.entries) source += "$$" + key + "=" + value + "\r\n";
    return source;
}

CatalogFiles writeCatalogFiles(const Catalog& catalog, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    // Filled by position, so the paths must keep the order of the members of CatalogFiles: table,
    // cdb, po, source.
    CatalogFiles files{folder / "strings.hsh", folder / "strings.cdb", folder / "strings.po",
                       folder / "strings.txt"};
    hshtab::testing::TableWriter table;
    for (const auto& [key, value] : catalog.entries) table.add(key, value);
    table.writeTo(files.table.string());
    writeCdb(catalog, files.cdb);
    writeText(files.po, poText(catalog));
    writeText(files.source, sourceText(catalog));
    return files;
}

WalkLengths walkLengths(const Catalog& catalog) {
    // The first loop both fills the buckets and sums the walks: the nth key of a bucket costs n
    // steps, so three keys cost 1 + 2 + 3 = 6, or 2 on average. A missing key costs the whole
    // bucket, so its loop must run after all entries are counted.
    std::array<std::size_t, 233> bucketSize{};
    double found = 0;
    for (const auto& entry : catalog.entries)
        found += double(++bucketSize[std::size_t(testing::referenceKeyHash(entry.key))]);
    double missing = 0;
    for (const auto& key : catalog.missing)
        missing += double(bucketSize[std::size_t(testing::referenceKeyHash(key))]);
    return {found / double(catalog.entries.size()), missing / double(catalog.missing.size())};
}

void runCommand(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("command failed: " + command);
}

void runProgram(const std::vector<std::string>& arguments, const std::string& out) {
    std::vector<char*> argv;
    // posix_spawnp wants pointers to non-const char. These point into `arguments`, which outlives
    // the call, and the null pointer after them ends the list.
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened in the child as its standard output; this process keeps its own.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int started = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    // Released before the check, so a failed start doesn't leak it.
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) throw std::runtime_error("cannot start " + arguments[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // An exit status exists only after a normal exit, so WIFEXITED is asked first; death by a
    // signal counts as failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(arguments[0] + " failed");
}

}  // namespace hshtab::bench
