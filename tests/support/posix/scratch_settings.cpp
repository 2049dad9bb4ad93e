// Scratch language settings as settings files; see scratch_settings.h.
#include "support/scratch_settings.h"

#include <unistd.h>

#include <cstdio>
#include <map>

#include "support/posix/scratch_config.h"

namespace hshtab::testing {

// Keeps language settings for tests as one text file per application in a scratch configuration
// folder. Each setter formats one line, adds it to the text held in memory and writes the whole
// file again, so the file is complete after every call. Lines stay in call order, and setting a
// name twice leaves both lines in the file.
struct ScratchSettings::Store {
    ScratchConfigHome home;
    std::map<std::string, std::string> files;  // application -> the text of its settings file
    unsigned created = 0;

    void append(const std::string& application, const std::string& line) {
        files[application] += line + "\n";
        home.write("Tarnvellion/" + application + "/lang", files[application]);
    }
};

namespace {

// A quote or backslash gets a backslash before it, so that a quote inside the text does not end
// it: a\b becomes "a\\b".
std::string quotedText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The empty name stands for the default value, written as a bare @ without quotes.
std::string valueName(const std::string& name) { return name.empty() ? "@" : quotedText(name); }

}  // namespace

ScratchSettings::ScratchSettings() : store_(std::make_unique<Store>()) {}
ScratchSettings::~ScratchSettings() = default;

std::string ScratchSettings::newApplication() {
    // The process id keeps test runs side by side apart, and the counter keeps the names from one
    // object apart.
    return "hshtab-test-" + std::to_string(::getpid()) + "-" + std::to_string(store_->created++);
}

void ScratchSettings::createEmpty(const std::string& application) {
    // A comment line makes the file exist while it holds no value.
    store_->append(application, "; no values");
}

void ScratchSettings::setString(const std::string& application, const std::string& name,
                                std::string_view text) {
    store_->append(application, valueName(name) + "=" + quotedText(text));
}

void ScratchSettings::setNumber(const std::string& application, const std::string& name,
                                std::uint32_t number) {
    char digits[16];
    // Eight hex digits with leading zeros, so 10 becomes 0000000a; with the closing null that is 9
    // of the 16 bytes.
    std::snprintf(digits, sizeof digits, "%08x", unsigned(number));
    store_->append(application, valueName(name) + "=dword:" + digits);
}

}  // namespace hshtab::testing
