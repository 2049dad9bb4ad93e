// Font character sets (Windows GDI numbers) for languages, from an LCID or from the
// primary-language number a string set stores under "LS_USPRIMARYLANGUAGE".
#pragma once

#include <cstdint>

#include "hshtab_code_page.hpp"

namespace hshtab::language {

inline constexpr auto& kPrimaryLanguageKey = code_page::kLanguageKey;
inline constexpr auto& kCodePageKey = code_page::kCodePageKey;

// The character set of a whole LCID; 0 (ANSI) for every LCID without a row of its own.
int charsetForLCID(std::uint32_t lcid);

// The character set of a primary-language number; 0 for every number without a row of its own,
// 0 and the negative ones included. This table is not the LCID table: each keeps its own rows.
int charsetForPrimaryLanguage(int primaryLanguage);

// The name of a character-set number, for people ("ANSI", "Greek", ...); "unknown" otherwise.
const char* charsetName(int charset);

}  // namespace hshtab::language
