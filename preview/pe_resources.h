// Reads the resources of a program or DLL from its bytes (a PE file: its headers, its section
// table and the three levels of its resource directory, type, name and language), checked
// like the RES walker (res_file.h): every offset and size is tested before it is used, and
// the walk stops at the first damage with a typed fault and the byte where it lies. None of
// the module's code is loaded or run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "preview/res_file.h"

namespace hshtab::preview {

enum class PeFault {
    none,
    notAModule,         // no "MZ" header, or no "PE\0\0" signature where it points
    headersCutShort,    // the file headers or the section table run past the end
    directoryUnmapped,  // the resource directory lies in no section of the file
    directoryCutShort,  // a directory, entry or name runs past the resource section
    badEntry,           // a directory where data belongs, or data where a directory belongs
    dataUnmapped,       // a resource's data lies outside the file
    tooManyResources,   // more than 65,536 in all: entries shared to multiply the walk
    directoryLoop,      // a subdirectory that is the root or a directory already walked
};

struct PeDamage {
    PeFault fault = PeFault::none;
    std::size_t position = 0;  // in the file
};

// Damage in one branch of the directory (a type, a name) is recorded and the walk goes on
// with the next branch, so that what is sound can still be used.
struct PeResources {
    std::vector<Resource> resources;  // of the type asked for, or of every type, in directory order
    PeFault fault = PeFault::none;    // the first damage, as damage.front()
    std::size_t position = 0;         // in the file, where the first damage lies
    std::vector<PeDamage> damage;     // every damaged branch, in directory order
};

// Whether the bytes begin as a module does ("MZ").
bool looksLikeModule(Bytes file);

// Every resource of every type, each language its own; the whole directory is checked.
PeResources readPeResources(Bytes file);

// Those of type `type` (kDialogResourceType, ...), the whole directory checked all the same.
PeResources readPeResources(Bytes file, std::uint16_t type);

const char* describe(PeFault fault);

}  // namespace hshtab::preview
