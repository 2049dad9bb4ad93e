// Reads compiled resource files (".res", as windres -O res and rc write them): a walk over
// their RESOURCEHEADER records that checks every field before it reads it and stops at the
// first damage with a typed fault and its position, like format/table_view's RecordWalker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "preview/byte_reader.h"

namespace hshtab::preview {

inline constexpr std::uint16_t kDialogResourceType = 5;  // RT_DIALOG

struct Resource {
    NameOrNumber type;
    NameOrNumber name;
    std::uint16_t language = 0;
    Bytes data;           // inside the file's bytes
    std::size_t offset;   // of the record's header in the file
};

enum class ResFault { none, truncatedHeader, headerTooSmall, headerPastEnd, badName, dataPastEnd };

class ResWalker {
public:
    explicit ResWalker(Bytes file) : file_(file) {}

    // The next resource (the empty record that opens every file is passed over), or nothing
    // at the end of the file or at damage (see fault()).
    std::optional<Resource> next();
    ResFault fault() const { return fault_; }
    std::size_t position() const { return position_; }

private:
    std::optional<Resource> read();

    Bytes file_;
    std::size_t position_ = 0;
    ResFault fault_ = ResFault::none;
};

const char* describe(ResFault fault);

}  // namespace hshtab::preview
