// Builders of the bytes of RES files and dialog templates, for the tests of their readers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hshtab::testing {

class ResourceBytes {
public:
    ResourceBytes& u16(std::uint16_t value) {
        bytes_.push_back(std::uint8_t(value));
        bytes_.push_back(std::uint8_t(value >> 8));
        return *this;
    }
    ResourceBytes& u32(std::uint32_t value) { return u16(std::uint16_t(value)).u16(std::uint16_t(value >> 16)); }
    // ASCII as UTF-16LE, with its NUL.
    ResourceBytes& string16(const std::string& text) {
        for (const char c : text) u16(std::uint8_t(c));
        return u16(0);
    }
    ResourceBytes& ordinal(std::uint16_t value) { return u16(0xFFFF).u16(value); }
    ResourceBytes& align4() {
        while (bytes_.size() % 4) bytes_.push_back(0);
        return *this;
    }
    ResourceBytes& append(const std::vector<std::uint8_t>& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

// One RES record: the type a number, the name a number or (when `name` is not empty) a string.
inline std::vector<std::uint8_t> resRecord(std::uint16_t type, std::uint16_t number, const std::string& name,
                                           const std::vector<std::uint8_t>& data) {
    ResourceBytes names;
    names.ordinal(type);
    if (name.empty()) names.ordinal(number);
    else names.string16(name);
    names.align4();
    ResourceBytes record;
    record.u32(std::uint32_t(data.size())).u32(std::uint32_t(8 + names.size() + 16)).append(names.bytes());
    record.u32(0).u16(0x1030).u16(0x0409).u32(0).u32(0).append(data).align4();
    return record.bytes();
}

// The empty record every RES file opens with.
inline std::vector<std::uint8_t> resOpening() { return resRecord(0, 0, "", {}); }

}  // namespace hshtab::testing
