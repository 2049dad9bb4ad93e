// Texts for windows and toolkits: Table::utf8() of a UTF-8 table against copying its bytes
// (no conversion, only the well-formedness check), beside utf8() of a Windows-1251 table
// (iconv); and
// translateDlgText of a table in the process's code page against the implementation before
// Unicode windows (bench/CMakeLists.txt builds it from the repository's history), over the
// same in-memory window tree. Ends in a ratio table of medians.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/ratio_table.h"
#include "hshtab.hpp"
#include "support/table_writer.h"
#include "support/test_files.h"
#include "support/window_tree.h"

#if defined(HSHTAB_BENCH_BEFORE)
extern "C" int translateDlgTextBefore(const StringSet* set, void* dialog);
#endif

namespace hshtab::bench {
namespace {

using hshtab::testing::TableWriter;
constexpr int kTexts = 64;

std::string key(int i) { return "IDS_TEXT_" + std::to_string(i); }

// A table of kTexts texts of about 40 characters in one script.
std::string writeTable(const testing::TempDir& dir, const char* name, const char* codePage, const std::string& word) {
    TableWriter table;
    table.add("LS_CODEPAGE", codePage);
    for (int i = 0; i < kTexts; ++i) {
        std::string text;
        while (text.size() < 60) text += word + " ";
        table.add(key(i), text + std::to_string(i));
    }
    const auto path = dir.file(name);
    table.writeTo(path);
    return path;
}

void copyBytes(benchmark::State& state, const Table& table) {
    int i = 0;
    const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (int n = 0; n < kTexts; ++n) k.push_back(key(n));
        return k;
    }();
    for (auto _ : state) {
        std::string text(table.text(keys[std::size_t(i)]));
        benchmark::DoNotOptimize(text);
        i = (i + 1) % kTexts;
    }
}

void inUtf8(benchmark::State& state, const Table& table) {
    int i = 0;
    std::vector<std::string> keys;
    for (int n = 0; n < kTexts; ++n) keys.push_back(key(n));
    for (auto _ : state) {
        std::string text = table.utf8(keys[std::size_t(i)]);
        benchmark::DoNotOptimize(text);
        i = (i + 1) % kTexts;
    }
}

// A dialog of kTexts windows whose texts are keys the table maps to themselves, so every
// round does the same work: a lookup that finds, and a text set, for each window.
struct Dialog {
    Dialog() {
        root = tree.add(nullptr, "Dialog", key(0));
        for (int i = 1; i < kTexts; ++i) tree.add(root, i % 2 ? "Button" : "Static", key(i));
    }
    testing::WindowTree tree;
    void* root;
};

template <int (*translate)(const StringSet*, void*)>
void translateDialog(benchmark::State& state, StringSet* set) {
    Dialog dialog;
    const WindowServices services = testing::WindowTree::services();
    setWindowServices(&services);
    for (auto _ : state) benchmark::DoNotOptimize(translate(set, dialog.root));
    setWindowServices(nullptr);
}

}  // namespace
}  // namespace hshtab::bench

int main(int argc, char** argv) {
    using namespace hshtab::bench;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    const hshtab::testing::TempDir dir;
    const hshtab::Table utf8Table(writeTable(dir, "hi.hsh", "65001", "सेटिंग्स"));
    const hshtab::Table latinTable(writeTable(dir, "cs.hsh", "65001", "Zůstat přihlášen"));
    const hshtab::Table cp1251Table(writeTable(dir, "ru.hsh", "1251", "\xcd\xe0\xf1\xf2\xf0\xee\xe9\xea\xe8"));
    TableWriter same;
    for (int i = 0; i < kTexts; ++i) same.add(key(i), key(i));
    same.writeTo(dir.file("same.hsh"));
    StringSet* sameSet = initStringSet(dir.file("same.hsh").c_str());

    benchmark::RegisterBenchmark("copy/utf8-table", [&](benchmark::State& s) { copyBytes(s, utf8Table); });
    benchmark::RegisterBenchmark("utf8/utf8-table", [&](benchmark::State& s) { inUtf8(s, utf8Table); });
    benchmark::RegisterBenchmark("copy/utf8-latin-table", [&](benchmark::State& s) { copyBytes(s, latinTable); });
    benchmark::RegisterBenchmark("utf8/utf8-latin-table", [&](benchmark::State& s) { inUtf8(s, latinTable); });
    benchmark::RegisterBenchmark("utf8/cp1251-table", [&](benchmark::State& s) { inUtf8(s, cp1251Table); });
    benchmark::RegisterBenchmark("translateDlgText/now",
                                 [&](benchmark::State& s) { translateDialog<translateDlgText>(s, sameSet); });
#if defined(HSHTAB_BENCH_BEFORE)
    benchmark::RegisterBenchmark("translateDlgText/before",
                                 [&](benchmark::State& s) { translateDialog<translateDlgTextBefore>(s, sameSet); });
#endif
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const Medians times = reporter.medians();
    const auto ratio = [&](const char* a, const char* b) {
        const double x = times.median(a), y = times.median(b);
        return x > 0 && y > 0 ? x / y : -1;
    };
    std::printf("\n%-52s %8s\n", "ratio of medians", "ratio");
    // What utf8() adds to a copy of a UTF-8 table's text is no conversion, only the check that
    // it is well formed (ill-formed bytes become U+FFFD), a pass over bytes already in cache.
    std::printf("%-52s %8.2f  (no conversion: a copy and the check)\n",
                "utf8() of a UTF-8 Czech table / copying its bytes", ratio("utf8/utf8-latin-table", "copy/utf8-latin-table"));
    std::printf("%-52s %8.2f  (no conversion: a copy and the check)\n",
                "utf8() of a UTF-8 Hindi table / copying its bytes", ratio("utf8/utf8-table", "copy/utf8-table"));
    std::printf("%-52s %8.2f  (a conversion, for scale)\n", "utf8() of a 1251 table / copying a UTF-8 text",
                ratio("utf8/cp1251-table", "copy/utf8-table"));
#if defined(HSHTAB_BENCH_BEFORE)
    std::printf("%-52s %8.2f  (goal: about 1)\n", "translateDlgText now / before Unicode windows",
                ratio("translateDlgText/now", "translateDlgText/before"));
#else
    std::printf("translateDlgText before Unicode windows: not built (no git history of runtime/dialog_text.cpp)\n");
#endif
    freeStringSet(sameSet);
}
