// The dialog template reader; see dialog_template.h.
#include "preview/dialog_template.h"

namespace hshtab::preview {

namespace {

// Walks a dialog template once from front to back with a single ByteReader: first the header, then
// as many items as it counts. The version and signature words decide between the two layouts, and
// that choice is handed on to readItem because the items differ as well. A read that does not fit
// ends the walk and the partly filled template is dropped, so a caller gets a whole template or
// none.
constexpr std::uint32_t kSetFont = 0x40;     // DS_SETFONT
constexpr std::uint32_t kShellFont = 0x48;   // DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS
constexpr std::uint16_t kExtendedSignature = 0xFFFF;
// A dialog manager takes at most this many controls (the count is 16 bits, but a template
// near that size is damage, not a dialog).
constexpr std::uint16_t kMostItems = 4096;

// An ordinal becomes its name here, so that later code can compare strings alone: 0x82 gives
// "Static".
std::string classOf(const NameOrNumber& name) {
    if (const auto* number = std::get_if<std::uint16_t>(&name)) return predefinedClassName(*number);
    return std::get<std::string>(name);
}

struct Header {
    DialogTemplate dialog;
    std::uint16_t count = 0;
};

std::optional<Header> readHeader(ByteReader& in) {
    Header header;
    auto& d = header.dialog;
    const auto version = in.u16();
    const auto signature = in.u16();
    if (!version || !signature) return std::nullopt;
    // Only the pair 1 and 0xFFFF means DIALOGEX. Otherwise the same four bytes are the style, low
    // word first: 0x0040 then 0x80C8 gives 0x80C80040, and styleOffset stays 0.
    d.extended = *version == 1 && *signature == kExtendedSignature;
    if (d.extended) {
        in.skip(8);  // helpID, exStyle
        d.styleOffset = in.position();
        d.style = in.u32().value_or(0);
    } else {
        d.style = std::uint32_t(*version) | std::uint32_t(*signature) << 16;
        in.skip(4);  // exStyle
    }
    header.count = in.u16().value_or(0);
    in.skip(8);  // x, y, cx, cy
    const auto menu = in.nameOrNumber();
    const auto windowClass = in.nameOrNumber();
    auto title = in.string16();
    // A read that failed above left a 0 behind; failed() tells it from a real 0.
    if (in.failed() || !menu || !windowClass || !title) return std::nullopt;
    d.menu = std::move(*menu);
    d.title = std::move(*title);
    // The font fields exist only under these style bits; read without them, they would swallow the
    // start of the first item.
    if ((d.style & kSetFont) || (d.style & kShellFont) == kShellFont) {
        in.skip(d.extended ? 6 : 2);  // point size, and weight, italic, charset
        d.faceOffset = in.position();
        auto face = in.string16();
        if (!face) return std::nullopt;
        d.fontFace = std::move(*face);
        d.faceEnd = in.position();
    }
    return header;
}

std::optional<DialogItem> readItem(ByteReader& in, bool extended) {
    // Aligned before the item rather than after it, so the last item needs no padding behind it.
    in.alignTo4();
    DialogItem item;
    if (extended) {
        in.skip(8);  // helpID, exStyle
        item.style = in.u32().value_or(0);
        in.skip(8);
        item.id = in.u32().value_or(0);
    } else {
        item.style = in.u32().value_or(0);
        in.skip(12);  // exStyle, x, y, cx, cy
        item.id = in.u16().value_or(0);
    }
    auto windowClass = in.nameOrNumber();
    auto text = in.nameOrNumber();
    const auto extra = in.u16();
    // Creation data of `extra` bytes ends the item; unless it is stepped over, the next item would
    // be read from the middle of it.
    if (!windowClass || !text || !extra || !in.skip(*extra)) return std::nullopt;
    item.className = classOf(*windowClass);
    item.text = std::move(*text);
    return item;
}

}  // namespace

std::optional<DialogTemplate> readDialogTemplate(Bytes bytes, TemplateFault* fault, std::size_t* position) {
    ByteReader in(bytes);
    auto fail = [&](TemplateFault f) {
        if (fault) *fault = f;
        if (position) *position = in.position();
        return std::nullopt;
    };
    auto header = readHeader(in);
    if (!header) return fail(TemplateFault::truncated);
    // Tested before the loop, so a damaged count is refused at once; 4096 itself still passes.
    if (header->count > kMostItems) return fail(TemplateFault::tooManyItems);
    for (std::uint16_t i = 0; i < header->count; ++i) {
        auto item = readItem(in, header->dialog.extended);
        if (!item) return fail(TemplateFault::truncated);
        header->dialog.items.push_back(std::move(*item));
    }
    if (fault) *fault = TemplateFault::none;
    return std::move(header->dialog);
}

const char* describe(TemplateFault fault) {
    switch (fault) {
    case TemplateFault::none: return "no fault";
    case TemplateFault::truncated: return "dialog template cut short";
    case TemplateFault::tooManyItems: return "dialog template claims more than 4096 controls";
    }
    return "unknown fault";
}

std::string predefinedClassName(std::uint16_t ordinal) {
    static const char* const kNames[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};
    if (ordinal >= 0x80 && ordinal <= 0x85) return kNames[ordinal - 0x80];
    return std::to_string(ordinal);
}

}  // namespace hshtab::preview
