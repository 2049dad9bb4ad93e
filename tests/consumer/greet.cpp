// The consumer's C++17 program: the same lookup as main.c through the C++ interface, which
// must build with C++17 from the installed headers alone. Exit status 1 when the table gave
// no text.
#include <hshtab.hpp>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const std::string program = argc > 0 ? argv[0] : "";
    const auto slash = program.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
    const char* key = argc > 1 ? argv[1] : "IDS_GREETING";

    const hshtab::Table texts(folder + "lang/strings.de.hsh");
    const std::string_view text = texts.text(key);
    std::printf("%.*s\n", int(text.size()), text.data());
    return text.data() == key ? 1 : 0;
}
