// Code-page conversion with iconv(3): code page N is iconv's "CPN", 65001 its "UTF-8". No
// "//TRANSLIT" or "//IGNORE": what does not convert stops the conversion with EILSEQ or
// EINVAL, and a conversion iconv counts as irreversible is refused too.
#include "platform/code_page.h"

#include <iconv.h>

#include <cerrno>

namespace hshtab::platform {

struct CodePageConverter::State {
    iconv_t handle = iconv_t(-1);
};

namespace {

std::string iconvName(int codePage) {
    return codePage == 65001 ? std::string("UTF-8") : "CP" + std::to_string(codePage);
}

iconv_t openConverter(const std::string& to, const std::string& from, Status& status) {
    const iconv_t handle = ::iconv_open(to.c_str(), from.c_str());
    if (handle == iconv_t(-1))
        status = lastSystemError("cannot convert from " + from + " to " + to);
    return handle;
}

}  // namespace

CodePageConverter::CodePageConverter(int codePage, Direction direction) : state_(std::make_unique<State>()) {
    const std::string other = iconvName(codePage);
    state_->handle = direction == Direction::toUtf8 ? openConverter("UTF-8", other, status_)
                                                    : openConverter(other, "UTF-8", status_);
}

CodePageConverter::CodePageConverter(const std::string& charsetName) : state_(std::make_unique<State>()) {
    state_->handle = openConverter("UTF-8", charsetName, status_);
}

CodePageConverter::~CodePageConverter() {
    if (state_->handle != iconv_t(-1)) ::iconv_close(state_->handle);
}

bool CodePageConverter::convert(std::string_view text, std::string& out) const {
    if (state_->handle == iconv_t(-1)) return false;
    ::iconv(state_->handle, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    const std::size_t kept = out.size();
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    // Four output bytes for each input byte hold every conversion between these encodings
    // (UTF-8 needs at most 3 bytes per byte of a code page, a code page at most 2 per character).
    out.resize(kept + 4 * text.size() + 4);
    char* to = out.data() + kept;
    std::size_t toLeft = out.size() - kept;
    std::size_t irreversible = ::iconv(state_->handle, &in, &inLeft, &to, &toLeft);
    if (irreversible != std::size_t(-1))
        irreversible += ::iconv(state_->handle, nullptr, nullptr, &to, &toLeft);
    if (irreversible != 0 || inLeft != 0) {
        out.resize(kept);
        return false;
    }
    out.resize(std::size_t(to - out.data()));
    return true;
}

}  // namespace hshtab::platform
