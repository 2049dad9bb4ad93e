// Findings: what every reader and check of the project tells about a file, in one shape,
// and the sinks that collect or print them in the FILE:LINE: severity: text form.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/finding_codes.h"

namespace hshtab::base {

// "note", "warning", "error".
const char* describe(Severity severity);

struct Finding {
    std::string file;      // as the user named it; empty for a failure of the command itself
    std::size_t line = 0;  // from 1; 0 where a line does not say where (tables, whole files)
    std::string place;     // what says where instead: "bucket 93, offset 12 (byte 1002)"
    Severity severity = Severity::error;
    FindingCode code = "command";  // its kind, a row of base/finding_codes.h
    std::string text;      // the message, without file, line or severity
};

// "FILE:LINE: severity: place: text", leaving out what the finding does not have; a
// finding without a file reads "hshtab: severity: text".
std::string format(const Finding& finding);

// The same line coloured as GCC colours it on a terminal: the place bold, "error:" bold red,
// "warning:" bold magenta, "note:" bold cyan.
std::string formatInColour(const Finding& finding);

// Receives findings in the order a reader or check makes them. report() may throw.
class FindingSink {
public:
    virtual void report(Finding finding) = 0;

protected:
    ~FindingSink() = default;
};

// Counts what passes through it by severity.
class FindingCounts {
public:
    void count(Severity severity) { ++counts_[std::size_t(severity)]; }
    std::size_t notes() const { return counts_[0]; }
    std::size_t warnings() const { return counts_[1]; }
    std::size_t errors() const { return counts_[2]; }
    std::size_t total() const { return counts_[0] + counts_[1] + counts_[2]; }

private:
    std::size_t counts_[3] = {};
};

// Keeps every finding, for callers that decide later what to print.
class FindingList final : public FindingSink {
public:
    void report(Finding finding) override;

    const std::vector<Finding>& findings() const { return findings_; }
    const FindingCounts& counts() const { return counts_; }

private:
    std::vector<Finding> findings_;
    FindingCounts counts_;
};

// Counts what passes through it and hands it on to `next`, or to nothing without one: how a
// caller learns what a reader or check found while the findings go their way.
class CountingSink final : public FindingSink {
public:
    explicit CountingSink(FindingSink* next = nullptr) : next_(next) {}
    explicit CountingSink(FindingSink& next) : next_(&next) {}

    void report(Finding finding) override;
    const FindingCounts& counts() const { return counts_; }

private:
    FindingSink* next_;
    FindingCounts counts_;
};

// Prints each finding as one line on a stream (stderr unless told otherwise), as it comes,
// in colour when told to.
class FindingPrinter final : public FindingSink {
public:
    explicit FindingPrinter(std::FILE* stream = stderr, bool colour = false) : stream_(stream), colour_(colour) {}

    void report(Finding finding) override;
    const FindingCounts& counts() const { return counts_; }

private:
    std::FILE* stream_;
    bool colour_;
    FindingCounts counts_;
};

// `text` in single quotes for messages, with bytes outside printable ASCII as \xNN and
// tab, CR and LF as \t, \r and \n; longer texts are cut after `limit` bytes with "...".
std::string quoted(std::string_view text, std::size_t limit = 60);

}  // namespace hshtab::base
