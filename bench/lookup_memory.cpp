// Checks that lookups allocate nothing and add no anonymous memory: counts allocations and
// reads the process's anonymous resident memory around many lookups, for every system.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/catalog.h"
#include "bench/counting_malloc.h"
#include "bench/systems.h"
#include "support/test_files.h"

namespace hshtab::bench {
namespace {

// A field of /proc/self/status in KiB, read without allocating.
long statusKiB(const char* field) {
    // A buffer on the stack and bare system calls keep the measurement from adding to the numbers
    // it reads; a stdio stream would allocate. One byte is held back for the NUL that strstr
    // needs.
    char text[8192];
    const int fd = ::open("/proc/self/status", O_RDONLY);
    const ssize_t n = fd < 0 ? -1 : ::read(fd, text, sizeof text - 1);
    if (fd >= 0) ::close(fd);
    if (n <= 0) return -1;
    text[n] = '\0';
    const char* line = std::strstr(text, field);
    // The field name includes its colon, and the extra 1 steps over the tab behind it. strtol
    // skips the padding and stops at the unit, so "RssAnon:", a tab and "1234 kB" give 1234. A
    // field that is not there gives -1.
    return line ? std::strtol(line + std::strlen(field) + 1, nullptr, 10) : -1;
}

struct Usage {
    std::size_t allocations;
    long anonKiB;
    long fileKiB;
    // Braces evaluate from left to right, so the allocation count is taken before the two reads of
    // the status file.
    static Usage now() { return {allocationCount(), statusKiB("RssAnon:"), statusKiB("RssFile:")}; }
};

// A write to a volatile must take place, so the lookups that feed it cannot be optimized away.
volatile std::uintptr_t sink;

template <class System>
void lookUpAll(const System& system, const KeyList& keys) {
    std::uintptr_t mix = 0;
    // Combines every returned pointer, so the stored value depends on each lookup of the pass.
    for (std::size_t i = 0; i < keys.size(); ++i) mix ^= std::uintptr_t(system.find(keys[i]));
    sink = mix;
}

// One line: what the first pass over `keys` added, then what ten more passes added.
template <class System>
bool measure(const char* name, const char* kind, const System& system, const KeyList& keys) {
    constexpr int kLaterPasses = 10;
    ::malloc_trim(0);  // free heap memory would hide new allocations from the resident size
    // Three snapshots enclose the first pass and the later ones separately, so a cost paid once,
    // such as filling a cache, shows apart from a cost per lookup.
    const Usage before = Usage::now();
    lookUpAll(system, keys);
    const Usage first = Usage::now();
    for (int pass = 0; pass < kLaterPasses; ++pass) lookUpAll(system, keys);
    const Usage later = Usage::now();
    // Printed after the last snapshot, so nothing that printf allocates enters the numbers. The
    // rate divides by all later lookups: 2000 keys in ten passes are 20,000 lookups, so 40,000
    // allocations would show as 2.0.
    std::printf("%8zu %8s %8s %12zu %14.4f %10ld %10ld %10ld\n", keys.size(), name, kind,
                first.allocations - before.allocations,
                double(later.allocations - first.allocations) / double(kLaterPasses * keys.size()),
                first.anonKiB - before.anonKiB, later.anonKiB - first.anonKiB,
                later.fileKiB - before.fileKiB);
    // Anonymous memory may shrink but not grow over the whole run. Growth of file pages is printed
    // but not judged, because touching a mapped table brings its pages into the resident size.
    return first.allocations == before.allocations && later.allocations == first.allocations &&
           later.anonKiB <= before.anonKiB;
}

template <class System>
bool measureBoth(const char* name, const System& system, const KeyList& found,
                 const KeyList& missing) {
    const bool clean = measure(name, "stored", system, found);
    // The call stands left of &&, so missing keys are measured and printed even when the stored
    // ones failed.
    return measure(name, "missing", system, missing) && clean;
}

bool measureSize(std::size_t keys, const std::filesystem::path& scratch) {
    const Catalog catalog = makeCatalog(keys);
    const CatalogFiles files = writeCatalogFiles(catalog, scratch / std::to_string(keys));
    const KeyList found(keysOf(catalog), 1);
    const KeyList missing(catalog.missing, 2);
    // All four systems are opened before the first measurement, which keeps their setup outside
    // the snapshots.
    const HshtabLookup hshtab(files.table);
    const GettextLookup gettext(files.po, scratch / "messages", "hshbench" + std::to_string(keys));
    const CdbLookup cdb(files.cdb);
    const MapLookup map(catalog);
    // Only hshtab's result decides the verdict; the other systems are printed for comparison and
    // their results dropped.
    const bool clean = measureBoth("hshtab", hshtab, found, missing);
    measureBoth("gettext", gettext, found, missing);
    measureBoth("tinycdb", cdb, found, missing);
    measureBoth("map", map, found, missing);
    return clean;
}

}  // namespace
}  // namespace hshtab::bench

int main() {
    using namespace hshtab::bench;
    try {
        hshtab::testing::TempDir scratch;
        useMessagesLocale(scratch.path());
        std::printf("\nMemory of lookups: every key once (allocations and anonymous KiB added by "
                    "this first pass), then ten more passes (allocations per lookup, anonymous KiB "
                    "added), and the resident KiB of mapped files added in all\n");
        std::printf("%8s %8s %8s %12s %14s %10s %10s %10s\n", "keys", "system", "kind", "allocs first",
                    "allocs/lookup", "anon KiB", "anon later", "file KiB");
        bool clean = true;
        // Calling measureSize first keeps a miss at 2000 keys from skipping the larger catalog.
        for (std::size_t keys : {2000, 100000}) clean = measureSize(keys, scratch.path()) && clean;
        std::printf("  goal: hshtab lookups allocate nothing and add no anonymous memory: %s\n",
                    clean ? "met" : "MISSED");
        // A missed goal gives exit status 1, so a script can use the program as a check.
        return clean ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lookup_memory: %s\n", error.what());
        return 1;
    }
}
