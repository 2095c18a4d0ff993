/*
 * Gives each test a path of its own under the system's temporary folder and clears it before and
 * after the test. The folder is not created here: that is left to the code under test or to the
 * test itself, so a test can also check that nothing was written at all.
 */
#pragma once
// A cache folder of the test's own, removed afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace voice_test {

class CacheFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("ll-wordvoice-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    const std::filesystem::path& dir() const { return dir_; }
    // Names of every file in the folder, the hidden ones too.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        // directory_iterator throws on a folder that does not exist, so a test that wrote nothing
        // gets an empty list instead.
        if (!std::filesystem::exists(dir_)) return names;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        return names;
    }

private:
    std::filesystem::path dir_;
};

}  // namespace voice_test
