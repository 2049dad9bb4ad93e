// Output files of the verbs; see output_file.h.
#include "tools/output_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "catalog/source_parser.h"
#include "interchange/source_text.h"
#include "language/charset.h"
#include "platform/file_io.h"
#include "tools/command.h"

namespace hshtab::tool {
namespace {

// Stands in when a source names no language, so that such a source and one that says English
// compare as equal in holdsOtherLanguage.
constexpr int kEnglish = 0x09;

bool writeStandardOutput(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // stdout is buffered, so a full disk or closed pipe may show only at the flush; without it a
    // failed write could count as done.
    return written && std::fflush(stdout) == 0;
}

// The result points into `text` and copies nothing, so the text has to outlive it.
platform::ConstBytes bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Only the exact word counts; "./-" still reaches a file named "-".
bool isStandardOutput(const char* path) { return std::strcmp(path, "-") == 0; }

// The first LS_USPRIMARYLANGUAGE entry, the one the library finds.
class LanguageEntry final : public catalog::SourceObserver {
public:
    void stored(const catalog::SourceEntry& entry) override {
        // Once a language is held, later entries with the same key are passed over.
        if (language_ || entry.key != language::kPrimaryLanguageKey) return;
        language_ = interchange::primaryLanguageOf(std::string(entry.value));
    }
    void dropped(const catalog::DroppedEntry&) override {}
    int language() const { return language_.value_or(kEnglish); }

private:
    std::optional<int> language_;
};

// Both sides of the comparison in holdsOtherLanguage go through here, so the same default and the
// same first-entry rule apply to each.
int languageOfSource(std::string_view text) {
    LanguageEntry entry;
    catalog::parseSource(text, entry, catalog::LineNumbers::notCounted);
    return entry.language();
}

}  // namespace

bool isSameFile(const char* a, const char* b) {
    if (isStandardOutput(a) || isStandardOutput(b)) return false;
    std::error_code failed;
    // This also sees through hard links, which have different paths, but it needs existing files.
    // For an output not yet written it gives an error or false, and the resolved paths decide
    // instead.
    if (std::filesystem::equivalent(a, b, failed) && !failed) return true;
    const auto first = std::filesystem::weakly_canonical(a, failed);
    // A path that cannot be resolved counts as a different file, so an error here does not stop
    // the verb.
    if (failed) return false;
    const auto second = std::filesystem::weakly_canonical(b, failed);
    return !failed && first == second;
}

bool replacesItsInput(const char* input, const char* output, base::FindingSink& sink) {
    if (!isSameFile(input, output)) return false;
    fail(sink, std::string(input) + " and " + output + " are the same file; the output would replace its input");
    return true;
}

bool holdsOtherThan(const char* output, std::string_view role, FileKind writes, base::FindingSink& sink) {
    if (isStandardOutput(output)) return false;
    const auto held = kindOfFile(output);
    // A file of no known kind, like a missing one, gives no value and is not refused here.
    if (!held || *held == writes) return false;
    fail(sink, std::string(role) + " " + output + " holds " + std::string(describe(*held)) + ", not " +
         std::string(describe(writes)) + "; it is not replaced (remove it first to replace it)");
    return true;
}

bool holdsOtherLanguage(const char* output, std::string_view text, std::string_view what, base::FindingSink& sink) {
    // Two languages are compared only when a source is already there; other kinds of file are the
    // concern of holdsOtherThan.
    if (isStandardOutput(output) || kindOfFile(output) != FileKind::source) return false;
    const platform::FileContents held(output);
    if (!held.status().isOk()) return false;
    const auto bytes = held.bytes();
    // The view refers to the bytes of `held`, which therefore stays in scope until the parse is
    // over. If the held source has no language entry (0x09) and the new one says 0x05, the
    // replacement is refused.
    const int heldLanguage = languageOfSource({bytes.data(), bytes.size()});
    const int newLanguage = languageOfSource(text);
    if (heldLanguage == newLanguage) return false;
    fail(sink, std::string(output) + " holds language " + interchange::describeLanguage(heldLanguage) + "; " +
                   std::string(what) + " is " + interchange::describeLanguage(newLanguage) +
                   ", and it is not replaced (name a file of that language, or remove it first)");
    return true;
}

bool refusesReplacement(const char* path, Streams streams, base::FindingSink& sink) {
    if (isStandardOutput(path)) return false;
    // A stream is let through before replacementRefusal is asked, as that would refuse a device or
    // FIFO. writeOutputFile makes the same test, so the two must change together.
    if (streams == Streams::written && platform::outputPlace(path) == platform::OutputPlace::stream) return false;
    const auto refusal = platform::replacementRefusal(path);
    if (refusal.isOk()) return false;
    fail(sink, refusal.message());
    return true;
}

bool writeOutputFile(const char* path, std::string_view text, base::FindingSink& sink, Streams streams) {
    if (isStandardOutput(path)) return writeStandardOutput(text);
    if (streams == Streams::written && platform::outputPlace(path) == platform::OutputPlace::stream) {
        // Text sent into a stream cannot be taken back, so this failure message does not promise
        // that the path is left as it was.
        const auto written = platform::writeStream(path, bytesOf(text));
        if (!written.isOk()) fail(sink, written.message());
        return written.isOk();
    }
    platform::ReplacementFile file(path);
    auto status = file.status();
    // Each step runs only if the one before it succeeded, and `status` keeps the first failure for
    // the message. The old file is replaced only at commit, so a failed write never gets that far.
    if (status.isOk()) {
        const auto piece = bytesOf(text);
        status = file.write({&piece, 1});
    }
    if (status.isOk()) status = file.commit(platform::ReplacementFile::Mode::replace);
    if (status.isOk()) return true;
    fail(sink, status.message() + "; " + path + " is left as it was");
    return false;
}

}  // namespace hshtab::tool
