// The interface as a C program uses it (c_host.c is compiled as C).
#include <gtest/gtest.h>

#include "support/table_writer.h"

extern "C" int cHostLooksUp(const char* table, const char* key, const char* expected);

namespace {

TEST(CHost, OpensLooksUpAndFrees) {
    hshtab::testing::TempDir dir;
    const auto path = dir.file("strings.hsh");
    hshtab::testing::TableWriter().add("IDS_OK", "OK from C").writeTo(path);
    EXPECT_EQ(cHostLooksUp(path.c_str(), "IDS_OK", "OK from C"), 1);
    EXPECT_EQ(cHostLooksUp(path.c_str(), "IDS_MISSING", ""), 0);
}

}  // namespace
