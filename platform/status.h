// The one result that operating-system failures become at the platform edge.
#pragma once

#include <string>
#include <utility>

namespace hshtab::platform {

class Status {
public:
    static Status ok() { return Status(); }
    static Status failure(std::string message) { return Status(std::move(message)); }

    bool isOk() const { return message_.empty(); }
    const std::string& message() const { return message_; }

private:
    Status() = default;
    explicit Status(std::string message) : message_(std::move(message)) {
        if (message_.empty()) message_ = "failed";
    }

    std::string message_;
};

// "`what`: <the system's text for the calling thread's last error>" (errno or GetLastError);
// the text alone when `what` is empty.
Status lastSystemError(const std::string& what);

}  // namespace hshtab::platform
