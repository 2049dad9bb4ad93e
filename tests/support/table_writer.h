// A string-table writer of the tests' own, written from the file format alone so that the
// reader and the builder are checked against an independent source of table bytes.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_files.h"

namespace hshtab::testing {

// The bucket of a key by the format's rule, computed independently of the library.
int referenceKeyHash(std::string_view key);

class TableWriter {
public:
    // Adds a record to the bucket of `key` (which must be hashable).
    TableWriter& add(std::string_view key, std::string_view value);
    // Adds raw bytes to a bucket, for damaged records.
    TableWriter& addRaw(int bucket, const Bytes& bytes);

    Bytes bytes() const;
    void writeTo(const std::string& path) const { writeFile(path, bytes()); }

    static Bytes record(std::string_view key, std::string_view value);
    static Bytes header();

private:
    std::array<Bytes, 233> buckets_;
};

}  // namespace hshtab::testing
