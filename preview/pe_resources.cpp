// The resource directory walker of modules; see pe_resources.h.
#include "preview/pe_resources.h"

#include <algorithm>
#include <optional>
#include <set>

#include "base/text_decoding.h"

namespace hshtab::preview {

namespace {

// Goes from the MZ and PE headers through the section table to the resource directory, then down
// its levels of type, name and language to the data. The order is fixed: sections_ must be filled
// before an address can be mapped, and directory_ must be mapped before the walk. Three kinds of
// number meet here: positions in the file, offsets from the start of the directory, and addresses
// in the loaded module, which mapped() turns into file bytes. Damage in the headers ends the run,
// while a bad entry further down costs only itself and what lies beneath it.
constexpr std::uint32_t kHighBit = 0x80000000u;  // a subdirectory, or a name given as a string
constexpr std::size_t kMostResources = 65536;
constexpr std::uint32_t kResourceDirectoryIndex = 2;  // IMAGE_DIRECTORY_ENTRY_RESOURCE
constexpr std::size_t kSectionHeaderSize = 40;

// A position past the end yields nothing before a reader is set there, so callers may pass sums of
// numbers taken straight from the file.
std::optional<std::uint16_t> u16At(Bytes bytes, std::size_t at) {
    if (at > bytes.size()) return std::nullopt;
    return ByteReader(bytes, at).u16();
}

std::optional<std::uint32_t> u32At(Bytes bytes, std::size_t at) {
    if (at > bytes.size()) return std::nullopt;
    return ByteReader(bytes, at).u32();
}

struct Section {
    std::uint32_t address = 0, virtualSize = 0, rawSize = 0, rawOffset = 0;
};

// Both numbers are kept raw; the high bit of each is judged later, because its meaning depends on
// the level.
struct Entry {
    std::uint32_t name;
    std::uint32_t target;
    std::size_t at;  // in the directory
};

class Walk {
public:
    explicit Walk(Bytes file) : file_(file) {}

    PeResources run() {
        if (readHeaders()) walkTypes();
        return std::move(result_);
    }

private:
    // Every fault joins the damage list, but only the first becomes the result's own fault.
    // Returns false so that a header step can fail and return in one statement.
    bool fail(PeFault fault, std::size_t at) {
        at = std::min(at, file_.size());  // headers cut short by the end of the file end there
        if (result_.fault == PeFault::none) {
            result_.fault = fault;
            result_.position = at;
        }
        result_.damage.push_back({fault, at});
        return false;
    }

    bool readHeaders() {
        // The 0x40 bytes asked for here cover the four at 0x3C, so the unchecked dereference below
        // always has a value.
        if (file_.size() < 0x40 || file_[0] != 'M' || file_[1] != 'Z') return fail(PeFault::notAModule, 0);
        const std::size_t pe = *u32At(file_, 0x3C);
        const auto signature = u32At(file_, pe);
        if (!signature || *signature != 0x00004550) return fail(PeFault::notAModule, pe);
        const auto sectionCount = u16At(file_, pe + 6);
        const auto optionalSize = u16At(file_, pe + 20);
        const std::size_t optional = pe + 24;
        const auto magic = u16At(file_, optional);
        if (!sectionCount || !optionalSize || !magic) return fail(PeFault::headersCutShort, pe);
        // 0x20B marks PE32+, whose wider fields move the directories from 96 to 112. With `pe` at
        // 0x80, the optional header starts at 152, the directories at 264, their count lies at 260
        // and the resource entry at 280.
        const std::size_t directories = optional + (*magic == 0x20B ? 112 : 96);
        const auto directoryCount = u32At(file_, directories - 4);
        if (!directoryCount) return fail(PeFault::headersCutShort, optional);
        // Returns without fail(): a module that has no resources is not damaged, and its result is
        // empty with no fault.
        if (*directoryCount <= kResourceDirectoryIndex) return false;  // no resources
        const std::size_t resourceEntry = directories + 8 * kResourceDirectoryIndex;
        const auto address = u32At(file_, resourceEntry);
        const auto size = u32At(file_, resourceEntry + 4);
        if (!address || !size) return fail(PeFault::headersCutShort, resourceEntry);
        // The section table starts where the optional header's stated size ends, however many
        // directories that header holds.
        if (!readSections(optional + *optionalSize, *sectionCount)) return false;
        // Tested after the sections, so a section table cut short is reported even for a module
        // without resources.
        if (*address == 0 || *size == 0) return false;  // no resources
        return mapDirectory(*address, resourceEntry);
    }

    bool readSections(std::size_t at, std::uint16_t count) {
        for (std::uint16_t i = 0; i < count; ++i, at += kSectionHeaderSize) {
            const auto virtualSize = u32At(file_, at + 8);
            const auto address = u32At(file_, at + 12);
            const auto rawSize = u32At(file_, at + 16);
            const auto rawOffset = u32At(file_, at + 20);
            if (!virtualSize || !address || !rawSize || !rawOffset) return fail(PeFault::headersCutShort, at);
            sections_.push_back({*address, *virtualSize, *rawSize, *rawOffset});
        }
        return true;
    }

    // The bytes from `address` to the end of its section's data in the file, or nothing.
    std::optional<Bytes> mapped(std::uint32_t address) const {
        for (const auto& s : sections_) {
            // The first comparison keeps the subtraction from wrapping. The raw size is the limit
            // because only those bytes are in the file.
            if (address < s.address || address - s.address >= s.rawSize) continue;
            // For a section at 0x3000 with 0x400 bytes at file position 0x1200, address 0x3010
            // starts at 0x1210 and the view runs to 0x1600.
            const std::size_t start = std::size_t(s.rawOffset) + (address - s.address);
            if (start >= file_.size()) return std::nullopt;
            // A section that claims more than the file holds is cut at the file's end.
            const std::size_t end = std::min(file_.size(), std::size_t(s.rawOffset) + s.rawSize);
            return file_.subspan(start, end - start);
        }
        return std::nullopt;
    }

    bool mapDirectory(std::uint32_t address, std::size_t entryAt) {
        const auto bytes = mapped(address);
        if (!bytes) return fail(PeFault::directoryUnmapped, entryAt);
        // The view runs to the end of the section, not just over the stated directory size, so
        // offsets in the directory are bounded by the section.
        directory_ = *bytes;
        directoryAt_ = std::size_t(directory_.data() - file_.data());
        return true;
    }

    // The entries of the directory at `offset`, or nothing when any of it is out of bounds or
    // it was walked before: each directory is walked once, so no loop or sharing of
    // directories can make the walk longer than the directory.
    std::optional<std::vector<Entry>> entriesAt(std::uint32_t offset, std::size_t from) {
        // Recorded before anything is read, so a directory that leads to itself is caught on the
        // second visit. The root is offset 0, and an entry leading there counts as a loop.
        if (!walked_.insert(offset).second) return fail(PeFault::directoryLoop, directoryAt_ + from), std::nullopt;
        const auto named = u16At(directory_, std::size_t(offset) + 12);
        const auto numbered = u16At(directory_, std::size_t(offset) + 14);
        // Damage is named at a byte of the file: the entry leading to a directory that is not
        // there, or the counts of one whose entries run past its section.
        if (!named || !numbered) return fail(PeFault::directoryCutShort, directoryAt_ + from), std::nullopt;
        std::vector<Entry> entries;
        std::size_t at = std::size_t(offset) + 16;
        // The two counts are added as size_t, and each entry is read before it is stored, so a
        // false count stops at the end of the section.
        for (std::size_t i = 0; i < std::size_t(*named) + *numbered; ++i, at += 8) {
            const auto name = u32At(directory_, at);
            const auto target = u32At(directory_, at + 4);
            if (!name || !target) return fail(PeFault::directoryCutShort, directoryAt_ + offset + 12), std::nullopt;
            entries.push_back({*name, *target, at});
        }
        return entries;
    }

    std::optional<NameOrNumber> nameOf(const Entry& entry) {
        if (!(entry.name & kHighBit)) {
            // Ids are 16 bits wide; a larger number would be cut to a different id by the
            // conversion below.
            if (entry.name > 0xFFFF) return fail(PeFault::badEntry, directoryAt_ + entry.at), std::nullopt;
            return NameOrNumber(std::uint16_t(entry.name));
        }
        const std::size_t at = entry.name & ~kHighBit;
        const auto length = u16At(directory_, at);
        // The length was read, so at least two bytes lie at `at` and the subtraction cannot wrap.
        // It counts UTF-16 units: a length of 4 takes 8 bytes after it.
        if (!length || directory_.size() - at - 2 < std::size_t(*length) * 2)
            return fail(PeFault::directoryCutShort, directoryAt_ + entry.at), std::nullopt;
        return NameOrNumber(base::utf16leToUtf8(directory_.subspan(at + 2, std::size_t(*length) * 2)));
    }

    // The subdirectory an entry of the type or name level leads to, or nothing (recorded).
    std::optional<std::uint32_t> subdirectoryOf(const Entry& entry) {
        // On these two levels the high bit must be set: 0x80000030 leads to the directory at 0x30,
        // while a plain 0x30 would be a resource where a directory belongs.
        if (!(entry.target & kHighBit)) return fail(PeFault::badEntry, directoryAt_ + entry.at), std::nullopt;
        return entry.target & ~kHighBit;
    }

    void walkTypes() {
        walked_.clear();
        const auto types = entriesAt(0, 0);
        if (!types) return;
        for (const auto& entry : *types) {
            const auto type = nameOf(entry);
            // nameOf has already recorded the damage; the remaining entries are still walked.
            if (!type) continue;
            if (const auto offset = subdirectoryOf(entry)) walkNames(*type, *offset, entry.at);
        }
    }

    void walkNames(const NameOrNumber& type, std::uint32_t offset, std::size_t from) {
        const auto names = entriesAt(offset, from);
        if (!names) return;
        for (const auto& entry : *names) {
            const auto name = nameOf(entry);
            if (!name) continue;
            if (const auto languages = subdirectoryOf(entry)) walkLanguages(type, *name, *languages, entry.at);
        }
    }

    void walkLanguages(const NameOrNumber& type, const NameOrNumber& name, std::uint32_t offset, std::size_t from) {
        const auto languages = entriesAt(offset, from);
        if (!languages) return;
        for (const auto& entry : *languages) {
            // The rule turns round on the last level: the target must be a resource, and the name
            // a plain 16-bit language id.
            if (entry.name > 0xFFFF || (entry.target & kHighBit)) {
                fail(PeFault::badEntry, directoryAt_ + entry.at);
                continue;
            }
            // The target is an offset in the directory, but the address found there is one in the
            // loaded module and has to be mapped.
            const auto address = u32At(directory_, entry.target);
            const auto size = u32At(directory_, std::size_t(entry.target) + 4);
            if (!address || !size) {
                fail(PeFault::directoryCutShort, directoryAt_ + entry.at);
                continue;
            }
            const auto data = mapped(*address);
            // mapped() gives all bytes up to the section's end, so the size has to be compared
            // with what is left there.
            if (!data || data->size() < *size) {
                fail(PeFault::dataUnmapped, directoryAt_ + entry.target);
                continue;
            }
            if (result_.resources.size() == kMostResources) return void(fail(PeFault::tooManyResources, directoryAt_ + entry.at));
            // The data is a view, not a copy, so the file's bytes must outlive the resources. The
            // last value is where the data entry stands in the file.
            result_.resources.push_back({type, name, std::uint16_t(entry.name), data->first(*size),
                                         directoryAt_ + entry.target});
        }
    }

    Bytes file_;
    std::vector<Section> sections_;
    Bytes directory_;
    // Where directory_ begins in the file; added to offsets so that damage is named at a byte of
    // the file.
    std::size_t directoryAt_ = 0;
    std::set<std::uint32_t> walked_;
    PeResources result_;
};

}  // namespace

// Looks at the first two bytes only; readPeResources can still find that the file is not a module.
bool looksLikeModule(Bytes file) { return file.size() >= 2 && file[0] == 'M' && file[1] == 'Z'; }

PeResources readPeResources(Bytes file) { return Walk(file).run(); }

PeResources readPeResources(Bytes file, std::uint16_t type) {
    PeResources found = readPeResources(file);
    // Filtered after the full walk, so the fault and the damage list still speak of all types.
    std::erase_if(found.resources, [&](const Resource& r) { return r.type != NameOrNumber(type); });
    return found;
}

const char* describe(PeFault fault) {
    switch (fault) {
    case PeFault::none: return "no fault";
    case PeFault::notAModule: return "not a program or DLL (no PE header)";
    case PeFault::headersCutShort: return "module headers cut short";
    case PeFault::directoryUnmapped: return "resource directory lies outside the module's sections";
    case PeFault::directoryCutShort: return "resource directory damaged: an entry runs past its section";
    case PeFault::badEntry: return "resource directory damaged: a directory and a resource confused";
    case PeFault::dataUnmapped: return "resource data lies outside the file";
    case PeFault::tooManyResources: return "resource directory claims more than 65536 resources";
    case PeFault::directoryLoop: return "resource directory damaged: a subdirectory leads back into the directory";
    }
    return "unknown fault";
}

}  // namespace hshtab::preview
