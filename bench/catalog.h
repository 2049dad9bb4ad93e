// Generated user-interface catalogs for the benchmarks, and the same catalog in the file of
// each system compared: an hshtab table, a gettext .mo, a cdb file and a text source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hshtab::bench {

struct Entry {
    std::string key;    // 6 to 30 bytes, like IDS_FILE_OPEN_TITLE
    std::string value;  // 10 to 80 bytes of plain text
};

// A catalog of unique keys, and as many keys of the same shape that it does not hold.
struct Catalog {
    std::vector<Entry> entries;
    std::vector<std::string> missing;
};

// The same seed gives the same catalog.
Catalog makeCatalog(std::size_t count, std::uint32_t seed = 2024);

// Keys stored one after another, each NUL-terminated, in a shuffled order, so that a lookup
// loop reads its keys from one block of memory whatever the system.
class KeyList {
public:
    KeyList(const std::vector<std::string>& keys, std::uint32_t seed);
    std::size_t size() const { return starts_.size(); }
    const char* operator[](std::size_t i) const { return text_.data() + starts_[i]; }

private:
    std::string text_;
    std::vector<std::size_t> starts_;
};

std::vector<std::string> keysOf(const Catalog& catalog);

// The files of one catalog, written into `folder`.
struct CatalogFiles {
    std::filesystem::path table;    // hshtab table, written by the tests' TableWriter
    std::filesystem::path cdb;      // tinycdb, values stored with their NUL
    std::filesystem::path po;       // gettext source
    std::filesystem::path source;   // hshtab text source ($$KEY=value)
};

CatalogFiles writeCatalogFiles(const Catalog& catalog, const std::filesystem::path& folder);

// Records that a lookup walks on average in an hshtab table of `catalog`: for stored keys the
// position of their record in its bucket plus one, for missing keys the whole bucket.
struct WalkLengths {
    double found;
    double missing;
};
WalkLengths walkLengths(const Catalog& catalog);

void writeText(const std::filesystem::path& path, const std::string& text);
void writeCdb(const Catalog& catalog, const std::filesystem::path& path);
std::string poText(const Catalog& catalog);
std::string sourceText(const Catalog& catalog);

// Runs a command line through the shell; throws when it fails.
void runCommand(const std::string& command);

// Runs a program with its stdout sent to `out`, waits for it, and throws when it cannot be
// started or does not exit with 0.
void runProgram(const std::vector<std::string>& arguments, const std::string& out = "/dev/null");

}  // namespace hshtab::bench
