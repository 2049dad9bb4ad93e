// Input files given in the wrong place: a PO file as a base, a source where a PO file or a
// table belongs, a table where a source belongs, a program's source as the base of extract.
// Each is named for what it is, with the command that makes or takes it, before the verb
// reads it as riddles of another kind (file_kind.h tells the kinds).
#pragma once

#include <string_view>

#include "base/finding.h"

namespace hshtab::tool {

// What a verb reads in one place.
enum Accepts : unsigned { kTakesSource = 1, kTakesTable = 2, kTakesPo = 4, kTakesProgram = 8 };

// True, once `sink` has been told, when the file at `path`, given as `role` ("BASE", "PO",
// "TABLE", or nothing for a verb's only file), is of a kind the verb does not take there: "BASE cz.po is a PO file, not a text
// source; hshtab po import cz.po SOURCE makes its source". A file that is missing or cannot
// be read is left to the verb, and a file is called a text source only when it holds an
// entry ("$$" at the start of a line), so that a damaged table is not taken for one.
bool isMisplaced(const char* path, std::string_view role, unsigned accepts, base::FindingSink& sink);

// Whether `path` names a C or C++ file or a resource script by its extension, as extract
// reads them.
bool isProgramSource(std::string_view path);

}  // namespace hshtab::tool
