// Opening and searching string sets; see string_set.h.
#include "runtime/string_set.h"

#include <cstring>

namespace hshtab::runtime {

std::optional<std::string> fallbackTableName(const char* path) {
    constexpr std::size_t kNameBuffer = 260;
    std::string name(path);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) {
        name += ".hsh";
    } else {
        name.resize(dot + 1);
        name += "hsh";
    }
    if (name.size() + 1 > kNameBuffer) return std::nullopt;
    return name;
}

namespace {

hshtab::platform::ReadOnlyFile openWithFallback(const char* path) {
    if (!path) return hshtab::platform::ReadOnlyFile("");
    hshtab::platform::ReadOnlyFile file(path);
    if (file.isOpen()) return file;
    // The fallback is tried even when it names the same file again.
    if (auto second = fallbackTableName(path)) return hshtab::platform::ReadOnlyFile(second->c_str());
    return file;
}

}  // namespace
}  // namespace hshtab::runtime

StringSet::StringSet(const char* path)
    : file_(hshtab::runtime::openWithFallback(path)), mapping_(file_) {
    using hshtab::format::FrameFault;
    if (!path) {
        whyUnloaded_ = "no path given";
    } else if (!mapping_.status().isOk()) {
        whyUnloaded_ = mapping_.status().message();
    } else {
        FrameFault fault{};
        table_ = hshtab::format::TableView::open(mapping_.bytes(), &fault);
        if (!table_) whyUnloaded_ = hshtab::format::describe(fault);
    }
}

const char* StringSet::find(const char* key) const {
    if (!table_) return nullptr;
    const auto hashed = hshtab::format::hashKey(key);
    if (hashed.length == 0 || hashed.bucket < 0 || hashed.length > hshtab::format::kMaxFieldLength)
        return nullptr;
    return table_->find(key, hashed.length, hashed.bucket);
}
