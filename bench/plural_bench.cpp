// Plural forms by a table's own rule (its LS_PLURALFORMS entry, evaluated by OwnRule) against
// the built-in rule of the same language: Table::plural() and the choice of the form alone,
// with the allocations of the calls counted, ending in a ratio table. A plain program: each
// round times both tables in turn, the order changing from round to round.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/counting_malloc.h"
#include "hshtab.hpp"
#include "support/table_writer.h"
#include "support/test_files.h"

namespace hshtab::bench {
namespace {

using Clock = std::chrono::steady_clock;

struct Language {
    const char* name;
    const char* primaryLanguage;
    const char* ownRule;  // gettext's expression of the language, as a catalog carries it
};

// The own rules pick what the built-in rules pick, so that both tables do the same lookups.
const Language kLanguages[] = {
    {"Czech", "0x05", "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;"},
    {"Russian", "0x19",
     "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);"},
    {"Polish", "0x15", "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);"},
    {"Arabic", "0x01",
     "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5);"},
    {"German", "0x07", "nplurals=2; plural=(n != 1);"},
};

constexpr int kRounds = 15;
constexpr unsigned long long kCalls = 400000;

testing::TableWriter tableOf(const Language& language, bool ownRule) {
    testing::TableWriter table;
    table.add("LS_USPRIMARYLANGUAGE", language.primaryLanguage);
    if (ownRule) table.add("LS_PLURALFORMS", language.ownRule);
    for (int key = 0; key < 200; ++key) {  // a catalog of some size, so lookups walk real buckets
        const std::string name = "IDS_TEXT_" + std::to_string(key);
        table.add(name, "text " + std::to_string(key));
    }
    for (int form = 0; form < 6; ++form) table.add(plural::formKey("IDS_FILES_COPIED", form), "%d form " + std::to_string(form));
    return table;
}

template <typename Call>
double nanosecondsPerCall(Call call) {
    std::size_t sink = 0;
    const auto start = Clock::now();
    for (unsigned long long n = 0; n < kCalls; ++n) sink += call(n % 1000);
    const auto elapsed = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    if (sink == 1) std::puts("");  // keeps the calls from being optimized away
    return elapsed / double(kCalls);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    double pluralRatio, chooseRatio, builtInNanoseconds;
    std::size_t allocations;
};

Figures measure(const Language& language, const testing::TempDir& dir) {
    const std::string builtInPath = dir.file(std::string(language.name) + ".hsh");
    const std::string ownPath = dir.file(std::string(language.name) + ".own.hsh");
    tableOf(language, false).writeTo(builtInPath);
    tableOf(language, true).writeTo(ownPath);
    const Table builtIn(builtInPath), own(ownPath);
    if (!own.rule().own() || builtIn.rule().own()) std::fprintf(stderr, "%s: the own rule did not read\n", language.name);
    const auto plural = [](const Table& table) {
        return [&table](unsigned long long n) { return table.plural("IDS_FILES_COPIED", n).size(); };
    };
    const auto choose = [](const Table& table) {
        const auto rule = table.rule();
        return [rule](unsigned long long n) { return std::size_t(rule.choose(n)); };
    };
    for (unsigned long long n = 0; n < 100000; ++n)
        if (builtIn.plural("IDS_FILES_COPIED", n) != own.plural("IDS_FILES_COPIED", n))
            std::fprintf(stderr, "%s: the rules differ at n=%llu\n", language.name, n);

    std::vector<double> pluralRatios, chooseRatios, builtInTimes;
    for (int round = 0; round < kRounds; ++round) {
        double builtInPlural, ownPlural, builtInChoose, ownChoose;
        if (round % 2 == 0) {
            builtInPlural = nanosecondsPerCall(plural(builtIn));
            ownPlural = nanosecondsPerCall(plural(own));
            builtInChoose = nanosecondsPerCall(choose(builtIn));
            ownChoose = nanosecondsPerCall(choose(own));
        } else {
            ownChoose = nanosecondsPerCall(choose(own));
            builtInChoose = nanosecondsPerCall(choose(builtIn));
            ownPlural = nanosecondsPerCall(plural(own));
            builtInPlural = nanosecondsPerCall(plural(builtIn));
        }
        pluralRatios.push_back(ownPlural / builtInPlural);
        chooseRatios.push_back(ownChoose / builtInChoose);
        builtInTimes.push_back(builtInPlural);
    }
    const std::size_t before = allocationCount();
    nanosecondsPerCall(plural(own));
    const std::size_t allocations = allocationCount() - before;
    return {median(pluralRatios), median(chooseRatios), median(builtInTimes), allocations};
}

int run() {
    const testing::TempDir dir;
    std::printf("plural(): a table's own rule against its language's built-in rule, medians of %d rounds\n", kRounds);
    std::printf("%-10s %14s %12s %16s %12s\n", "language", "built-in ns", "own/built-in", "choice alone", "allocations");
    bool met = true;
    for (const auto& language : kLanguages) {
        const auto figures = measure(language, dir);
        std::printf("%-10s %14.1f %12.2f %16.2f %12zu\n", language.name, figures.builtInNanoseconds, figures.pluralRatio,
                    figures.chooseRatio, figures.allocations);
        met = met && figures.pluralRatio <= 2.0 && figures.allocations == 0;
    }
    std::printf("goal: plural() with the own rule at most 2 times the built-in rule's, allocating nothing: %s\n",
                met ? "met" : "NOT met");
    return 0;
}

}  // namespace
}  // namespace hshtab::bench

int main() { return hshtab::bench::run(); }
