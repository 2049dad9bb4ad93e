// The option parser of every command line; see options.h.
#include "cli/options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace hshtab::cli {
namespace {

std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    while (!text.empty()) {
        const auto space = text.find(' ');
        if (space != 0) words.push_back(text.substr(0, space));
        if (space == std::string_view::npos) break;
        text.remove_prefix(space + 1);
    }
    return words;
}

std::optional<long> wholeNumber(std::string_view word) {
    long value = 0;
    const auto [end, failed] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || failed != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// Edits (insert, delete, replace, swap of neighbours) that turn `a` into `b`.
std::size_t distance(std::string_view a, std::string_view b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::string longName(const Option& option) { return "--" + std::string(option.name); }

// One pass over the words; `error_` is set at the first wrong one.
class Parser {
public:
    Parser(std::span<const Option> options, std::span<const char* const> words, std::string& error)
        : options_(options), words_(words), error_(error) {}

    std::optional<ParsedArguments> run() {
        bool onlyOperands = false;
        for (next_ = 0; next_ < words_.size() && error_.empty();) {
            const char* word = words_[next_++];
            const std::string_view text = word;
            if (onlyOperands || text == "-" || !text.starts_with('-')) result_.addOperand(word);
            else if (text == "--") onlyOperands = true;
            else if (text.starts_with("--")) takeLong(word);
            else takeLetters(word);
        }
        if (error_.empty()) checkNeeds();
        if (!error_.empty()) return std::nullopt;
        return result_;
    }

private:
    void takeLong(const char* word) {
        std::string_view name = std::string_view(word).substr(2);
        const char* attached = nullptr;
        if (const auto equals = name.find('='); equals != std::string_view::npos) {
            attached = word + 2 + equals + 1;
            name = name.substr(0, equals);
        }
        const Option* option = find([&](const Option& o) { return o.name == name; });
        if (!option) return fail("unknown option '--" + std::string(name) + "'" + nearestOption(name));
        if (!option->takesValue() && attached) return fail("option '--" + std::string(name) + "' takes no value");
        take(*option, attached);
    }

    // "-x", "-xVALUE", "-xyz" for flags x, y and z.
    void takeLetters(const char* word) {
        for (const char* letter = word + 1; *letter; ++letter) {
            const Option* option = find([&](const Option& o) { return o.letter != 0 && o.letter == *letter; });
            if (!option) return fail("unknown option '-" + std::string(1, *letter) + "'");
            if (option->takesValue()) return take(*option, letter[1] ? letter + 1 : nullptr);
            take(*option, nullptr);
            if (!error_.empty()) return;
        }
    }

    // True when `word` spells one of the options: then it is not the value of the one before.
    bool spellsAnOption(std::string_view word) const {
        if (word.starts_with("--")) {
            const auto name = word.substr(2, word.find('=') == std::string_view::npos ? word.npos : word.find('=') - 2);
            return find([&](const Option& o) { return o.name == name; }) != nullptr;
        }
        return word.size() >= 2 && word[0] == '-' &&
               find([&](const Option& o) { return o.letter != 0 && o.letter == word[1]; }) != nullptr;
    }

    void take(const Option& option, const char* value) {
        if (option.takesValue() && !value) {
            if (next_ == words_.size()) return fail("option '" + longName(option) + "' needs a value");
            if (spellsAnOption(words_[next_]))
                return fail("option '" + longName(option) + "' needs a value, and '" + words_[next_] + "' is an option");
            value = words_[next_++];
        }
        if (!option.repeats && result_.has(option.name))
            return fail("option '" + longName(option) + "' is given more than once");
        if (value) {
            if (auto why = refusal(option, value); !why.empty()) return fail(std::move(why));
        }
        result_.add(option, value);
    }

    void checkNeeds() {
        for (const auto& option : options_)
            if (!option.needs.empty() && result_.has(option.name) && !result_.has(option.needs))
                return fail("option '" + longName(option) + "' needs --" + std::string(option.needs));
    }

    std::string nearestOption(std::string_view name) const {
        std::vector<std::string_view> names;
        for (const auto& option : options_) names.push_back(option.name);
        auto hint = nearest(name, names);
        if (const auto quote = hint.find('\''); quote != std::string::npos) hint.insert(quote + 1, "--");
        return hint;
    }

    template <typename Match>
    const Option* find(Match match) const {
        const auto found = std::find_if(options_.begin(), options_.end(), match);
        return found == options_.end() ? nullptr : &*found;
    }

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

std::optional<long> ParsedArguments::number(std::string_view name) const {
    const char* given = value(name);
    return given ? wholeNumber(given) : std::nullopt;
}

std::vector<const char*> ParsedArguments::values(std::string_view name) const {
    std::vector<const char*> found;
    for (const auto& given : given_)
        if (given.option->name == name && given.value) found.push_back(given.value);
    return found;
}

std::optional<ParsedArguments> parseArguments(std::span<const Option> options, std::span<const char* const> words,
                                              std::string& error) {
    error.clear();
    return Parser(options, words, error).run();
}

std::string refusal(const Option& option, std::string_view value) {
    const std::string named = "option '" + longName(option) + "'";
    const std::string given = "not '" + std::string(value) + "'";
    if (option.completes == Completes::choices) {
        const auto choices = wordsOf(option.words);
        if (std::find(choices.begin(), choices.end(), value) != choices.end()) return {};
        return named + " takes " + allowedValues(option) + ", " + given + nearest(value, choices);
    }
    if (option.completes == Completes::files && value.empty()) return named + " needs a file name, " + given;
    if (option.takesNumber()) {
        const auto number = wholeNumber(value);
        if (!number || *number < option.least || *number > option.most)
            return named + " takes " + allowedValues(option) + ", " + given;
    }
    if (option.refuses) {
        if (auto why = option.refuses(value); !why.empty()) return named + ": " + why;
    }
    return {};
}

std::string spelling(const Option& option) {
    std::string text = longName(option);
    if (option.takesValue()) text += ' ' + std::string(option.value);
    if (option.letter) text = std::string("-") + option.letter + ", " + text;
    return text;
}

std::string allowedValues(const Option& option) {
    if (option.completes == Completes::choices) return listed(wordsOf(option.words));
    if (option.takesNumber())
        return "a whole number from " + std::to_string(option.least) + " to " + std::to_string(option.most);
    return {};
}

std::string nearest(std::string_view word, std::span<const std::string_view> names) {
    std::string_view best;
    std::size_t bestDistance = 0;
    for (const auto name : names) {
        const std::size_t d = distance(word, name);
        if (best.empty() || d < bestDistance) best = name, bestDistance = d;
    }
    // Near: a third of the word's letters changed at most, and at least one kept.
    const bool near = !best.empty() && bestDistance <= std::max<std::size_t>(1, word.size() / 3) &&
                      bestDistance < std::max(word.size(), best.size());
    return near ? " (did you mean '" + std::string(best) + "'?)" : std::string();
}

std::string listed(std::span<const std::string_view> names, std::string_view last) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text.append(i == 0 ? "" : i + 1 == names.size() ? last : ", ").append(names[i]);
    return text;
}

int usageError(std::string_view program, std::string_view problem) {
    std::fprintf(stderr, "%.*s: %.*s; see '%.*s --help'\n", int(program.size()), program.data(), int(problem.size()),
                 problem.data(), int(program.size()), program.data());
    return kUsageStatus;
}

}  // namespace hshtab::cli
