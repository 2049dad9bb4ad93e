// Pseudo-localization: a base turned into a source whose texts look translated, longer and
// bracketed, so that cut-off, unbracketed (untranslated) and garbled texts show in a running
// program; the output keeps every key, printf conversion, accelerator and line break.
#pragma once

#include <string>
#include <string_view>

#include "catalog/catalog.h"
#include "base/finding.h"

namespace hshtab::review {

inline constexpr int kDefaultExpandPercent = 40;

// `text` with each ASCII letter replaced by an accented look-alike of Windows-1252 (letters
// without one stay), lengthened by about `expandPercent` percent of its length (more for
// short texts: up to 2.5 times as much under 11 characters) with "~" after a space, and
// wrapped in "[" and "]". Kept as they are: printf conversions and "%%" when the text is a
// format, every letter after a "%" (strftime's "%H:%M"), "&" accelerator marks with the letter they mark, "&&", line breaks, leading and
// trailing white space, and a trailing "...", ellipsis, colon or lone "&", which stays after
// the "]".
// A text of nothing but white space stays as it is. The result depends on nothing but its
// arguments.
enum class LookAlikes { windows1252, utf8 };  // in which encoding the look-alikes are written
std::string pseudoText(std::string_view text, int expandPercent = kDefaultExpandPercent,
                       LookAlikes lookAlikes = LookAlikes::windows1252);

// The source of a whole pseudo-localized catalog: after a line of its own and the base's
// header line hshtab: code-page N, if it has one, each entry of `base` in its order, as
// "$$KEY=" and its pseudo text and a line feed, the look-alikes in UTF-8 where the base's
// texts are (catalog/code_page_reading.h); the entries of the table's own
// ("LS_USPRIMARYLANGUAGE", "LS_CODEPAGE", "LS_PLURALFORMS") keep their texts, and of duplicate
// keys only the first, which lookups find, is written. A text no source can hold (one holding "$$" or ending in a line
// break, as a table may, or one grown beyond 65535 bytes) is an error ("unwritable-text") at
// its key in `base`'s file; the result is then incomplete and must not be written.
std::string pseudoSource(const catalog::Catalog& base, base::FindingSink& sink,
                         int expandPercent = kDefaultExpandPercent);

}  // namespace hshtab::review
