// A table from outside: decoded from an exact-size heap copy (a read past its end is caught
// there, where inside a mapping it would stay within the last page) and opened as a file
// through initStringSet. Every key the table holds, and some it does not, is looked up both
// ways and compared with a plain walk of the records.
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "format/key_rule.h"
#include "format/table_format.h"
#include "format/table_view.h"
#include "fuzz/fuzz_support.h"
#include "hshtab.h"

using namespace hshtab;

namespace {

// What a lookup must find: the first record of `key` in its bucket. Past damage in the
// bucket the outcome is left open (the lookup need not stop where the walk does), but what
// it returns must still be a value inside the bucket.
struct Expected {
    bool known = true;
    std::optional<std::string_view> value;
};

Expected walkFor(const format::TableView& view, std::string_view key, int bucket) {
    format::RecordWalker walker(view.bucket(bucket));
    while (const auto record = walker.next())
        if (record->key == key) return {true, record->value};
    return {walker.fault() == format::RecordFault::none, std::nullopt};
}

bool isTextWithin(const char* text, std::span<const std::uint8_t> bucket) {
    const auto* begin = reinterpret_cast<const char*>(bucket.data());
    const auto* end = begin + bucket.size();
    return text >= begin && text < end && std::memchr(text, 0, std::size_t(end - text));
}

std::vector<std::string> keysToTry(const std::optional<format::TableView>& view) {
    std::vector<std::string> keys = {"IDS_OK", "LS_USPRIMARYLANGUAGE", "ab", "", "x", "a b"};
    if (!view) return keys;
    for (int bucket = 0; bucket < format::kBucketCount; ++bucket) {
        format::RecordWalker walker(view->bucket(bucket));
        while (const auto record = walker.next())
            if (keys.size() < 400) keys.emplace_back(record->key);
    }
    return keys;
}

void lookUpInHeapCopy(const std::optional<format::TableView>& view, const std::string& key) {
    if (!view || key.find('\0') != std::string::npos) return;
    const auto hashed = format::hashKey(key.c_str());
    if (!format::mayBeStored(hashed.bucket >= 0, hashed.length)) return;
    const char* found = view->find(key.c_str(), hashed.length, hashed.bucket);
    const auto expected = walkFor(*view, key, hashed.bucket);
    if (!expected.known) {
        if (found) fuzz::expect(isTextWithin(found, view->bucket(hashed.bucket)), "a lookup in a damaged bucket returns a value inside it");
        return;
    }
    fuzz::expect(bool(found) == bool(expected.value), "the lookup finds what a walk of the bucket finds");
    if (found) fuzz::expect(found == expected.value->data(), "the lookup returns the record's value");
}

void lookUpInFile(const StringSet* set, const std::optional<format::TableView>& view, const std::string& key) {
    const char* text = getString(set, key.c_str());
    const auto hashed = format::hashKey(key.c_str());
    Expected expected;
    if (view && format::mayBeStored(hashed.bucket >= 0, hashed.length)) expected = walkFor(*view, key.c_str(), hashed.bucket);
    if (!expected.known) return;  // the heap copy's lookup has been checked
    if (!expected.value) {
        fuzz::expect(text == key.c_str(), "getString gives back a key the table does not hold");
        return;
    }
    fuzz::expect(text != key.c_str() && std::strcmp(text, std::string(*expected.value).c_str()) == 0,
                 "the mapped table gives the value the heap copy holds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::ExactCopy copy(data, size);
    const auto view = format::TableView::open(copy.bytes());
    const auto keys = keysToTry(view);
    for (const auto& key : keys) lookUpInHeapCopy(view, key);

    const std::string path = fuzz::scratchFolder() + "/table.hsh";
    fuzz::writeFile(path, {data, size});
    StringSet* set = initStringSet(path.c_str());
    fuzz::expect(set != nullptr, "initStringSet gives a set");
    for (const auto& key : keys) lookUpInFile(set, view, key);
    getStringSetCharset(set);
    freeStringSet(set);
    return 0;
}
