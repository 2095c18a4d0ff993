#pragma once
// Runs the letterlanes binary with arguments, in a scratch folder per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

struct RunResult {
    int exitCode;
    std::string output;  // stdout and stderr
};

// `shellPrefix` runs before the program in the same bash command (limits, traps).
RunResult RunProgram(const std::string& args, const std::string& shellPrefix = "");

// A whole text file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    nlohmann::json State() const {
        std::ifstream in(dir_ / "s.json");
        return nlohmann::json::parse(in);
    }
    std::filesystem::path dir_;
};
