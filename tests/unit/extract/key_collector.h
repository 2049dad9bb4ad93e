// What the readers of extract/ report, collected for the tests: the uses of keys in order
// and the findings as printed lines.
#pragma once

#include <string>
#include <vector>

#include "base/finding.h"
#include "extract/key_uses.h"

namespace hshtab::testing {

class KeyCollector final : public extract::KeyUseSink {
public:
    void used(std::string_view key, std::size_t line) override {
        uses.push_back(std::string(key) + "@" + std::to_string(line));
    }
    std::vector<std::string> uses;  // "KEY@LINE"
};

inline std::vector<std::string> printed(const base::FindingList& findings) {
    std::vector<std::string> lines;
    for (const auto& finding : findings.findings()) lines.push_back(base::format(finding));
    return lines;
}

}  // namespace hshtab::testing
