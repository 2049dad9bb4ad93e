// Sources and tables read into the entry model; see catalog_file.h.
#include "tools/catalog_file.h"

#include <memory>
#include <string>

#include "tools/input_file.h"

namespace hshtab::tool {

std::optional<catalog::Catalog> readCatalogFile(const char* path, base::FindingSink& sink) {
    // The entries view the mapped file, which the catalog then holds.
    const auto input = std::make_shared<const InputFile>(path);
    if (!input->isReadable()) return std::nullopt;
    std::optional<catalog::Catalog> catalog;
    if (input->looksLikeTable()) {
        const auto table = usableTable(path, *input);
        if (!table) return std::nullopt;
        catalog = catalog::readTable(*table, path, sink);
    } else {
        const auto bytes = input->bytes();
        catalog = catalog::readSource({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, path, sink);
    }
    catalog->holdText(input);
    return catalog;
}

}  // namespace hshtab::tool
