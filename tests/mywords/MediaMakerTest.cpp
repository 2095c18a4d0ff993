#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "mywords/MediaMaker.h"

namespace letterlanes::mywords {
namespace {

// Each word is made once however often it is asked for; Find never waits for a word being made.
TEST(MediaMakerTest, WordsAreMadeOnceInTheBackground) {
    std::atomic<int> voices{0};
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    MediaMaker maker("/cache",
                     [&](std::string_view word, const std::filesystem::path& dir) {
                         gate.wait();
                         ++voices;
                         return word == "owl" ? std::filesystem::path{} : dir / (std::string(word) + ".wav");
                     },
                     {});
    maker.Prepare({"cat", "owl", "cat"});
    maker.Prepare({"owl"});
    EXPECT_FALSE(maker.Find("cat").ready);  // the maker is held: Find answers at once
    EXPECT_FALSE(maker.Find("dog").ready);
    release.set_value();
    maker.WaitIdle();
    const MediaMaker::Media cat = maker.Find("cat");
    EXPECT_TRUE(cat.ready);
    EXPECT_EQ(cat.voice, std::filesystem::path("/cache/cat.wav"));
    EXPECT_TRUE(cat.card.empty());  // no card maker in this build
    EXPECT_TRUE(maker.Find("owl").ready);
    EXPECT_TRUE(maker.Find("owl").voice.empty());
    maker.Prepare({"cat"});
    maker.WaitIdle();
    EXPECT_EQ(voices.load(), 2);
}

TEST(MediaMakerTest, AMakerThatThrowsLeavesTheWordWithoutMedia) {
    MediaMaker maker(
        "/cache",
        [](std::string_view, const std::filesystem::path&) -> std::filesystem::path {
            throw std::runtime_error("no synthesiser");
        },
        [](std::string_view w, const std::filesystem::path& dir) { return dir / std::string(w); });
    maker.Prepare({"sun"});
    maker.WaitIdle();
    EXPECT_TRUE(maker.Find("sun").ready);
    EXPECT_TRUE(maker.Find("sun").voice.empty());
    EXPECT_EQ(maker.Find("sun").card, std::filesystem::path("/cache/sun"));
}

}  // namespace
}  // namespace letterlanes::mywords
