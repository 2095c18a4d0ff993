#include "ProgramRunner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

RunResult RunProgram(const std::string& args, const std::string& shellPrefix) {
    // A run that hangs fails its test instead of stopping the suite.
    std::string command = "timeout 120 " + std::string(LETTERLANES_BINARY) + " " + args + " 2>&1";
    // The exec keeps the prefix's limits in force for the program; a double quote in the prefix
    // would end the bash string early.
    if (!shellPrefix.empty()) command = "bash -c \"" + shellPrefix + "; exec " + command + "\"";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    // Drained before pclose, since a program blocked on a full pipe would never exit.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ProgramTest::SetUp() {
    dir_ = std::filesystem::temp_directory_path() / ("ll-app-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Runs without --log keep their player log here, not in the home of whoever runs the tests.
    ::setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
}
