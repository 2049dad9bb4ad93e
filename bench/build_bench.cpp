// Build benchmarks: createHash side by side with msgfmt, tinycdb's cdb_make and the I/O
// floor on generated catalogs, and createHash's peak memory, ending in a ratio table. A plain
// program: each round runs the systems in turn, each after a sync, so that every one meets
// the same disk and the same load.
#include <cdb.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/catalog.h"
#include "builder/bucket_buffer.h"
#include "format/table_format.h"
#include "hshtab.h"
#include "platform/reserved_memory.h"
#include "support/table_writer.h"
#include "support/test_files.h"

extern char** environ;

namespace hshtab::bench {
namespace {

namespace fs = std::filesystem;

std::string readWhole(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) throw std::runtime_error("cannot read " + path.string());
    std::string bytes(std::size_t(info.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got <= 0) throw std::runtime_error("cannot read " + path.string());
        done += std::size_t(got);
    }
    ::close(fd);
    return bytes;
}

void writeWhole(const fs::path& path, std::string_view bytes, bool durable) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot write " + path.string());
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put <= 0) throw std::runtime_error("cannot write " + path.string());
        done += std::size_t(put);
    }
    if (durable && ::fsync(fd) != 0) throw std::runtime_error("cannot flush " + path.string());
    ::close(fd);
}

// A rename survives a crash only once its directory is flushed.
void flushDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) throw std::runtime_error("cannot flush " + directory.string());
    ::close(fd);
}

// The floor of any build: the source read with one read and as many bytes as the table
// written; the durable floor also flushes them, renames the file into place and flushes
// the directory, as createHash does so that a failed build never leaves a damaged table
// and a finished one survives a crash.
void ioFloor(const fs::path& source, const fs::path& out, std::size_t tableSize, bool durable) {
    std::string bytes = readWhole(source);
    bytes.resize(tableSize, 'x');
    const fs::path temporary = out.string() + ".tmp";
    writeWhole(durable ? temporary : out, bytes, durable);
    if (!durable) return;
    fs::rename(temporary, out);
    flushDirectory(out.parent_path());
}

// tinycdb's cdb_make over the same source: read, cut at "$$" and "=", values without the
// line break before the next "$$", each stored with its NUL as the lookup benchmark does.
void cdbFromSource(const fs::path& source, const fs::path& out) {
    const std::string text = readWhole(source);
    const std::string_view all(text);
    const int fd = ::open(out.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    cdb_make maker{};
    if (fd < 0 || cdb_make_start(&maker, fd) != 0) throw std::runtime_error("cdb_make_start failed");
    std::string value;
    for (std::size_t at = all.find("$$"); at != std::string_view::npos;) {
        const std::size_t equals = all.find('=', at + 2);
        const std::size_t next = all.find("$$", equals + 1);
        std::size_t end = next == std::string_view::npos ? all.size() : next;
        while (end > equals + 1 && (all[end - 1] == '\n' || all[end - 1] == '\r')) --end;
        value.assign(all.substr(equals + 1, end - equals - 1));
        if (cdb_make_add(&maker, all.data() + at + 2, unsigned(equals - at - 2), value.c_str(),
                         unsigned(value.size() + 1)) != 0)
            throw std::runtime_error("cdb_make_add failed");
        at = next;
    }
    if (cdb_make_finish(&maker) != 0) throw std::runtime_error("cdb_make_finish failed");
    ::close(fd);
}

// Runs a program and waits for it; returns its resource usage.
rusage runProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + arguments[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " failed");
    return usage;
}

// One catalog in the form each system builds from.
struct Subject {
    Subject(std::size_t count, const fs::path& folder)
        : entries(count), catalog(makeCatalog(count)), files(writeCatalogFiles(catalog, folder)),
          tableSize(fs::file_size(files.table)), sourceSize(fs::file_size(files.source)),
          outputs(folder / "out") {
        fs::create_directories(outputs);
    }

    std::size_t entries;
    Catalog catalog;
    CatalogFiles files;
    std::size_t tableSize;
    std::size_t sourceSize;
    fs::path outputs;
};

struct System {
    const char* name;
    std::function<void(const Subject&)> build;
};

std::vector<System> systems() {
    return {
        {"createHash", [](const Subject& s) {
             if (createHash(s.files.source.c_str(), (s.outputs / "strings.hsh").c_str()) != 1)
                 throw std::runtime_error("createHash failed");
         }},
        {"msgfmt", [](const Subject& s) {
             runProgram({"msgfmt", "-o", (s.outputs / "strings.mo").string(), s.files.po.string()});
         }},
        {"cdb_make", [](const Subject& s) { cdbFromSource(s.files.source, s.outputs / "strings.cdb"); }},
        {"floor", [](const Subject& s) { ioFloor(s.files.source, s.outputs / "floor", s.tableSize, false); }},
        {"durable", [](const Subject& s) { ioFloor(s.files.source, s.outputs / "durable", s.tableSize, true); }},
    };
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Milliseconds per build of each system, the median of `rounds` rounds; in each round the
// systems run in turn, starting with a different one each time.
std::map<std::string, double> timeBuilds(const Subject& subject, int rounds) {
    const auto all = systems();
    std::map<std::string, std::vector<double>> times;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            const System& system = all[(i + std::size_t(round)) % all.size()];
            ::sync();  // no system pays for another's writes
            const auto start = std::chrono::steady_clock::now();
            system.build(subject);
            const auto end = std::chrono::steady_clock::now();
            times[system.name].push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
    }
    std::map<std::string, double> medians;
    for (const auto& [name, values] : times) medians[name] = median(values);
    return medians;
}

// The builder's checks: the table createHash wrote is the one the tests' writer writes.
void checkTable(const Subject& subject) {
    if (testing::readFile((subject.outputs / "strings.hsh").string()) !=
        testing::readFile(subject.files.table.string()))
        throw std::runtime_error("createHash wrote other bytes than the reference table");
}

struct MemoryFacts {
    std::size_t committed;  // bytes the bucket buffers commit for this catalog
    std::size_t touched;    // bytes of the pages the records are written to
    long peakKiB;           // createHash's peak resident memory, over an idle run
};

// Replays the catalog's records into bucket buffers, which commit as a build's do.
std::pair<std::size_t, std::size_t> bucketMemory(const Catalog& catalog) {
    std::array<std::vector<std::uint32_t>, format::kBucketCount> sizes;
    for (const auto& [key, value] : catalog.entries)
        sizes[std::size_t(testing::referenceKeyHash(key))].push_back(
            std::uint32_t(format::recordSize(key.size(), value.size())));
    const std::size_t page = platform::pageSize();
    std::size_t committed = 0, touched = 0;
    for (const auto& bucket : sizes) {
        if (bucket.empty()) continue;
        builder::BucketBuffer buffer;
        for (std::uint32_t size : bucket) buffer.appendInPlace(size, [](std::uint8_t*) {});
        committed += buffer.committed();
        touched += (buffer.size() + page - 1) / page * page;
    }
    return {committed, touched};
}

// A field of /proc/self/status, in KiB. The file reports no size, so it is read to its end.
long statusKiB(const char* field) {
    std::string status;
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    char chunk[4096];
    for (ssize_t got; fd >= 0 && (got = ::read(fd, chunk, sizeof chunk)) > 0;) status.append(chunk, std::size_t(got));
    if (fd >= 0) ::close(fd);
    const auto at = status.find(field);
    return at == std::string::npos ? -1 : std::strtol(status.c_str() + at + std::strlen(field), nullptr, 10);
}

// In a process of its own (a new program image starts with its own peak): builds, and
// writes how much the peak resident size grew to `report`.
int buildChild(const char* source, const char* table, const char* report) {
    const long before = statusKiB("VmHWM:");
    if (createHash(source, table) != 1) return 1;
    const long after = statusKiB("VmHWM:");
    writeWhole(report, std::to_string(after - before), false);
    return 0;
}

MemoryFacts measureMemory(const Subject& subject) {
    const auto [committed, touched] = bucketMemory(subject.catalog);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string table = (subject.outputs / "peak.hsh").string();
    const std::string report = (subject.outputs / "peak.txt").string();
    long peak = 0;
    for (int run = 0; run < 3; ++run) {  // the lowest of three, against stray pages
        runProgram({self, "--build-child", subject.files.source.string(), table, report});
        const long now = std::stol(readWhole(report));
        peak = run == 0 ? now : std::min(peak, now);
    }
    return {committed, touched, peak};
}

std::string fixed(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

void printGoal(const std::string& what, double value, double limit, bool atMost) {
    const bool met = atMost ? value <= limit : value >= limit;
    std::printf("  %s: %s (goal %s %s) %s\n", what.c_str(), fixed(value, 2).c_str(),
                atMost ? "<=" : ">=", fixed(limit, 2).c_str(), met ? "met" : "MISSED");
}

struct SizeResult {
    std::size_t entries;
    std::size_t sourceSize;
    std::size_t tableSize;
    std::map<std::string, double> times;
    MemoryFacts memory;
};

void printReport(const std::vector<SizeResult>& results, int rounds100k) {
    std::printf("\nBuilds: ms per build, median of the rounds (systems in turn, a sync before "
                "each); msgfmt runs as a process, the others in this one; floor = read the source "
                "+ write the table's size; durable = floor + fsync + rename + directory fsync, as createHash does\n");
    std::printf("%8s %9s %11s %9s %9s %8s %8s | %7s %8s %10s %7s %9s\n", "entries", "src KiB",
                "createHash", "msgfmt", "cdb_make", "floor", "durable", "/floor", "/durable",
                "msgfmt/ch", "/cdb", "ch MB/s");
    for (const auto& r : results) {
        auto t = [&](const char* name) { return r.times.at(name); };
        std::printf("%8zu %9.0f %11.3f %9.3f %9.3f %8.3f %8.3f | %7.2f %8.2f %10.1f %7.2f %9.0f\n",
                    r.entries, double(r.sourceSize) / 1024, t("createHash"), t("msgfmt"),
                    t("cdb_make"), t("floor"), t("durable"), t("createHash") / t("floor"),
                    t("createHash") / t("durable"), t("msgfmt") / t("createHash"),
                    t("createHash") / t("cdb_make"), double(r.sourceSize) / 1e3 / t("createHash"));
    }
    std::printf("\nPeak memory of createHash (KiB; how much a fresh process's peak resident size "
                "grows in one build; bucket commit = what the bucket buffers commit, bucket pages = "
                "the pages their records fill)\n");
    std::printf("%8s %9s %14s %12s %10s %22s\n", "entries", "source", "bucket commit",
                "bucket pages", "peak", "source + commit - peak");
    for (const auto& r : results) {
        const double source = double(r.sourceSize) / 1024;
        const double committed = double(r.memory.committed) / 1024;
        std::printf("%8zu %9.0f %14.0f %12.0f %10ld %22.0f\n", r.entries, source, committed,
                    double(r.memory.touched) / 1024, r.memory.peakKiB,
                    source + committed - double(r.memory.peakKiB));
    }
    std::printf("\nGoals (ratios of medians from this run)\n");
    for (const auto& r : results) {
        auto t = [&](const char* name) { return r.times.at(name); };
        if (r.entries == 100000) {
            printGoal("100,000 entries, createHash / I/O floor", t("createHash") / t("floor"), 2, true);
            std::printf("  (100,000 entries, createHash / durable floor: %s, no goal; %d rounds)\n",
                        fixed(t("createHash") / t("durable"), 2).c_str(), rounds100k);
            printGoal("100,000 entries, msgfmt / createHash", t("msgfmt") / t("createHash"), 15, false);
        }
        if (r.entries == 200)
            printGoal("200 entries, createHash / cdb_make", t("createHash") / t("cdb_make"), 3, true);
    }
    for (const auto& r : results) {
        const double limit = double(r.sourceSize + r.memory.committed) / 1024;
        printGoal(std::to_string(r.entries) + " entries, peak KiB / (source + committed bucket KiB)",
                  double(r.memory.peakKiB) / limit, 1, true);
    }
}

int rounds(std::size_t entries) { return entries >= 100000 ? 7 : entries >= 2000 ? 21 : 41; }

int benchmark(const std::vector<std::size_t>& sizes) {
    testing::TempDir scratch;
    std::vector<SizeResult> results;
    for (std::size_t entries : sizes) {
        std::fprintf(stderr, "building %zu entries\n", entries);
        const Subject subject(entries, scratch.path() / std::to_string(entries));
        systems()[0].build(subject);
        checkTable(subject);
        SizeResult result{entries, subject.sourceSize, subject.tableSize,
                          timeBuilds(subject, rounds(entries)), measureMemory(subject)};
        results.push_back(std::move(result));
    }
    printReport(results, rounds(100000));
    return 0;
}

std::vector<std::size_t> parseSizes(const char* list) {
    std::vector<std::size_t> sizes;
    for (const char* p = list; *p;) {
        char* end = nullptr;
        sizes.push_back(std::strtoul(p, &end, 10));
        if (end == p) throw std::runtime_error("bad --sizes list");
        p = *end == ',' ? end + 1 : end;
    }
    return sizes;
}

}  // namespace
}  // namespace hshtab::bench

int main(int argc, char** argv) {
    using namespace hshtab::bench;
    try {
        if (argc == 5 && std::strcmp(argv[1], "--build-child") == 0)
            return buildChild(argv[2], argv[3], argv[4]);
        std::vector<std::size_t> sizes{200, 2000, 100000};
        if (argc == 2 && std::strncmp(argv[1], "--sizes=", 8) == 0) sizes = parseSizes(argv[1] + 8);
        else if (argc != 1) {
            std::fprintf(stderr, "usage: build_bench [--sizes=200,2000,100000]\n");
            return 2;
        }
        return benchmark(sizes);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "build_bench: %s\n", error.what());
        return 1;
    }
}
