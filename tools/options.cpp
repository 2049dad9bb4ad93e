// The option parser of every verb; see options.h.
#include "tools/options.h"

#include <algorithm>

namespace hshtab::tool {
namespace {

// One pass over the words; `error_` is set at the first wrong one.
class Parser {
public:
    // `error` must be empty on entry, because run() takes any text in it as a failure of the word
    // just read.
    Parser(std::span<const Option> options, std::span<const char* const> words, std::string& error)
        : options_(options), words_(words), error_(error) {}

    std::optional<ParsedArguments> run() {
        bool onlyOperands = false;
        for (next_ = 0; next_ < words_.size();) {
            // `next_` moves on before the word is handled, so that take() can consume the
            // following word as a value: with "--against" at index 0, the value is read from index
            // 1 and the loop goes on at index 2.
            const char* word = words_[next_++];
            const std::string_view text = word;
            // The order of the tests matters: after "--" even a word such as "-x" is an operand,
            // and a lone "-" must be caught before the branches for options.
            if (onlyOperands || text == "-" || !text.starts_with('-')) result_.addOperand(word);
            else if (text == "--") onlyOperands = true;
            else if (text.starts_with("--")) takeLong(word);
            else takeLetters(word);
            if (!error_.empty()) return std::nullopt;
        }
        return result_;
    }

private:
    void takeLong(const char* word) {
        std::string_view name = std::string_view(word).substr(2);
        const char* attached = nullptr;
        // Only the first '=' splits the word, so "--against=a=b" gives the value "a=b". `attached`
        // points into the word itself and so stays NUL-terminated; "--against=" gives an empty
        // value, not a missing one.
        if (const auto equals = name.find('='); equals != std::string_view::npos) {
            attached = word + 2 + equals + 1;
            name = name.substr(0, equals);
        }
        const Option* option = find([&](const Option& o) { return o.name == name; });
        if (!option) return fail("unknown option '--" + std::string(name) + "'");
        if (!option->takesValue() && attached) return fail("option '--" + std::string(name) + "' takes no value");
        take(*option, attached);
    }

    // "-x", "-xVALUE", "-xyz" for flags x, y and z.
    void takeLetters(const char* word) {
        for (const char* letter = word + 1; *letter; ++letter) {
            const Option* option = find([&](const Option& o) { return o.letter != 0 && o.letter == *letter; });
            if (!option) return fail("unknown option '-" + std::string(1, *letter) + "'");
            // The first letter that takes a value ends the cluster. With a flag v and an option o
            // that takes a value, "-vofile" gives o the value "file", while "-vo file" leaves
            // nothing behind the o and take() reads the next word.
            if (option->takesValue()) return take(*option, letter[1] ? letter + 1 : nullptr);
            take(*option, nullptr);
            if (!error_.empty()) return;
        }
    }

    void take(const Option& option, const char* value) {
        if (option.takesValue() && !value) {
            // The next word is taken whatever it looks like, so "--against --strict" makes
            // "--strict" the value of against.
            if (next_ == words_.size())
                return fail("option '--" + std::string(option.name) + "' needs a value");
            value = words_[next_++];
        }
        if (!option.repeats && result_.has(option.name))
            return fail("option '--" + std::string(option.name) + "' is given more than once");
        result_.add(option, value);
    }

    template <typename Match>
    const Option* find(Match match) const {
        const auto found = std::find_if(options_.begin(), options_.end(), match);
        return found == options_.end() ? nullptr : &*found;
    }

    // Only records the message; the callers return at once, and run() stops after the current
    // word, so no later message overwrites it.
    void fail(std::string message) { error_ = std::move(message); }

    std::span<const Option> options_;
    std::span<const char* const> words_;
    std::string& error_;
    std::size_t next_ = 0;
    ParsedArguments result_;
};

}  // namespace

bool ParsedArguments::has(std::string_view name) const {
    return std::any_of(given_.begin(), given_.end(), [&](const Given& g) { return g.option->name == name; });
}

const char* ParsedArguments::value(std::string_view name) const {
    const auto all = values(name);
    return all.empty() ? nullptr : all.back();
}

std::vector<const char*> ParsedArguments::values(std::string_view name) const {
    std::vector<const char*> found;
    // Options given without a value are passed over, so for a flag this list is empty and value()
    // is null; has() is the way to ask for one.
    for (const auto& given : given_)
        if (given.option->name == name && given.value) found.push_back(given.value);
    return found;
}

std::optional<ParsedArguments> parseArguments(std::span<const Option> options, std::span<const char* const> words,
                                              std::string& error) {
    // Text left from an earlier call would make the parser fail at its first word. The result
    // keeps pointers to the options and the words, so both must outlive it.
    error.clear();
    return Parser(options, words, error).run();
}

std::string spelling(const Option& option) {
    std::string text = "--" + std::string(option.name);
    if (option.takesValue()) text += ' ' + std::string(option.value);
    if (option.letter) text = std::string("-") + option.letter + ", " + text;
    return text;
}

}  // namespace hshtab::tool
