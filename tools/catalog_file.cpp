// Sources and tables read into the entry model; see catalog_file.h.
#include "tools/catalog_file.h"

#include <memory>
#include <string>

#include "interchange/source_encoding.h"
#include "language/charset.h"
#include "language/code_pages.h"
#include "tools/input_file.h"

namespace hshtab::tool {

std::optional<catalog::Catalog> readCatalogFile(const char* path, base::FindingSink& sink) {
    // The entries view the mapped file, which the catalog then holds.
    const auto input = std::make_shared<const InputFile>(path, sink);
    if (!input->isReadable()) return std::nullopt;
    std::optional<catalog::Catalog> catalog;
    if (input->looksLikeTable()) {
        const auto table = usableTable(path, *input, sink);
        if (!table) return std::nullopt;
        catalog = catalog::readTable(*table, path, sink);
    } else {
        const auto bytes = input->bytes();
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        catalog = catalog::readSource(text, path, sink);
        const auto* language = catalog->find(language::kPrimaryLanguageKey);
        const auto codePage = interchange::codePageOfSource(catalog->header(), language ? &language->value : nullptr);
        if (auto finding = interchange::utf8SourceFinding(text, codePage, path, base::Severity::warning))
            sink.report(std::move(*finding));
    }
    catalog->holdText(input);
    return catalog;
}

int textCodePage(const catalog::Catalog& catalog) {
    const auto* entry = catalog.find(language::kPrimaryLanguageKey);
    const int codePage = interchange::codePageOfSource(catalog.header(), entry ? &entry->value : nullptr).codePage;
    if (codePage != 0 || !entry) return codePage;
    // A language of two code pages (Chinese) without a header line, a table say: the one
    // Windows gives its default sublanguage, as the review of the language entry reads it.
    const int primary = language::parsePrimaryLanguage(std::string(entry->value).c_str());
    return primary > 0 ? language::ansiCodePageForPrimaryLanguage(primary) : 0;
}

}  // namespace hshtab::tool
