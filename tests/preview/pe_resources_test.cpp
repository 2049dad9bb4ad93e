// The resource directory walker of modules, on a small module built here byte by byte: its
// dialogs in each language, and every kind of damage, down to every byte flipped.
#include "preview/pe_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace hshtab::preview {
namespace {

using Image = std::vector<std::uint8_t>;

// Overwrites two bytes, low byte first, as PE files store their numbers. It does not grow the
// image, so the place must already exist.
void put16(Image& image, std::size_t at, std::uint16_t value) {
    image[at] = std::uint8_t(value);
    image[at + 1] = std::uint8_t(value >> 8);
}

void put32(Image& image, std::size_t at, std::uint32_t value) {
    put16(image, at, std::uint16_t(value));
    put16(image, at + 2, std::uint16_t(value >> 16));
}

// Offsets inside the resource directory count from the start of the section, but a resource's data
// is given by its address in memory. File offset 0x200 and address 0x1000 differ on purpose, so a
// reader that mixes them up finds the wrong bytes.
constexpr std::size_t kSection = 0x200;      // where the resource section lies in the file
constexpr std::uint32_t kAddress = 0x1000;   // and in memory
// The high bit of an entry's two fields: in the target it marks a subdirectory instead of a data
// entry, in the name a string instead of a number.
constexpr std::uint32_t kDirectory = 0x80000000;

// Fills only the two counts of the 16-byte header; the rest stays zero. The entries must follow at
// `at + 16`, eight bytes each, the named ones before the numbered.
void directory(Image& image, std::size_t at, std::uint16_t named, std::uint16_t numbered) {
    put16(image, kSection + at + 12, named);
    put16(image, kSection + at + 14, numbered);
}

void entry(Image& image, std::size_t at, std::uint32_t name, std::uint32_t target) {
    put32(image, kSection + at, name);
    put32(image, kSection + at + 4, target);
}

// A 64-bit module whose one section holds an icon and two dialogs, "ABOUT" in English and
// 101 in English and German, each resource's data four bytes of text.
Image sampleModule() {
    // The file ends with its section, at 0x304, so whatever reaches past the section also reaches
    // past the file.
    Image image(kSection + 0x104, 0);
    image[0] = 'M';
    image[1] = 'Z';
    put32(image, 0x3C, 0x40);
    put32(image, 0x40, 0x00004550);  // "PE\0\0"
    put16(image, 0x46, 1);            // one section
    // The file header starts at 0x44, after the signature, and the optional header at 0x58. Its
    // size here tells where the section table begins: 0x58 + 240 = 0x148.
    put16(image, 0x54, 240);          // the optional header of PE32+, 16 data directories
    put16(image, 0x58, 0x20B);
    put32(image, 0x58 + 108, 16);
    // The data directories start 112 bytes into a PE32+ optional header. Resources are the third
    // of them, at 8 bytes each, hence the 16.
    put32(image, 0x58 + 112 + 16, kAddress);  // the resource directory
    put32(image, 0x58 + 112 + 20, 0x104);
    const std::size_t section = 0x58 + 240;
    put32(image, section + 8, 0x104);
    put32(image, section + 12, kAddress);
    put32(image, section + 16, 0x104);
    put32(image, section + 20, kSection);

    // Three levels follow: type, name, language. The directories are packed without gaps: the
    // root's header and two entries take 0x20 bytes, so the icons' directory starts at 0x020.
    directory(image, 0x000, 0, 2);  // the types
    entry(image, 0x010, 3, kDirectory | 0x020);
    entry(image, 0x018, 5, kDirectory | 0x038);
    directory(image, 0x020, 0, 1);  // the icons
    entry(image, 0x030, 1, kDirectory | 0x058);
    directory(image, 0x038, 1, 1);  // the dialogs
    // The one entry named by a string: its name lies at 0x0E8, its languages at 0x070. The entry
    // for 101 has to come after it, as numbered entries follow named ones.
    entry(image, 0x048, kDirectory | 0x0E8, kDirectory | 0x070);
    entry(image, 0x050, 101, kDirectory | 0x088);
    directory(image, 0x058, 0, 1);
    // Without the high bit the target is a data entry, which ends the descent at the language
    // level.
    entry(image, 0x068, 0x0409, 0x0A8);
    directory(image, 0x070, 0, 1);
    entry(image, 0x080, 0x0409, 0x0B8);
    directory(image, 0x088, 0, 2);
    entry(image, 0x098, 0x0409, 0x0C8);
    entry(image, 0x0A0, 0x0407, 0x0D8);
    // Data entries are 16 bytes apart and their data 4. For i = 2, the English 101, the entry at
    // 0x0C8 gives address 0x10FC, which is 0x2FC in the file and holds "EN..".
    for (std::uint32_t i = 0; i < 4; ++i) {
        put32(image, kSection + 0x0A8 + 16 * i, kAddress + 0x0F4 + 4 * i);
        put32(image, kSection + 0x0AC + 16 * i, 4);
    }
    // A name is its length in characters, then UTF-16 units without a terminator; the 12 bytes end
    // at 0x0F4, where the data starts.
    put16(image, kSection + 0x0E8, 5);
    const std::string text = "ABOUT";
    for (std::size_t i = 0; i < text.size(); ++i) put16(image, kSection + 0x0EA + 2 * i, std::uint8_t(text[i]));
    std::copy_n("ICONABOUEN..DE..", 16, image.begin() + kSection + 0x0F4);
    return image;
}

std::string dataOf(const Resource& resource) { return std::string(resource.data.begin(), resource.data.end()); }

TEST(PeResources, EachLanguageOfEachDialogIsAResourceOfItsOwn) {
    const Image image = sampleModule();
    const auto found = readPeResources(image, kDialogResourceType);
    EXPECT_EQ(found.fault, PeFault::none) << describe(found.fault);
    ASSERT_EQ(found.resources.size(), 3u);
    EXPECT_EQ(found.resources[0].name, NameOrNumber(std::string("ABOUT")));
    EXPECT_EQ(found.resources[0].language, 0x0409);
    EXPECT_EQ(dataOf(found.resources[0]), "ABOU");
    EXPECT_EQ(found.resources[1].name, NameOrNumber(std::uint16_t(101)));
    EXPECT_EQ(found.resources[1].language, 0x0409);
    EXPECT_EQ(dataOf(found.resources[1]), "EN..");
    EXPECT_EQ(found.resources[2].language, 0x0407);
    EXPECT_EQ(dataOf(found.resources[2]), "DE..");
    // The same walk serves other types, and a type the module lacks gives an empty list.
    EXPECT_EQ(readPeResources(image, 3).resources.size(), 1u);
    EXPECT_TRUE(readPeResources(image, 14).resources.empty());
}

TEST(PeResources, DamageIsNamedWithItsPlace) {
    // An entry's fault is placed at the entry's first byte, even when its second field was
    // overwritten: the bad target at 0x01C is reported at 0x018, the bad length at 0x0CC at 0x0C8.
    const struct {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        PeFault fault;
        std::size_t position;
    } cases[] = {
        {"no PE signature", 0x40, 0x12345678, PeFault::notAModule, 0x40},
        {"directory in no section", 0x58 + 112 + 16, 0x9000, PeFault::directoryUnmapped, 0x58 + 112 + 16},
        {"root claims too many entries", kSection + 12, 0xFFFF0000, PeFault::directoryCutShort, kSection + 12},
        {"subdirectory past the section", kSection + 0x01C, kDirectory | 0x7FF0, PeFault::directoryCutShort,
         kSection + 0x018},
        {"a dialog's name where data belongs", kSection + 0x054, 0x088, PeFault::badEntry, kSection + 0x050},
        {"a language pointing to a directory", kSection + 0x09C, kDirectory | 0x088, PeFault::badEntry,
         kSection + 0x098},
        {"data outside the file", kSection + 0x0C8, 0x20000, PeFault::dataUnmapped, kSection + 0x0C8},
        {"data longer than the section", kSection + 0x0CC, 0x1000, PeFault::dataUnmapped, kSection + 0x0C8},
    };
    for (const auto& c : cases) {
        Image image = sampleModule();
        // One number is overwritten in a fresh copy, so no case sees the damage of another.
        put32(image, c.at, c.value);
        const auto found = readPeResources(image, kDialogResourceType);
        EXPECT_EQ(found.fault, c.fault) << c.what << ": " << describe(found.fault);
        EXPECT_EQ(found.position, c.position) << c.what;
    }
}

// Damage in the branch of another type is found all the same, and the dialogs, in a branch
// of their own, are still read.
TEST(PeResources, DamageOutsideTheDialogsIsFoundAndTheDialogsStillRead) {
    const struct {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        PeFault fault;
        std::size_t position;
    } cases[] = {
        {"a type named by a string past the section", kSection + 0x010, kDirectory | 0x7FF0, PeFault::directoryCutShort,
         kSection + 0x010},
        {"a type whose number has more than 16 bits", kSection + 0x010, 0x00010003, PeFault::badEntry, kSection + 0x010},
        {"a type pointing back to the root", kSection + 0x014, kDirectory | 0, PeFault::directoryLoop, kSection + 0x010},
        {"a type pointing to the dialogs' names", kSection + 0x014, kDirectory | 0x038, PeFault::directoryLoop,
         kSection + 0x018},
        {"an icon's language named by a string", kSection + 0x068, kDirectory | 0x0E8, PeFault::badEntry,
         kSection + 0x068},
    };
    for (const auto& c : cases) {
        Image image = sampleModule();
        put32(image, c.at, c.value);
        const auto found = readPeResources(image, kDialogResourceType);
        EXPECT_EQ(found.fault, c.fault) << c.what << ": " << describe(found.fault);
        EXPECT_EQ(found.position, c.position) << c.what;
        // In that one case the icons' type, walked first, already claims the directory at 0x038.
        // The dialogs' own entry then meets a directory seen before and is refused, so no dialog
        // is left; in the others all three are.
        EXPECT_EQ(found.resources.size(), c.fault == PeFault::directoryLoop && c.position == kSection + 0x018 ? 0u : 3u)
            << c.what;
        // A single change is reported once; the walk goes on without repeating it.
        EXPECT_EQ(found.damage.size(), 1u) << c.what;
    }
}

// Every truncation and every byte flipped: the walk ends, at a fault or with resources whose
// data lies inside the file, and never reads outside it.
TEST(PeResources, SurvivesEveryTruncationAndEveryFlippedByte) {
    const Image whole = sampleModule();
    auto check = [](const Image& image) {
        const auto found = readPeResources(image, kDialogResourceType);
        // A position equal to the size is allowed: it names the end of the file.
        for (const auto& d : found.damage) EXPECT_LE(d.position, image.size());
        for (const auto& r : found.resources) {
            // The data points into the image instead of being a copy, so the image must outlive
            // the result.
            EXPECT_GE(r.data.data(), image.data());
            EXPECT_LE(r.data.data() + r.data.size(), image.data() + image.size());
        }
    };
    // Each prefix, from the empty one on, gets a buffer of exactly its own length.
    for (std::size_t size = 0; size < whole.size(); ++size) check(Image(whole.begin(), whole.begin() + std::ptrdiff_t(size)));
    for (std::size_t at = 0; at < whole.size(); ++at) {
        Image image = whole;
        // Inverting all eight bits changes the byte whatever it held, flag bits included.
        image[at] ^= 0xFF;
        check(image);
    }
}

}  // namespace
}  // namespace hshtab::preview
