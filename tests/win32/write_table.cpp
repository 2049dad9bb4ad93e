// Writes a string table with the tests' own TableWriter from a text source of one "$$KEY=value"
// entry a line, for tests that run whole programs against a table:
//     write_test_table SOURCE TABLE
#include <cstdio>
#include <fstream>
#include <string>

#include "support/table_writer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_test_table SOURCE TABLE\n");
        return 2;
    }
    std::ifstream source(argv[1], std::ios::binary);
    if (!source) {
        std::fprintf(stderr, "write_test_table: cannot read %s\n", argv[1]);
        return 1;
    }
    hshtab::testing::TableWriter table;
    std::string line;
    while (std::getline(source, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto equals = line.find('=');
        if (line.rfind("$$", 0) != 0 || equals == std::string::npos) continue;
        table.add(line.substr(2, equals - 2), line.substr(equals + 1));
    }
    try {
        table.writeTo(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "write_test_table: %s\n", e.what());
        return 1;
    }
    return 0;
}
