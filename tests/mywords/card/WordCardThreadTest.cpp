#include <gtest/gtest.h>

#include <thread>

#include "tests/mywords/card/CardTestSupport.h"

namespace letterlanes::mywords {
namespace {

using test::CacheFolder;
namespace fs = std::filesystem;

class WordCardThreads : public CacheFolder {};

// Threads asking for the same and different words at once share the fonts and the cache folder:
// each gets a whole card, and a word always the same file.
TEST_F(WordCardThreads, ShareTheFontsAndTheCache) {
    CardMaker maker(CardSources::Installed());
    const std::vector<std::string> words = {"cat", "bus", "mum", "apple", "rain", "xylophone"};
    constexpr int kThreads = 6;
    std::vector<std::vector<fs::path>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (size_t i = 0; i < words.size(); ++i)
                got[static_cast<size_t>(t)].push_back(
                    maker.CardFile(words[(i + static_cast<size_t>(t)) % words.size()], dir));
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) {
        for (size_t i = 0; i < words.size(); ++i) {
            const fs::path& file = got[static_cast<size_t>(t)][i];
            EXPECT_EQ(file, got[0][(i + static_cast<size_t>(t)) % words.size()]);
            EXPECT_EQ(test::Decode(file).width, 256) << file;
        }
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "cards"), fs::directory_iterator()),
              static_cast<long>(words.size()));
}

}  // namespace
}  // namespace letterlanes::mywords
