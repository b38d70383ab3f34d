// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "process.h"

#include "whole_file.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

// Runs a child program for a test with its output caught in temporary files, and builds locales to
// order. RunProcess prepares all that needs memory, namely file names, strings and pointer arrays,
// before it forks, so the child has only to redirect its streams and call execve. The parent
// waits, reads both files and deletes them. The environment handed down drops the test's own
// locale settings first and then adds the caller's. MakeLocale keeps its folders in a static
// object, which deletes them when the test program ends.
extern char** environ;

namespace tallowick::test {
namespace {

// The entries with an equals sign match one variable each; "LC_" is a bare prefix, so it catches
// LC_ALL, LC_NUMERIC and the others alike.
bool IsLocaleVariable(const std::string& entry) {
    return entry.starts_with("LC_") || entry.starts_with("LANG=") ||
           entry.starts_with("LANGUAGE=") || entry.starts_with("LOCPATH=");
}

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!IsLocaleVariable(*entry)) {
            entries.emplace_back(*entry);
        }
    }
    // Added after the filter, so a locale variable the caller asks for does reach the child.
    entries.insert(entries.end(), extra.begin(), extra.end());
    return entries;
}

// The pointers lead into the strings' own buffers: `strings` must outlive the result and stay
// unchanged until execve has run. The closing null is how execve finds the end of the array.
std::vector<char*> NullTerminated(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::string TemporaryPath(const char* pattern) {
    std::string path = std::string(P_tmpdir) + "/" + pattern;
    // mkstemp writes the chosen name over the X's in `path` and creates the file, so the name is
    // taken from here on. The descriptor is not needed, as the child opens the file by its path.
    const int descriptor = mkstemp(path.data());
    if (descriptor < 0) {
        throw std::runtime_error("cannot create a temporary file");
    }
    close(descriptor);
    return path;
}

} // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
    // Files rather than pipes: nothing to drain while the child runs.
    const std::string outputPath = TemporaryPath("tallowick-out-XXXXXX");
    const std::string errorPath = TemporaryPath("tallowick-err-XXXXXX");
    std::vector<std::string> argumentStrings{program};
    argumentStrings.insert(argumentStrings.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environmentStrings = ChildEnvironment(environment);
    std::vector<char*> argv = NullTerminated(argumentStrings);
    std::vector<char*> envp = NullTerminated(environmentStrings);

    const pid_t child = fork();
    // The child leaves by _exit, not exit: exit would run the static destructors here too, and
    // MadeLocales would delete folders the parent still uses.
    if (child == 0) {
        const int output = open(outputPath.c_str(), O_WRONLY | O_TRUNC);
        const int error = open(errorPath.c_str(), O_WRONLY | O_TRUNC);
        // A child that reads its input meets the end of file at once instead of waiting for a
        // terminal.
        const int input = open("/dev/null", O_RDONLY);
        if (output < 0 || error < 0 || input < 0 || dup2(output, STDOUT_FILENO) < 0 ||
            dup2(error, STDERR_FILENO) < 0 || dup2(input, STDIN_FILENO) < 0) {
            _exit(127);
        }
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only when execve fails, so a program that cannot be started shows as exit code
        // 127, not -1.
        _exit(127);
    }
    ProcessResult result;
    int status = 0;
    // After a failed fork, or a child ended by a signal, exitCode keeps its -1.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    result.standardOutput = WholeFile(outputPath);
    result.standardError = WholeFile(errorPath);
    std::remove(outputPath.c_str());
    std::remove(errorPath.c_str());
    return result;
}

namespace {

// The locales built for this test program, removed when it ends.
class MadeLocales {
public:
    MadeLocales() = default;
    MadeLocales(const MadeLocales&) = delete;
    MadeLocales& operator=(const MadeLocales&) = delete;
    ~MadeLocales() {
        for (const auto& [name, folder] : folders) {
            // With an error code given, a folder that cannot be removed is passed over rather than
            // throwing out of a destructor.
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }

    // From a locale's name to the folder built for it.
    std::map<std::string, std::string> folders;
};

} // namespace

std::string MakeLocale(const std::string& name) {
    static MadeLocales made;
    if (const auto found = made.folders.find(name); found != made.folders.end()) {
        return found->second;
    }
    std::string folder = std::string(P_tmpdir) + "/tallowick-locale-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        throw std::runtime_error("cannot create a folder for the locale");
    }
    // "ru_RU.UTF-8" is split at the dot into "-i ru_RU -f UTF-8"; the output folder keeps the
    // whole name.
    const std::string::size_type dot = name.find('.');
    const std::string command = "localedef -i " + name.substr(0, dot) + " -f " +
                                name.substr(dot + 1) + " " + folder + "/" + name +
                                " >/dev/null 2>&1";
    // localedef exits with 1 for mere warnings, so look at what it wrote.
    [[maybe_unused]] const int status = std::system(command.c_str());
    if (access((folder + "/" + name + "/LC_NUMERIC").c_str(), R_OK) != 0) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        throw std::runtime_error("localedef could not build " + name +
                                 " (is the 'locales' package installed?)");
    }
    // Noted only once built, so a name that failed is tried afresh on the next call.
    made.folders.emplace(name, folder);
    return folder;
}

} // namespace tallowick::test
