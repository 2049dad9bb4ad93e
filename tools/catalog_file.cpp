// Sources and tables read into the entry model; see catalog_file.h.
#include "tools/catalog_file.h"

#include <string>

#include "tools/input_file.h"

namespace hshtab::tool {

std::optional<catalog::Catalog> readCatalogFile(const char* path, base::FindingSink& sink) {
    const InputFile input(path, sink);
    if (!input.isReadable()) return std::nullopt;
    if (input.looksLikeTable()) {
        const auto table = usableTable(path, input, sink);
        if (!table) return std::nullopt;
        return catalog::readTable(*table, path, sink);
    }
    const auto bytes = input.bytes();
    return catalog::readSource({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, path, sink);
}

}  // namespace hshtab::tool
