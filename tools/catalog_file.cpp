// Sources and tables read into the entry model; see catalog_file.h.
#include "tools/catalog_file.h"

#include <memory>
#include <string>

#include "interchange/source_encoding.h"
#include "tools/input_file.h"

namespace hshtab::tool {

std::optional<catalog::Catalog> readCatalogFile(const char* path, base::FindingSink& sink) {
    // The entries view the mapped file, which the catalog then holds.
    const auto input = std::make_shared<const InputFile>(path, sink);
    if (!input->isReadable()) return std::nullopt;
    std::optional<catalog::Catalog> catalog;
    if (input->looksLikeTable()) {
        // A file that looks like a table but proves unusable ends here; it is not tried again as a
        // source.
        const auto table = usableTable(path, *input, sink);
        if (!table) return std::nullopt;
        catalog = catalog::readTable(*table, path, sink);
    } else {
        // The view covers the mapped bytes without copying them, so it is valid only while `input`
        // lives.
        const auto bytes = input->bytes();
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        catalog = catalog::readSource(text, path, sink);
        const auto codePage = interchange::codePageOfCatalog(*catalog);
        // The code page comes from the parsed entries, so this check must follow readSource. Its
        // finding is a warning, and the catalog is still returned.
        if (auto finding = interchange::utf8SourceFinding(text, codePage, path, base::Severity::warning))
            sink.report(std::move(*finding));
    }
    // Without this share, the mapping could end with the local `input` on return and leave the
    // entries' views dangling.
    catalog->holdText(input);
    return catalog;
}

int textCodePage(const catalog::Catalog& catalog) { return interchange::codePageOfCatalog(catalog).codePage; }

}  // namespace hshtab::tool
