// The cache behind WordVoiceFile: a word is synthesised once, its clip is found again by word, a
// broken file is made again, and nothing a caller passes writes outside the cache folder.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "VoiceFixture.h"
#include "engine/core/Log.h"
#include "mywords/voice/WavFile.h"
#include "mywords/voice/WordVoice.h"

namespace {

namespace fs = std::filesystem;
using letterlanes::mywords::WordVoiceFile;
using WordVoice = voice_test::CacheFolder;

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(WordVoice, MakesAClipOnceAndReturnsItAfterwards) {
    const fs::path clip = WordVoiceFile("ice cream", dir());
    ASSERT_FALSE(clip.empty());
    EXPECT_EQ(clip.parent_path(), dir());
    EXPECT_TRUE(letterlanes::mywords::voice::IsWholeWav(clip));
    // A later call takes the file as it stands: a stand-in under the clip's name comes back untouched.
    const int16_t silence[] = {0, 0, 0};
    ASSERT_TRUE(letterlanes::mywords::voice::WriteWav(clip, 22050, silence, nullptr));
    const std::string standIn = Bytes(clip);
    EXPECT_EQ(WordVoiceFile("ice cream", dir()), clip);
    EXPECT_TRUE(Bytes(clip) == standIn);
    // Another word is another file; no temporary file is left behind.
    const fs::path other = WordVoiceFile("ice", dir());
    ASSERT_FALSE(other.empty());
    EXPECT_NE(other, clip);
    EXPECT_EQ(Files().size(), 2u);
}

TEST_F(WordVoice, MakesAgainAClipCutShort) {
    const fs::path clip = WordVoiceFile("zebra", dir());
    ASSERT_FALSE(clip.empty());
    const auto whole = fs::file_size(clip);
    fs::resize_file(clip, whole / 2);
    ASSERT_FALSE(letterlanes::mywords::voice::IsWholeWav(clip));
    EXPECT_EQ(WordVoiceFile("zebra", dir()), clip);
    EXPECT_TRUE(letterlanes::mywords::voice::IsWholeWav(clip));
    EXPECT_EQ(fs::file_size(clip), whole);  // the same word, the same length
}

TEST_F(WordVoice, RefusesWhatIsNotAWordAndWritesNothing) {
    const std::string tooLong(65, 'a');
    for (const std::string& word : {std::string(""), std::string(" cat"), std::string("cat "), std::string("ice  cream"),
                                    std::string("Cat"), std::string("caf\xc3\xa9"), std::string("../cat"),
                                    std::string("cat/dog"), std::string("a\0b", 3), std::string("cat\n"), tooLong}) {
        SCOPED_TRACE(word);
        ll::ScopedLogCapture log;
        EXPECT_TRUE(WordVoiceFile(word, dir()).empty());
        EXPECT_EQ(log.Count("word voice: not a word"), 1u);
    }
    EXPECT_FALSE(fs::exists(dir()));
}

TEST_F(WordVoice, SaysWhyWhenTheCacheFolderCannotBeMade) {
    fs::create_directories(dir());
    std::ofstream(dir() / "taken") << "a file where the folder would be";
    ll::ScopedLogCapture log;
    EXPECT_TRUE(WordVoiceFile("apple", dir() / "taken").empty());
    EXPECT_EQ(log.Count("cannot create the cache folder"), 1u);
}

// Threads asking at once for the same words each get the one clip, made once.
TEST_F(WordVoice, ServesManyThreadsAtOnce) {
    const std::vector<std::string> words = {"cat", "dog", "cat", "hen", "dog", "cat"};
    std::vector<fs::path> got(words.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < words.size(); ++i) threads.emplace_back([&, i] { got[i] = WordVoiceFile(words[i], dir()); });
    for (auto& t : threads) t.join();
    for (size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(words[i]);
        ASSERT_FALSE(got[i].empty());
        EXPECT_TRUE(letterlanes::mywords::voice::IsWholeWav(got[i]));
        for (size_t j = 0; j < words.size(); ++j)
            if (words[j] == words[i]) {
                EXPECT_EQ(got[j], got[i]);
            }
    }
    EXPECT_EQ(Files().size(), 3u);
}

}  // namespace
