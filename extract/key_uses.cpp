// The index of keys used; see key_uses.h.
#include "extract/key_uses.h"

#include <algorithm>

#include "format/key_rule.h"

namespace hshtab::extract {

KeyUseSink& KeyIndex::file(std::string name) {
    files_.push_back(std::move(name));
    return sink_;
}

void KeyIndex::FileSink::used(std::string_view key, std::size_t line) {
    const Place here{index_.files_.size() - 1, line};
    const auto [found, added] = index_.firstUse_.try_emplace(std::string(key), here);
    // A nested call can report a later line before an earlier one of the same file.
    if (!added && found->second.file == here.file && line < found->second.line) found->second = here;
}

void KeyIndex::FileSink::usedWithCount(std::string_view key, std::size_t line) {
    used(key, line);
    index_.counted_.emplace(key);
}

std::vector<KeyUse> KeyIndex::sorted() const {
    std::vector<KeyUse> uses;
    uses.reserve(firstUse_.size());
    for (const auto& [key, place] : firstUse_) uses.push_back({key, files_[place.file], place.line});
    std::sort(uses.begin(), uses.end(), [](const KeyUse& a, const KeyUse& b) { return a.key < b.key; });
    return uses;
}

namespace {

// A line feed or tab in a key would split the KEY<TAB>FILE:LINE lines, an escape reach the
// terminal; no text of a dialog or call is meant as such a key.
bool holdsControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace

bool isUsableKey(std::string_view text, const std::string& file, std::size_t line, std::string_view why,
                 base::FindingSink& findings) {
    const auto fault = format::keyFault(text);
    const bool control = !fault && holdsControlCharacter(text);
    if (!fault && !control) return true;
    findings.report({file, line, {}, base::Severity::warning, "not-a-key",
                     base::quoted(text) + " cannot be a key: it " +
                         (control ? "holds a control character" : format::describe(*fault)) + "; " + std::string(why)});
    return false;
}

}  // namespace hshtab::extract
