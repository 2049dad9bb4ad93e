// Every single-byte damage of a table, and every cut of it: the reader, from an exact-size
// heap copy (where AddressSanitizer sees a read one byte past the end), returns only values
// that lie inside their bucket, and whatever the check calls sound, lookups use in full.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "base/finding.h"
#include "catalog/table_check.h"
#include "format/table_format.h"
#include "format/table_view.h"
#include "support/table_writer.h"

namespace hshtab::testing {
namespace {

const std::vector<std::pair<std::string, std::string>> kEntries = {
    {"IDS_OK", "OK"},           {"KO_SDI", "same bucket as IDS_OK"}, {"IDS_CANCEL", "Cancel"},
    {"IDS_EMPTY", ""},          {"IDS_OK", "a duplicate"},           {"IDS_TITLE", "Sample dialog"},
    {"IDS_HELP", "Press F1\r\nfor help"}, {"LS_USPRIMARYLANGUAGE", "0x07"}, {"ab", "the shortest key"},
};

// What a lookup of `key` finds in the undamaged table: its first entry's value.
std::string firstValueOf(const std::string& key) {
    for (const auto& [stored, value] : kEntries)
        if (stored == key) return value;
    return {};
}

bool isTextWithin(const char* text, std::span<const std::uint8_t> bucket) {
    const auto* begin = reinterpret_cast<const char*>(bucket.data());
    const auto* end = begin + bucket.size();
    return text >= begin && text < end && std::memchr(text, 0, std::size_t(end - text));
}

struct Outcome {
    bool flagged = false;     // the check found damage
    bool allFound = true;     // every original key still gives its original value
    int faults = 0;           // broken promises
};

// Looks every key up in `bytes` and checks the whole table.
Outcome examine(std::span<const std::uint8_t> bytes) {
    Outcome outcome;
    base::CountingSink sink;
    const auto check = catalog::checkTable(bytes, sink);
    outcome.flagged = !check.isSound();
    const auto view = format::TableView::open(bytes);
    if (!view) {
        outcome.allFound = false;
        outcome.faults += check.isSound();  // a frame the reader refuses is damage
        return outcome;
    }
    for (const auto& [key, value] : kEntries) {
        const auto hashed = format::hashKey(key.c_str());
        const char* found = view->find(key.c_str(), hashed.length, hashed.bucket);
        if (found && !isTextWithin(found, view->bucket(hashed.bucket))) ++outcome.faults;
        if (check.isSound() && !found) ++outcome.faults;  // a sound table finds every key
        outcome.allFound = outcome.allFound && found && found == firstValueOf(key);
    }
    return outcome;
}

// An exact-size copy of `table` on the heap, so that a read past its end is caught.
class HeapCopy {
public:
    explicit HeapCopy(const Bytes& table) : size_(table.size()), bytes_(new std::uint8_t[table.size()]) {
        if (size_ > 0) std::memcpy(bytes_.get(), table.data(), size_);
    }
    std::uint8_t& operator[](std::size_t i) { return bytes_[i]; }
    std::span<const std::uint8_t> first(std::size_t size) const { return {bytes_.get(), size}; }
    std::span<const std::uint8_t> all() const { return first(size_); }

private:
    std::size_t size_;
    std::unique_ptr<std::uint8_t[]> bytes_;
};

TEST(DamageSweep, EverySingleByteDamageIsReadSafely) {
    TableWriter writer;
    for (const auto& [key, value] : kEntries) writer.add(key, value);
    const Bytes table = writer.bytes();
    ASSERT_FALSE(examine(table).flagged);

    HeapCopy copy(table);
    std::size_t variants = 0, flagged = 0, unharmed = 0;
    int faults = 0;
    for (std::size_t at = 0; at < table.size(); ++at) {
        for (int value = 0; value < 256; ++value) {
            if (value == table[at]) continue;
            copy[at] = std::uint8_t(value);
            const Outcome outcome = examine(copy.all());
            ++variants;
            flagged += outcome.flagged;
            unharmed += !outcome.flagged && outcome.allFound;
            faults += outcome.faults;
            if (outcome.faults) ADD_FAILURE() << "byte " << at << " set to " << value;
        }
        copy[at] = table[at];
    }
    std::cout << "damage sweep: " << variants << " single-byte damages of a " << table.size()
              << "-byte table, " << flagged << " named by the check, " << unharmed
              << " that change no lookup, no crash\n";
    EXPECT_EQ(faults, 0);
}

TEST(DamageSweep, EveryCutIsNamedAndReadSafely) {
    TableWriter writer;
    for (const auto& [key, value] : kEntries) writer.add(key, value);
    const Bytes table = writer.bytes();
    for (std::size_t size = 0; size < table.size(); ++size) {
        // A copy of exactly the cut size, so the end of the buffer is the end of the file.
        const HeapCopy cut(Bytes(table.begin(), table.begin() + std::ptrdiff_t(size)));
        const Outcome outcome = examine(cut.all());
        EXPECT_TRUE(outcome.flagged) << "cut at " << size;
        EXPECT_EQ(outcome.faults, 0) << "cut at " << size;
    }
}

}  // namespace
}  // namespace hshtab::testing
