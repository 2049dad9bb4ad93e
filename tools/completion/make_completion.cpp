// Writes the bash completion of the command: the template hshtab.bash.in with its tables
// filled in from the verbs' descriptions of their options (tools/command.h), so that the
// completion knows every option the command takes and no other.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/command.h"

namespace {

using hshtab::tool::Completes;
using hshtab::tool::Option;
using hshtab::tool::Verb;

// A word as a bash string in single quotes.
std::string quoted(std::string_view word) {
    // Nothing can be escaped inside bash single quotes, so a quote in the word closes the string,
    // adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : word) c == '\'' ? out += "'\\''" : out += c;
    return out + "'";
}

// `word` added to the space-separated `list`.
void addWord(std::string& list, std::string_view word) {
    if (!list.empty()) list += ' ';
    list += word;
}

// The part before the colon is the kind and the rest its words; an option without a known kind
// still gets the colon, with nothing after it.
std::string valueKind(const Option& option) {
    switch (option.completes) {
    case Completes::files: return "files:" + std::string(option.words);
    case Completes::choices: return "choices:" + std::string(option.words);
    case Completes::nothing: break;
    }
    return "nothing:";
}

// Collects the bash text piece by piece: verbs is one space-separated list, while the other four
// hold the lines of associative arrays, already quoted and indented.
struct Tables {
    std::string verbs, subverbs, options, values, operands;

    // The key is the verb's name, or verb and subverb with a space between them, and it indexes
    // both the options and the operands array.
    void add(const Verb& verb, const std::string& key) {
        std::string spellings;
        for (const auto& option : hshtab::tool::optionsOf(verb)) {
            const std::string longForm = "--" + std::string(option.name);
            addWord(spellings, longForm);
            if (option.letter) addWord(spellings, std::string{'-', option.letter});
            if (!option.takesValue()) continue;
            // Each spelling that takes a value gets its own entry, so a verb named build has
            // ['build|--color']='choices:auto always never'.
            values += "    [" + quoted(key + "|" + longForm) + "]=" + quoted(valueKind(option)) + "\n";
            if (option.letter)
                values += "    [" + quoted(key + "|-" + option.letter) + "]=" + quoted(valueKind(option)) + "\n";
        }
        options += "    [" + quoted(key) + "]=" + quoted(spellings) + "\n";
        operands += "    [" + quoted(key) + "]=" + quoted(verb.operandFiles) + "\n";
    }

    std::string text() const {
        // No newline follows the last parenthesis, since the template's own text goes on right
        // after the mark.
        return "_hshtab_verbs=" + quoted(verbs) + "\ndeclare -gA _hshtab_subverbs=(\n" + subverbs +
               ")\ndeclare -gA _hshtab_options=(\n" + options + ")\ndeclare -gA _hshtab_values=(\n" + values +
               ")\ndeclare -gA _hshtab_operands=(\n" + operands + ")";
    }
};

Tables tables() {
    Tables tables;
    for (const auto& verb : hshtab::tool::verbs()) {
        const std::string name(verb.name);
        addWord(tables.verbs, name);
        // A verb with subverbs gets no options or operands under its bare name; its subverbs are
        // added below instead.
        if (verb.subverbs.empty()) tables.add(verb, name);
        std::string names;
        for (const auto& subverb : verb.subverbs) {
            addWord(names, subverb.name);
            tables.add(subverb, name + " " + std::string(subverb.name));
        }
        if (!names.empty()) tables.subverbs += "    [" + quoted(name) + "]=" + quoted(names) + "\n";
    }
    return tables;
}

}  // namespace

// make_completion TEMPLATE OUTPUT
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_completion TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream script;
    script << in.rdbuf();
    std::string text = script.str();
    const std::string mark = "@HSHTAB_COMPLETION_TABLES@";
    const auto at = text.find(mark);
    // A template that could not be opened ends here as well as one without the mark, so the output
    // file is not touched in either case.
    if (!in || at == std::string::npos) {
        std::cerr << "make_completion: " << argv[1] << " is no completion template\n";
        return 1;
    }
    text.replace(at, mark.size(), tables().text());
    std::ofstream out(argv[2], std::ios::binary);
    out << text;
    // Closing flushes the buffered text, so the test below also sees a write that fails at the
    // very end.
    out.close();
    if (!out) {
        std::cerr << "make_completion: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
