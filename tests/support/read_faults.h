// Injected read faults: while a ReadFaults lives, the calls that read, measure and map files
// (platform/posix/file_calls.h, platform/win32/file_calls.h) misbehave in one way, as a busy
// system or a file another program changes does. Only one may live at a time, and nothing
// else may read files meanwhile.
#pragma once

namespace hshtab::testing {

enum class ReadFault {
    interrupted,   // every other read is interrupted before it reads anything (EINTR; POSIX only)
    shortReads,    // each read gives at most 7 bytes
    shrinks,       // the file loses half of its bytes after it was measured (on Windows it is
                   // measured 100 bytes longer than it is); the change stays
    grows,         // the file gets a line more after it was measured (on Windows: measured
                   // 10 bytes shorter); the change stays
    readFails,     // each read fails with an I/O error
    measureFails,  // measuring an open file fails with an I/O error
    mappingFails,  // mapping a file fails for want of memory
};
inline constexpr ReadFault kReadFaults[] = {ReadFault::interrupted, ReadFault::shortReads,  ReadFault::shrinks,
                                            ReadFault::grows,       ReadFault::readFails,   ReadFault::measureFails,
                                            ReadFault::mappingFails};

const char* describe(ReadFault fault);
// Whether the platform has such a fault at all.
bool happensHere(ReadFault fault);

class ReadFaults {
public:
    explicit ReadFaults(ReadFault fault);
    ~ReadFaults();
    ReadFaults(const ReadFaults&) = delete;
    ReadFaults& operator=(const ReadFaults&) = delete;
};

}  // namespace hshtab::testing
