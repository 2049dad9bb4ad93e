// The RES file walker; see res_file.h.
#include "preview/res_file.h"

namespace hshtab::preview {

namespace {

// DataSize and HeaderSize, then the type and name, then DataVersion, MemoryFlags,
// LanguageId, Version and Characteristics: 8 + 4 + 4 + 16 bytes when both are numbers.
constexpr std::size_t kSmallestHeader = 32;
constexpr std::size_t kFieldsAfterNames = 16;

}  // namespace

std::optional<Resource> ResWalker::next() {
    for (;;) {
        auto resource = read();
        if (!resource) return std::nullopt;
        const bool opening = resource->data.empty() && resource->type == NameOrNumber(std::uint16_t(0));
        if (!opening) return resource;
    }
}

std::optional<Resource> ResWalker::read() {
    if (fault_ != ResFault::none || position_ >= file_.size()) return std::nullopt;
    auto fail = [this](ResFault f) { fault_ = f; return std::nullopt; };
    ByteReader header(file_, position_);
    const auto dataSize = header.u32();
    const auto headerSize = header.u32();
    if (!dataSize || !headerSize) return fail(ResFault::truncatedHeader);
    if (*headerSize < kSmallestHeader) return fail(ResFault::headerTooSmall);
    if (*headerSize > file_.size() - position_) return fail(ResFault::headerPastEnd);
    // The names are read within the header, so a name without its NUL stops at its end.
    ByteReader names(file_.first(position_ + *headerSize), header.position());
    auto type = names.nameOrNumber();
    auto name = names.nameOrNumber();
    names.alignTo4();
    if (!type || !name || names.remaining() < kFieldsAfterNames) return fail(ResFault::badName);
    names.skip(6);  // DataVersion, MemoryFlags
    const auto language = names.u16();
    const std::size_t dataStart = position_ + *headerSize;
    if (*dataSize > file_.size() - dataStart) return fail(ResFault::dataPastEnd);
    Resource resource{std::move(*type), std::move(*name), *language,
                      file_.subspan(dataStart, *dataSize), position_};
    ByteReader after(file_, dataStart + *dataSize);
    after.alignTo4();
    position_ = after.position();
    return resource;
}

const char* describe(ResFault fault) {
    switch (fault) {
    case ResFault::none: return "no fault";
    case ResFault::truncatedHeader: return "resource header cut short";
    case ResFault::headerTooSmall: return "resource header smaller than 32 bytes";
    case ResFault::headerPastEnd: return "resource header runs past the end of the file";
    case ResFault::badName: return "resource type or name does not fit in its header";
    case ResFault::dataPastEnd: return "resource data runs past the end of the file";
    }
    return "unknown fault";
}

}  // namespace hshtab::preview
