// The menu template reader; see menu_template.h.
#include "preview/menu_template.h"

namespace hshtab::preview {

namespace {

constexpr std::uint16_t kPopup = 0x10;       // MF_POPUP
constexpr std::uint16_t kEnd = 0x80;         // MF_END: the last item of its level
constexpr std::uint16_t kExtendedPopup = 1;  // MENUEX: the item opens a pop-up
// Menus of real programs nest three or four levels and hold a few hundred items; past these
// bounds a template is damage, and a nesting this deep is still far from the stack's end.
constexpr int kDeepestLevel = 32;
constexpr std::size_t kMostItems = 4096;

class MenuReader {
public:
    explicit MenuReader(Bytes bytes) : in_(bytes) {}

    MenuReadResult run() {
        const auto version = in_.u16();
        const auto offset = in_.u16();
        if (!version || !offset) return fail(MenuFault::truncated);
        if (*version > 1) return fail(MenuFault::badVersion, 0);
        MenuTemplate menu;
        menu.extended = *version == 1;
        // The items lie `offset` bytes after the header (0 in the standard form, 4 in MENUEX).
        if (!in_.skip(*offset)) return fail(MenuFault::truncated);
        if (!readLevel(menu.items, menu.extended, 1)) return std::move(result_);
        result_.menu = std::move(menu);
        return std::move(result_);
    }

private:
    MenuReadResult fail(MenuFault fault, std::optional<std::size_t> at = std::nullopt) {
        if (result_.fault == MenuFault::none) {
            result_.fault = fault;
            result_.position = at.value_or(in_.position());
        }
        return std::move(result_);
    }

    bool failed(MenuFault fault) {
        fail(fault);
        return false;
    }

    bool readLevel(std::vector<MenuItem>& items, bool extended, int depth) {
        if (depth > kDeepestLevel) return failed(MenuFault::tooDeep);
        for (bool last = false; !last;) {
            if (++count_ > kMostItems) return failed(MenuFault::tooManyItems);
            MenuItem item;
            bool popup = false;
            if (!(extended ? readExtendedItem(item, popup, last) : readItem(item, popup, last))) return false;
            if (popup && !readLevel(item.items, extended, depth + 1)) return false;
            items.push_back(std::move(item));
        }
        return true;
    }

    bool readItem(MenuItem& item, bool& popup, bool& last) {
        const auto flags = in_.u16();
        if (!flags) return failed(MenuFault::truncated);
        popup = *flags & kPopup;
        last = *flags & kEnd;
        if (!popup) {
            const auto id = in_.u16();
            if (!id) return failed(MenuFault::truncated);
            item.id = *id;
        }
        auto text = in_.string16();
        if (!text) return failed(MenuFault::truncated);
        item.text = std::move(*text);
        return true;
    }

    bool readExtendedItem(MenuItem& item, bool& popup, bool& last) {
        in_.skip(8);  // type, state
        const auto id = in_.u32();
        const auto flags = in_.u16();
        auto text = in_.string16();
        if (!id || !flags || !text) return failed(MenuFault::truncated);
        in_.alignTo4();
        item.id = *id;
        item.text = std::move(*text);
        popup = *flags & kExtendedPopup;
        last = *flags & kEnd;
        if (popup && !in_.skip(4)) return failed(MenuFault::truncated);  // the pop-up's help id
        return true;
    }

    ByteReader in_;
    std::size_t count_ = 0;
    MenuReadResult result_;
};

}  // namespace

MenuReadResult readMenuTemplate(Bytes bytes) { return MenuReader(bytes).run(); }

const char* describe(MenuFault fault) {
    switch (fault) {
    case MenuFault::none: return "no fault";
    case MenuFault::truncated: return "menu template cut short: an item or the end of its level lies past its end";
    case MenuFault::badVersion: return "menu template of an unknown version";
    case MenuFault::tooDeep: return "menu template nests pop-ups more than 32 deep";
    case MenuFault::tooManyItems: return "menu template claims more than 4096 items";
    }
    return "unknown fault";
}

}  // namespace hshtab::preview
