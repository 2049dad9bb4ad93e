// Decoding the text of source files; see script_text.h.
#include "extract/script_text.h"

#include "base/text_decoding.h"

namespace hshtab::extract {

// Only input starting with FF FE is converted, into decoded_; other bytes are viewed in place, so
// their owner must outlive this object.
ScriptText::ScriptText(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        decoded_ = base::utf16leToUtf8(bytes.subspan(2));
        // decoded_ has to be filled first, because text_ views its buffer.
        text_ = decoded_;
        return;
    }
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) bytes = bytes.subspan(3);
    text_ = {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace hshtab::extract
