// A string set: a table opened read-only and searched in place (format/table_view.h).
#pragma once

#include <optional>
#include <string>

#include "format/table_view.h"
#include "platform/file_view.h"

namespace hshtab::runtime {

// The name tried when a table path cannot be opened: everything after the path's last "."
// replaced by "hsh", or ".hsh" appended when it holds no "." (the last dot of the whole path
// counts, even one in a directory name). Nothing when it would not fit in 260 bytes.
std::optional<std::string> fallbackTableName(const char* path);

}  // namespace hshtab::runtime

// Completes the public header's opaque type.
struct StringSet {
public:
    // Opens `path`, or its fallback name; a set that cannot be loaded is still a valid set.
    explicit StringSet(const char* path);
    StringSet(const StringSet&) = delete;
    StringSet& operator=(const StringSet&) = delete;

    bool isLoaded() const { return table_.has_value(); }
    // The value stored for `key`, or null.
    const char* find(const char* key) const;
    // Why the set is not loaded; empty when it is.
    const std::string& whyUnloaded() const { return whyUnloaded_; }
    const std::optional<hshtab::format::TableView>& table() const { return table_; }

private:
    std::string whyUnloaded_;  // first: opening the file fills it in
    hshtab::platform::ReadOnlyFile file_;
    hshtab::platform::ReadOnlyMapping mapping_;
    std::optional<hshtab::format::TableView> table_;
};
