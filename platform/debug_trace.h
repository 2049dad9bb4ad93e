// The debug channel that a build traces its keys to: OutputDebugStringA on Windows, the
// file named by HSHTAB_DEBUG_LOG elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hshtab::platform {

class DebugTrace {
public:
    // Opens the channel as the environment names it now; a channel that cannot be opened,
    // or an unset HSHTAB_DEBUG_LOG, traces nothing.
    DebugTrace();
    ~DebugTrace();
    DebugTrace(const DebugTrace&) = delete;
    DebugTrace& operator=(const DebugTrace&) = delete;

    // Sends the key, then a line feed. Failures are ignored.
    void key(std::string_view key);

private:
    void flush();

    std::intptr_t sink_;  // where the platform sends the trace
    std::string pending_;
};

}  // namespace hshtab::platform
