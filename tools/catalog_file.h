// A source or a table read into the entry model, for the verbs that work on translations.
#pragma once

#include <optional>

#include "catalog/catalog.h"
#include "base/finding.h"

namespace hshtab::tool {

// The entries of the file at `path`, read as a table when it looks like one (input_file.h),
// else as a source; what the reader finds goes to `sink`, a source in UTF-8 whose texts must
// be in another code page too (interchange/source_encoding.h). Nothing when the file cannot be
// read or is no usable table, once `sink` has been told why.
std::optional<catalog::Catalog> readCatalogFile(const char* path, base::FindingSink& sink);

// The code page the texts of `catalog` are in, as interchange::codePageOfCatalog reads it
// (936 for Chinese without a declared one); 0 when its language entry names no language.
int textCodePage(const catalog::Catalog& catalog);

}  // namespace hshtab::tool
