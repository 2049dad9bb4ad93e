// ISO 639 language codes, as PO headers hold them ("cs", "cs_CZ", "sr@latin"), and the
// primary language identifiers (the low 10 bits of a LANGID) they stand for, both ways.
// The code page of an identifier is in code_pages.h.
#pragma once

#include <optional>
#include <string_view>

namespace hshtab::language {

// The primary language identifier of an ISO 639 code: the letters before any "_", "-", "."
// or "@" decide ("cs_CZ.UTF-8" is Czech), in any case. Nothing for a code unknown here.
std::optional<int> primaryLanguageOfCode(std::string_view code);

// The ISO 639 code of a primary language identifier ("cs" for 5), or an empty view.
std::string_view codeOfPrimaryLanguage(int primaryLanguage);

// Whether the identifier stands for languages that Windows writes in different code pages:
// Chinese (simplified 936, traditional 950) and the one of Croatian, Serbian and Bosnian
// (Latin 1250, Cyrillic 1251). Their code page must be named, not looked up.
bool sharesOneIdentifier(int primaryLanguage);

}  // namespace hshtab::language
