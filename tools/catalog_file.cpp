// Sources and tables read into the entry model; see catalog_file.h.
#include "tools/catalog_file.h"

#include <string>

#include "interchange/source_encoding.h"
#include "language/charset.h"
#include "tools/input_file.h"

namespace hshtab::tool {

std::optional<catalog::Catalog> readCatalogFile(const char* path, base::FindingSink& sink) {
    const InputFile input(path);
    if (!input.isReadable()) return std::nullopt;
    if (input.looksLikeTable()) {
        const auto table = usableTable(path, input);
        if (!table) return std::nullopt;
        return catalog::readTable(*table, path, sink);
    }
    const auto bytes = input.bytes();
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto source = catalog::readSource(text, path, sink);
    const auto* language = source.find(language::kPrimaryLanguageKey);
    const auto codePage = interchange::codePageOfSource(source.header(), language ? &language->value : nullptr);
    if (auto finding = interchange::utf8SourceFinding(text, codePage, path, base::Severity::warning))
        sink.report(std::move(*finding));
    return source;
}

}  // namespace hshtab::tool
