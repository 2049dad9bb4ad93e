// The checked resources of dialogs; see module_resources.h.
#include "preview/module_resources.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "preview/menu_template.h"
#include "preview/pe_resources.h"

namespace hshtab::preview {

namespace {

// Collects the resources of a RES file or module, reads each dialog template among them, and
// follows the menu and static images of those that read whole back into the same list. The list
// has to be complete before the dialogs are checked, because names are resolved by searching it.
// Each check returns an offset within its own resource, or nothing when it is whole; Checker adds
// the resource's place in the file and records the damage. A damaged resource is left out and the
// rest go on.
constexpr std::uint16_t kCursor = 1, kBitmap = 2, kIcon = 3, kGroupCursor = 12, kGroupIcon = 14;
constexpr std::uint32_t kStaticType = 0x1F, kStaticIcon = 0x03, kStaticBitmap = 0x0E;  // SS_TYPEMASK, ...
constexpr std::size_t kGroupHeader = 6, kGroupEntry = 14;  // NEWHEADER, RESDIR
// No icon or bitmap of a dialog is larger than a screen; past this a header is damage.
constexpr std::int64_t kLargestSide = 1 << 15;

std::string typeName(const NameOrNumber& type) {
    if (const auto* number = std::get_if<std::uint16_t>(&type)) {
        switch (*number) {
        case kCursor: return "cursor";
        case kBitmap: return "bitmap";
        case kIcon: return "icon";
        case kMenuResourceType: return "menu";
        case kDialogResourceType: return "dialog";
        case kGroupCursor: return "cursor group";
        case kGroupIcon: return "icon group";
        }
    }
    return "resource of type " + describe(type);
}

std::string resourceName(const Resource& r) {
    char language[16];
    std::snprintf(language, sizeof language, "0x%04x", unsigned(r.language));
    return typeName(r.type) + " " + describe(r.name) + " in " + language;
}

// Class names match in any case: setting bit 0x20 turns 'S' (0x53) into 's' (0x73). With both ends
// given, std::equal also demands the same length.
bool isStatic(const std::string& className) {
    return std::equal(className.begin(), className.end(), "static", "static" + 6,
                      [](char a, char b) { return (a | 0x20) == b; });
}

std::optional<std::size_t> groupDamage(Bytes bytes) {
    ByteReader in(bytes);
    const auto reserved = in.u16();
    const auto kind = in.u16();
    const auto count = in.u16();
    if (!reserved || !kind || !count || *reserved != 0 || (*kind != 1 && *kind != 2)) return 0;
    // The three reads above took six bytes, so the subtraction cannot wrap. A count of 2 needs 28
    // bytes after the header, 34 in all.
    if (bytes.size() - kGroupHeader < std::size_t(*count) * kGroupEntry) return kGroupHeader;
    return std::nullopt;
}

// Call only after groupDamage found nothing: neither the count bytes nor the reads of the entries
// are checked here. The member's number is the last word of its entry, so that of the second entry
// lies at 6 + 14 + 12 = 32.
std::vector<std::uint16_t> groupMembers(Bytes bytes) {
    std::vector<std::uint16_t> members;
    const std::size_t count = std::size_t(bytes[4] | bytes[5] << 8);
    for (std::size_t i = 0; i < count; ++i)
        members.push_back(*ByteReader(bytes, kGroupHeader + i * kGroupEntry + 12).u16());
    return members;
}

std::optional<std::size_t> iconDamage(Bytes bytes, bool cursor) {
    static const std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
    const std::size_t hotspot = cursor ? 4 : 0;  // a cursor's image follows its hot spot
    // Without this, subspan would be asked to start past the end.
    if (bytes.size() < hotspot) return 0;
    const Bytes image = bytes.subspan(hotspot);
    // The PNG form has no bitmap header; bitmapDamage would take its first bytes for an impossible
    // header size.
    if (image.size() >= 4 && std::equal(kPng, kPng + 4, image.begin())) return std::nullopt;
    const auto damage = bitmapDamage(image, true);
    // The offset counts from the image, so the hot spot is added back: 4 in a cursor's header is
    // byte 8 of the resource.
    return damage ? std::optional<std::size_t>(*damage + hotspot) : std::nullopt;
}

// Serves one run, which moves the result out. all_ stays unchanged once it is read, which keeps
// the pointers returned by use() valid.
class Checker {
public:
    explicit Checker(Bytes file) : file_(file) {}

    ModuleResources run() {
        if (looksLikeResFile(file_)) readResFile();
        else readModule();
        if (result_.recognised) checkDialogs();
        return std::move(result_);
    }

private:
    // Holds only for data that is a view into file_, as the two pointers are subtracted.
    std::size_t offsetOf(const Resource& r) const { return std::size_t(r.data.data() - file_.data()); }

    void damage(std::size_t position, std::string what) { result_.damage.push_back({position, std::move(what)}); }

    void readResFile() {
        ResWalker walker(file_);
        while (auto resource = walker.next()) all_.push_back(std::move(*resource));
        // The walker stops alike at the end and at a fault, so the fault is asked for afterwards.
        // Records read before it stay in all_ and are still checked.
        if (walker.fault() != ResFault::none) damage(walker.position(), describe(walker.fault()));
    }

    void readModule() {
        PeResources found = readPeResources(file_);
        // Other faults leave the file recognised, so the resources that could be read are still
        // checked for dialogs.
        if (found.fault == PeFault::notAModule) result_.recognised = false;
        for (const auto& d : found.damage) damage(d.position, describe(d.fault));
        all_ = std::move(found.resources);
    }

    void checkDialogs() {
        for (const auto& r : all_) {
            if (r.type != NameOrNumber(kDialogResourceType)) continue;
            TemplateFault fault{};
            std::size_t at = 0;
            auto dialog = readDialogTemplate(r.data, &fault, &at);
            if (!dialog) {
                damage(offsetOf(r) + at, resourceName(r) + ": " + describe(fault));
                continue;
            }
            // The menu and images are looked up before the template is moved into the result
            // below. Damage among them does not drop the dialog.
            useMenu(dialog->menu);
            for (const auto& item : dialog->items) useImageOf(item);
            result_.dialogs.push_back({r, std::move(*dialog)});
        }
    }

    void useMenu(const NameOrNumber& menu) {
        if (menu == NameOrNumber(std::string())) return;
        use(kMenuResourceType, menu, [](Bytes bytes) -> std::optional<std::size_t> {
            const auto read = readMenuTemplate(bytes);
            if (read.menu) return std::nullopt;
            // A position inside the menu's own bytes; use() turns it into one in the file. The
            // second lambda reads the menu again for the words, but only when it is damaged.
            return read.position;
        }, [](Bytes bytes) { return describe(readMenuTemplate(bytes).fault); });
    }

    void useImageOf(const DialogItem& item) {
        if (!isStatic(item.className) || item.text == NameOrNumber(std::string())) return;
        // The type is a number in the low five bits, not a set of flags, so it is masked and
        // compared whole: 0x5000000E gives 0x0E, a bitmap. The text of such a static names a
        // resource instead of being shown.
        if ((item.style & kStaticType) == kStaticBitmap)
            use(kBitmap, item.text, [](Bytes b) { return bitmapDamage(b, false); }, bitmapWords);
        if ((item.style & kStaticType) != kStaticIcon) return;
        useGroup(kGroupIcon, kIcon, item.text);
        useGroup(kGroupCursor, kCursor, item.text);  // a static shows a cursor of that name too
    }

    void useGroup(std::uint16_t groupType, std::uint16_t memberType, const NameOrNumber& name) {
        // Only groups found whole come back from use(), which is what groupMembers requires.
        for (const Resource* group : use(groupType, name, groupDamage,
                                         [](Bytes) { return std::string("icon or cursor group header damaged"); }))
            for (const std::uint16_t member : groupMembers(group->data)) {
                const bool cursor = memberType == kCursor;
                use(memberType, NameOrNumber(member), [cursor](Bytes b) { return iconDamage(b, cursor); }, bitmapWords);
            }
    }

    static std::string bitmapWords(Bytes) { return "bitmap header damaged, or its bits run past its end"; }

    // Checks each resource of the type and name (in every language) once; those whole are
    // used, and returned.
    template <typename Damage, typename Words>
    std::vector<const Resource*> use(std::uint16_t type, const NameOrNumber& name, Damage damageIn, Words words) {
        std::vector<const Resource*> whole;
        for (const auto& r : all_) {
            if (r.type != NameOrNumber(type) || r.name != name) continue;
            const auto [seen, first] = checked_.insert({offsetOf(r), r.data.size()});
            // Checked on every call, not just the first, because the caller needs the whole ones
            // each time. `first` merely keeps a menu named by two dialogs from being recorded
            // twice.
            if (const auto at = damageIn(r.data)) {
                if (first) damage(offsetOf(r) + *at, resourceName(r) + ": " + words(r.data));
                continue;
            }
            if (first) result_.used.push_back(r);
            whole.push_back(&r);
        }
        return whole;
    }

    Bytes file_;
    std::vector<Resource> all_;
    std::set<std::pair<std::size_t, std::size_t>> checked_;
    ModuleResources result_;
};

}  // namespace

bool looksLikeResFile(Bytes bytes) {
    static const std::uint8_t kOpening[] = {0, 0, 0, 0, 32, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
    // The size is tested first, so the comparison cannot run past a shorter file.
    return bytes.size() >= sizeof kOpening && std::equal(kOpening, kOpening + sizeof kOpening, bytes.begin());
}

ModuleResources readModuleResources(Bytes file) { return Checker(file).run(); }

std::optional<std::size_t> bitmapDamage(Bytes bytes, bool mask) {
    ByteReader in(bytes);
    const auto headerSize = in.u32();
    // Accepts the 12-byte core header or one of at least 40 bytes, and only if it lies within the
    // data.
    if (!headerSize || *headerSize > bytes.size() || (*headerSize != 12 && *headerSize < 40)) return 0;
    std::int64_t width = 0, height = 0;
    std::uint32_t planes = 0, bits = 0, compression = 0, imageSize = 0, colours = 0;
    if (*headerSize == 12) {  // BITMAPCOREHEADER
        width = in.u16().value_or(0);
        height = in.u16().value_or(0);
        planes = in.u16().value_or(0);
        bits = in.u16().value_or(0);
    } else {
        // Passing through int32 keeps the sign; a negative height means the rows are stored
        // top-down.
        width = std::int32_t(in.u32().value_or(0));
        height = std::int32_t(in.u32().value_or(0));
        planes = in.u16().value_or(0);
        bits = in.u16().value_or(0);
        compression = in.u32().value_or(0);
        imageSize = in.u32().value_or(0);
        in.skip(8);  // resolution
        colours = in.u32().value_or(0);
    }
    // Negated in 64 bits, where even the smallest 32-bit height has a positive counterpart.
    height = height < 0 ? -height : height;
    const bool knownDepth = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (in.failed() || planes != 1 || !knownDepth || width <= 0 || height == 0 || width > kLargestSide ||
        height > 2 * kLargestSide || colours > 256)
        return 4;
    const std::size_t entry = *headerSize == 12 ? 3 : 4;
    // A colour count of 0 stands for the full palette up to 8 bits, so 8 bits give 256 entries and
    // 24 bits none.
    std::size_t palette = colours ? colours : (bits <= 8 ? std::size_t(1) << bits : 0);
    // Only the 40-byte header has its masks behind it; longer ones hold them inside. Three masks
    // of 4 bytes take the room of three palette entries.
    if (compression == 3 && *headerSize == 40) palette += 3;  // BI_BITFIELDS: three masks
    const std::size_t start = *headerSize + palette * entry;
    // Has to come before the subtraction below, which would wrap.
    if (start > bytes.size()) return *headerSize;
    const std::size_t left = bytes.size() - start;
    // The size of compressed bits does not follow from width and height, so the header's own
    // figure is compared.
    if (compression == 1 || compression == 2 || compression == 4 || compression == 5)  // RLE, JPEG, PNG
        return imageSize <= left ? std::nullopt : std::optional<std::size_t>(start);
    if (compression != 0 && compression != 3) return 16;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, which take 16 bytes.
    const auto stride = [&](std::int64_t depth) { return std::uint64_t((width * depth + 31) / 32 * 4); };
    // With a mask the height counts colours and mask together. A 32 by 32 icon of 4 bits says 64:
    // 32 rows of 16 bytes plus 32 mask rows of 4 make 640 bytes.
    const std::int64_t rows = mask ? height / 2 : height;
    const std::uint64_t needed = stride(bits) * std::uint64_t(rows) + (mask ? stride(1) * std::uint64_t(rows) : 0);
    return needed <= left ? std::nullopt : std::optional<std::size_t>(start);
}

}  // namespace hshtab::preview
