// Views of a temporary Table would dangle: each CASE but 0 must not compile
// (tests/scripts/check_refused.cmake). CASE 0 is the control that must.
#include <string>
#include <string_view>
#include <utility>

#include "hshtab.hpp"

std::size_t use() {
#if CASE == 0
    const hshtab::Table table("cs.hsh");
    const std::string key = "IDS_OK";
    std::string_view views[] = {table.text("IDS_OK"), table.text(key), table.plural("IDS_FILES", 2),
                                table.plural(key, 2)};
    const std::string owned = hshtab::Table("cs.hsh").utf8("IDS_OK") + hshtab::Table().pluralUtf8(key, 2);
    return views[0].size() + owned.size();
#elif CASE == 1
    std::string_view v = hshtab::Table("cs.hsh").text("IDS_OK");
#elif CASE == 2
    const std::string key = "IDS_OK";
    std::string_view v = hshtab::Table("cs.hsh").text(key);
#elif CASE == 3
    std::string_view v = hshtab::Table("cs.hsh").plural("IDS_FILES", 2);
#elif CASE == 4
    hshtab::Table table;
    std::string_view v = std::move(table).plural(std::string("IDS_FILES"), 2);
#elif CASE == 5
    const hshtab::Table table;
    std::string_view v = table.text(std::string("IDS_OK"));  // a temporary key, refused before
#endif
#if CASE != 0
    return v.size();
#endif
}
