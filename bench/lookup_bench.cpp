// Lookup and opening benchmarks: hshtab's getString and initStringSet + freeStringSet side by
// side with gettext, tinycdb and a hash map on generated catalogs, ending in a ratio table.
// Within each catalog size the systems' repetitions run in turn, in a random order.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/catalog.h"
#include "bench/ratio_table.h"
#include "bench/systems.h"
#include "support/test_files.h"

namespace hshtab::bench {
namespace {

// One catalog in every system's form, opened for lookups.
struct Subject {
    // Members are initialized in the order they are declared, not in the order of this list. The
    // catalog therefore has to stay first and the files ahead of the lookups, which are opened
    // from them. The two key lists use different seeds, so found and missing keys are shuffled
    // independently.
    Subject(std::size_t keys, const std::filesystem::path& scratch)
        : catalog(makeCatalog(keys)),
          files(writeCatalogFiles(catalog, scratch / std::to_string(keys))),
          found(keysOf(catalog), 1),
          missing(catalog.missing, 2),
          facts{keys, walkLengths(catalog)},
          hshtab(files.table),
          gettext(files.po, scratch / "messages", "hshbench" + std::to_string(keys)),
          cdb(files.cdb),
          map(catalog) {
        // These calls belong to construction, so they are over before the first benchmark is
        // registered or timed.
        checkLookups(hshtab, catalog, "hshtab");
        checkLookups(gettext, catalog, "gettext");
        checkLookups(cdb, catalog, "tinycdb");
        checkLookups(map, catalog, "map");
    }

    Catalog catalog;
    CatalogFiles files;
    KeyList found;
    KeyList missing;
    SizeFacts facts;
    HshtabLookup hshtab;
    GettextLookup gettext;
    CdbLookup cdb;
    MapLookup map;
};

template <class System>
void lookups(benchmark::State& state, const System& system, const KeyList& keys) {
    // Walks the keys in a circle for as many iterations as the library asks for. Wrapping by
    // comparison keeps a division out of the timed loop, and DoNotOptimize keeps the compiler from
    // dropping a lookup whose result is unused. The list must hold at least one key.
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(system.find(keys[i]));
        if (++i == keys.size()) i = 0;
    }
}

void openHshtab(benchmark::State& state, const Subject& subject) {
    // Taken once outside the loop, so building the path is not timed. The pointer stays valid
    // because the subject outlives the run.
    const char* path = subject.files.table.c_str();
    for (auto _ : state) {
        StringSet* set = initStringSet(path);
        benchmark::DoNotOptimize(set);
        freeStringSet(set);
    }
}

void openCdb(benchmark::State& state, const Subject& subject) {
    const char* path = subject.files.cdb.c_str();
    for (auto _ : state) {
        const int fd = ::open(path, O_RDONLY);
        struct cdb db;
        if (fd < 0 || cdb_init(&db, fd) != 0) {
            // SkipWithError only marks the benchmark as failed; the break is what leaves the loop.
            state.SkipWithError("cannot open the cdb file");
            break;
        }
        benchmark::DoNotOptimize(db);
        // cdb_free releases the mapping but leaves the descriptor to the caller, so it is closed
        // separately in each iteration.
        cdb_free(&db);
        ::close(fd);
    }
}

// The map has no file of its own, so its counterpart to opening is building it from the catalog in
// memory. Destroying it at the end of each iteration is timed too, as freeing is for the others.
void buildMap(benchmark::State& state, const Subject& subject) {
    for (auto _ : state) {
        MapLookup map(subject.catalog);
        benchmark::DoNotOptimize(map);
    }
}

template <class System>
void registerLookups(const Subject& subject, const char* name, const System& system) {
    const auto keys = subject.facts.keys;
    // The lambda runs later, inside RunSpecifiedBenchmarks, when this function has long returned.
    // It refers to the subject and one of its members, not to copies, so the subject must live
    // until the run ends.
    benchmark::RegisterBenchmark(benchmarkName("found", name, keys).c_str(),
                                 [&](benchmark::State& s) { lookups(s, system, subject.found); });
    benchmark::RegisterBenchmark(benchmarkName("missing", name, keys).c_str(),
                                 [&](benchmark::State& s) { lookups(s, system, subject.missing); });
}

// Registers 11 benchmarks for a size: found and missing for four systems, and opening for three,
// gettext having none.
void registerAll(const Subject& subject) {
    registerLookups(subject, "hshtab", subject.hshtab);
    registerLookups(subject, "gettext", subject.gettext);
    registerLookups(subject, "cdb", subject.cdb);
    registerLookups(subject, "map", subject.map);
    const auto keys = subject.facts.keys;
    benchmark::RegisterBenchmark(benchmarkName("open", "hshtab", keys).c_str(),
                                 [&](benchmark::State& s) { openHshtab(s, subject); });
    benchmark::RegisterBenchmark(benchmarkName("open", "cdb", keys).c_str(),
                                 [&](benchmark::State& s) { openCdb(s, subject); });
    benchmark::RegisterBenchmark(benchmarkName("open", "map", keys).c_str(),
                                 [&](benchmark::State& s) { buildMap(s, subject); });
}

// --sizes=200,2000 picks the catalog sizes; the default is all four.
std::vector<std::size_t> takeSizes(int& argc, char** argv) {
    // Removes its option from argv, because the benchmark library does not know it and main stops
    // on arguments left unrecognized. Only the first --sizes= is taken.
    std::vector<std::size_t> sizes{200, 2000, 20000, 100000};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!arg.starts_with("--sizes=")) continue;
        sizes.clear();
        std::istringstream list{std::string(arg.substr(8))};
        for (std::string item; std::getline(list, item, ',');) sizes.push_back(std::stoul(item));
        // Moves the later arguments down one place together with the closing null: with argc 3 and
        // the option at 1, argv[2] and argv[3] move to 1 and 2.
        std::copy(argv + i + 1, argv + argc + 1, argv + i);  // argv[argc] is null
        --argc;
        break;
    }
    return sizes;
}

struct SizeResult {
    SizeFacts facts;
    Medians medians;
};

// Runs every benchmark of one catalog size and writes its facts and medians to `out`.
void runSize(std::size_t keys, const std::filesystem::path& scratch, std::FILE* out) {
    // Declared before the benchmarks are registered and alive until they have run, as the
    // registered lambdas refer to it.
    const Subject subject(keys, scratch);
    registerAll(subject);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // 17 significant digits let a double survive the trip through text unchanged. The parent reads
    // this line first and the medians after it, so the order here is part of the format.
    std::fprintf(out, "%zu %.17g %.17g\n", keys, subject.facts.walks.found, subject.facts.walks.missing);
    reporter.medians().write(out);
}

// Each catalog size runs in a process of its own: gettext keeps every text it has found in
// one tree for the whole process, so the catalogs of other sizes would slow its lookups.
SizeResult measureInChild(std::size_t keys, const std::filesystem::path& scratch) {
    // The child writes to channel[1] and the parent reads from channel[0]. Each closes the end it
    // does not use; if the parent kept its write end open, its reads would never reach end of
    // file.
    int channel[2];
    if (::pipe(channel) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(channel[0]);
        int status = 0;
        try {
            std::FILE* out = ::fdopen(channel[1], "w");
            runSize(keys, scratch, out);
            std::fclose(out);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "lookup_bench: %s\n", error.what());
            status = 1;
        }
        // _exit runs no destructors and flushes no streams, so pending output is flushed by hand.
        // It also keeps the child from returning into main's loop and destroying its copies of the
        // parent's objects.
        std::cout.flush();
        std::fflush(nullptr);
        ::_exit(status);
    }
    ::close(channel[1]);
    SizeResult result{{keys, {}}, {}};
    std::FILE* in = ::fdopen(channel[0], "r");
    std::size_t reported = 0;
    const bool facts = std::fscanf(in, "%zu %lg %lg", &reported, &result.facts.walks.found,
                                   &result.facts.walks.missing) == 3;
    // Reading comes before waitpid: a child blocked on a full pipe would never exit while the
    // parent waited for it.
    result.medians.read(in);
    std::fclose(in);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Refuses a result when the facts line is incomplete, or when the child died from a signal or
    // reported an error, so partial numbers never reach the table.
    if (!facts || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the benchmarks of " + std::to_string(keys) + " keys failed");
    return result;
}

}  // namespace
}  // namespace hshtab::bench

int main(int argc, char** argv) {
    using namespace hshtab::bench;
    // Has to come before Initialize and the check for unrecognized arguments, which would
    // otherwise meet --sizes=.
    const auto sizes = takeSizes(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    try {
        hshtab::testing::TempDir scratch;
        // Done once before the first fork, so each child inherits the process's settings.
        useMessagesLocale(scratch.path());
        std::vector<SizeFacts> facts;
        Medians medians;
        for (std::size_t keys : sizes) {
            std::fprintf(stderr, "%zu keys\n", keys);
            const SizeResult result = measureInChild(keys, scratch.path());
            facts.push_back(result.facts);
            medians.add(result.medians);
        }
        printRatioTable(std::cout, medians, facts);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lookup_bench: %s\n", error.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
