// Whole-file reads over the two platforms' calls of file_read.h: the one place that decides
// what a file that changes while it is read gives.
#include "platform/file_read.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>

#include "platform/file_io.h"

namespace hshtab::platform {

namespace {

Status changed(const char* path, const char* how) {
    return Status::failure(std::string("cannot read ") + path + ": the file " + how +
                           " while it was read; read it again once it is written");
}

}  // namespace

// The size is measured once and exactly that many bytes are read: a source that another
// program is still writing would otherwise give a table whose last text is cut off, so a
// file that ends early or holds more afterwards is refused, never used in part.
FileContents::FileContents(const char* path) {
    const ReadOnlyFile file(path);
    if (!file.isOpen()) {
        status_ = file.status();
        return;
    }
    std::uint64_t measured = 0;
    if (auto measuring = measureFile(file, measured); !measuring.isOk()) {
        status_ = Status::failure(std::string("cannot read ") + path + ": " + measuring.message());
        return;
    }
    if (measured >= SIZE_MAX) {
        status_ = Status::failure(std::string("cannot read ") + path + ": not enough memory");
        return;
    }
    const auto size = std::size_t(measured);
    data_.reset(new (std::nothrow) char[std::max<std::size_t>(size, 1)]);
    if (!data_) {
        status_ = Status::failure(std::string("cannot read ") + path + ": not enough memory");
        return;
    }
    // One read in the common case; the loop only continues where the system returns less.
    for (std::size_t done = 0, got = 0; done < size; done += got) {
        if (auto reading = readSome(file, data_.get() + done, size - done, got); !reading.isOk()) {
            status_ = Status::failure(std::string("cannot read ") + path + ": " + reading.message());
            return;
        }
        if (got == 0) {
            status_ = changed(path, "shrank");
            return;
        }
    }
    char beyond = 0;
    std::size_t more = 0;
    if (auto probing = readSome(file, &beyond, 1, more); !probing.isOk() || more != 0) {
        status_ = probing.isOk() ? changed(path, "grew")
                                 : Status::failure(std::string("cannot read ") + path + ": " + probing.message());
        return;
    }
    size_ = size;
}

Status readStart(const ReadOnlyFile& file, std::size_t limit, std::string& out) {
    out.assign(limit, '\0');
    std::size_t done = 0;
    for (std::size_t got = 1; done < limit && got != 0; done += got)
        if (auto reading = readSome(file, out.data() + done, limit - done, got); !reading.isOk()) return reading;
    out.resize(done);
    return Status::ok();
}

}  // namespace hshtab::platform
