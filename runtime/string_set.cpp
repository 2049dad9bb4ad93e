// Opening and searching string sets; see string_set.h.
#include "runtime/string_set.h"

#include <cstring>

#include "format/key_rule.h"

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

// `why` gets what went wrong with the path and, where it was tried, with its fallback name.
hshtab::platform::ReadOnlyFile openWithFallback(const char* path, std::string& why) {
    if (!path) return hshtab::platform::ReadOnlyFile("");
    hshtab::platform::ReadOnlyFile file(path);
    if (file.isOpen()) return file;
    why = file.status().message();
    const auto second = fallbackTableName(path);
    if (!second) return file;
    // The fallback is tried even when it names the same file again.
    hshtab::platform::ReadOnlyFile fallback(second->c_str());
    if (!fallback.isOpen()) why += "; nor its fallback name: " + fallback.status().message();
    return fallback;
}

}  // namespace
}  // namespace hshtab::runtime

StringSet::StringSet(const char* path)
    : file_(hshtab::runtime::openWithFallback(path, whyUnloaded_)), mapping_(file_) {
    using hshtab::format::FrameFault;
    if (!path) {
        whyUnloaded_ = "no path given";
        return;
    }
    if (!file_.isOpen()) return;  // whyUnloaded_ names each name tried
    if (!mapping_.status().isOk()) {
        whyUnloaded_ = std::string(path) + ": " + mapping_.status().message();
        return;
    }
    FrameFault fault{};
    table_ = hshtab::format::TableView::open(mapping_.bytes(), &fault);
    if (!table_) whyUnloaded_ = std::string(path) + ": " + hshtab::format::describe(fault);
}

const char* StringSet::find(const char* key) const {
    if (!table_) return nullptr;
    const auto hashed = hshtab::format::hashKey(key);
    if (!hshtab::format::mayBeStored(hashed.bucket >= 0, hashed.length)) return nullptr;
    return table_->find(key, hashed.length, hashed.bucket);
}
