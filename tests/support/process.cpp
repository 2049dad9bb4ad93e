// Running programs from tests: posix_spawn, or CreateProcessA under Windows (and Wine).
#include "support/process.h"

#include <filesystem>
#include <stdexcept>

#include "support/test_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

// Starts a program with its stdout and stderr sent to two scratch files, waits for it to end and
// then reads the files back. runProcess owns the folder and gathers the result, while
// spawnAndWait, written once for each platform, does the start and the wait and turns the child's
// end into an int. The files are read after the wait because they may be incomplete before it. The
// last function is separate and finds files that sit next to the running executable.
extern char** environ;
#endif

namespace hshtab::testing {
namespace {

std::string readText(const std::string& path) {
    const auto bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// A CR goes only when an LF follows it: "a\r\nb" becomes "a\nb", while a lone CR or one at the
// very end stays. Of "\r\r\n" the first CR is kept.
std::string withoutCarriageReturns(std::string text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

#ifdef _WIN32
// One argument as the C runtime splits command lines: quoted, with backslashes doubled
// only where they stand before a quote.
std::string quoteArgument(const std::string& argument) {
    // Without a blank or quote, backslashes are literal and the argument can go as it is. An empty
    // argument has to be quoted, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n + 1, the last of them escaping the quote: one
        // backslash and a quote come out as three backslashes and a quote. Before other characters
        // the run keeps its length.
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    // Backslashes at the end stand before the closing quote, so they are doubled; otherwise an odd
    // run would turn that quote into a literal one.
    out.append(2 * backslashes, '\\');
    return out + "\"";
}

// The TRUE in the security attributes makes the handle inheritable, which the child needs to use
// it as a standard stream. The caller closes the handle.
HANDLE inheritableFile(const std::string& path) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + path);
    return file;
}

int spawnAndWait(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& outPath, const std::string& errPath) {
    std::string commandLine = quoteArgument(program);
    for (const auto& argument : arguments) {
        commandLine += ' ';
        commandLine += quoteArgument(argument);
    }
    HANDLE out = inheritableFile(outPath);
    HANDLE err = inheritableFile(errPath);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // Wine now and then refuses a process start in a long series of them; the command is
    // what these tests are about, so a refused start is tried again before it counts.
    BOOL started = FALSE;
    DWORD error = 0;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        if (attempt > 0) Sleep(200);
        // The command line repeats the program as argument 0. The TRUE here lets the child inherit
        // handles, without which the output files would not reach it.
        started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                 nullptr, nullptr, &startup, &process);
        // Read straight after the failed call, since the later Sleep and CloseHandle calls may
        // change the last error.
        if (!started) error = GetLastError();
    }
    // The child writes through its own inherited handles, so the parent's copies can go before the
    // wait, whether or not the start succeeded.
    CloseHandle(out);
    CloseHandle(err);
    if (!started)
        throw std::runtime_error("cannot start " + program + ": error " + std::to_string(error));
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Exit codes above the range of int come out negative, such as 0xC0000005 after an access
    // violation.
    return int(status);
}
#else
int spawnAndWait(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& outPath, const std::string& errPath) {
    // argv borrows the characters of `program` and `arguments`, which outlive the call. The casts
    // are there because posix_spawn takes char* const[]; the null pointer added below ends the
    // list.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These opens take place in the child, so the test's own descriptors 1 and 2 stay as they are.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    // posix_spawn returns an error number, 0 for success, and takes the program as a path without
    // searching PATH.
    const int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error("cannot start " + program);
    int status = 0;
    // A signal handled by the test process can interrupt the wait; the child is then still to be
    // collected, so the call is repeated.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

}  // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments) {
    // Lives until the function returns, so both files are read before the folder is removed.
    const TempDir scratch;
    const auto outPath = scratch.file("stdout");
    const auto errPath = scratch.file("stderr");
    ProcessResult result;
    result.status = spawnAndWait(program, arguments, outPath, errPath);
    result.out = readText(outPath);
    result.err = withoutCarriageReturns(readText(errPath));
    return result;
}

// Starts from the path of the running executable and not from the current directory, so tests can
// be started from any folder.
std::string besideThisExecutable(const std::string& name) {
#ifdef _WIN32
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::filesystem::path self(std::string(path, length));
#else
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
#endif
    return (self.parent_path() / name).string();
}

}  // namespace hshtab::testing
