// The portable half of injected write faults; see write_faults.h.
#include "support/write_faults.h"

#include <stdexcept>
#include <utility>

namespace hshtab::testing {

namespace {
// Counts the file calls by step and decides which one fails. The constructor installs the
// platform's replaced calls and the destructor restores the system's; in between, the replacements
// ask failsNow about each call. This flag holds the rule of one WriteFaults at a time.
bool installed = false;
}  // namespace

WriteFaults::WriteFaults(std::size_t largestWrite) : largestWrite_(largestWrite) {
    // Tests and sets the flag in one step. If it was already set, the throw leaves the earlier
    // object's calls installed, as no destructor runs for this one.
    if (std::exchange(installed, true)) throw std::logic_error("one WriteFaults at a time");
    installFaultyCalls(this);
}

WriteFaults::WriteFaults(WriteFault fault, std::size_t largestWrite) : WriteFaults(largestWrite) {
    injecting_ = true;
    fault_ = fault;
}

WriteFaults::~WriteFaults() {
    restoreSystemCalls();
    installed = false;
}

bool WriteFaults::failsNow(WriteStep step) {
    const int call = ++calls_[int(step)];
    // The count was raised before this test, so calls number from 1. With a fault at write call 3,
    // writes 1 and 2 pass, the third fails, and fired_ lets the later ones through while counting
    // goes on.
    if (!injecting_ || fired_ || step != fault_.step || call != fault_.call) return false;
    fired_ = true;
    setSystemError(fault_.error);
    return true;
}

const char* describe(WriteStep step) {
    switch (step) {
    case WriteStep::create: return "create";
    case WriteStep::write: return "write";
    case WriteStep::flush: return "flush";
    case WriteStep::close: return "close";
    case WriteStep::rename: return "rename";
    }
    return "?";
}

const char* describe(WriteError error) {
    switch (error) {
    case WriteError::noSpace: return "no space";
    case WriteError::ioError: return "I/O error";
    case WriteError::accessDenied: return "access denied";
    }
    return "?";
}

std::string describe(const WriteFault& fault) {
    return std::string(describe(fault.error)) + " at " + describe(fault.step) + " call " + std::to_string(fault.call);
}

}  // namespace hshtab::testing
