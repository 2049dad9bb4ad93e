// The keys a program uses, as the readers of resource scripts and C/C++ sources find them:
// each key with the place of its first use.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/finding.h"

namespace hshtab::extract {

// Receives each use of a key, in the order a reader finds them. used() may throw.
class KeyUseSink {
public:
    virtual void used(std::string_view key, std::size_t line) = 0;
    // A use with a count: the key of a text with plural forms ("KEY", "KEY[1]", ...).
    virtual void usedWithCount(std::string_view key, std::size_t line) { used(key, line); }

protected:
    ~KeyUseSink() = default;
};

struct KeyUse {
    std::string_view key;
    std::string_view file;
    std::size_t line;
};

// Every key used in the files read, each with its first use: the earliest line of the file
// read first that uses it.
class KeyIndex {
public:
    // The sink for the uses of one more file; it is valid until the next call.
    KeyUseSink& file(std::string name);

    std::size_t size() const { return firstUse_.size(); }
    bool contains(std::string_view key) const { return firstUse_.count(std::string(key)) != 0; }
    // Whether some use of `key` gives a count with it.
    bool usedWithCount(std::string_view key) const { return counted_.count(std::string(key)) != 0; }
    // One entry per key, sorted by key (byte order, as `sort` in the C locale).
    std::vector<KeyUse> sorted() const;

private:
    struct Place {
        std::size_t file;
        std::size_t line;
    };
    class FileSink final : public KeyUseSink {
    public:
        explicit FileSink(KeyIndex& index) : index_(index) {}
        void used(std::string_view key, std::size_t line) override;
        void usedWithCount(std::string_view key, std::size_t line) override;

    private:
        KeyIndex& index_;
    };

    std::vector<std::string> files_;
    std::unordered_map<std::string, Place> firstUse_;
    std::unordered_set<std::string> counted_;
    FileSink sink_{*this};
};

// Whether a text that a reader found in a key's place can be one: by the key rule, and
// holding no control character (so that every KEY<TAB>FILE:LINE line stays one line); a
// warning to `findings`, the text escaped, when it cannot. `why` finishes the message: what a lookup then
// shows ("translateDlgText shows it as it stands, untranslated").
bool isUsableKey(std::string_view text, const std::string& file, std::size_t line, std::string_view why,
                 base::FindingSink& findings);

}  // namespace hshtab::extract
