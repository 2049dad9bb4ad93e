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
    tooManyResources,   // more than 65,536 of one type: entries shared to multiply the walk
};

struct PeResources {
    std::vector<Resource> resources;  // of the one type asked for, in directory order
    PeFault fault = PeFault::none;
    std::size_t position = 0;         // in the file, where the fault lies
};

// Whether the bytes begin as a module does ("MZ").
bool looksLikeModule(Bytes file);

// The resources of type `type` (kDialogResourceType, ...), each language its own.
PeResources readPeResources(Bytes file, std::uint16_t type);

const char* describe(PeFault fault);

}  // namespace hshtab::preview
