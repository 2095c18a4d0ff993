// Decoding what the renderer and the sound draw on: glTF models, pictures, Ogg clips, font layout.
// CPU only; no display needed.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/render/RenderResources.h"
#include "engine/desktop/Desktop.h"
#include "engine/desktop/al/ClipDecoder.h"
#include "engine/desktop/assets/ImageData.h"
#include "engine/desktop/text/FontFace.h"

namespace {

namespace fs = std::filesystem;

// Packs three bytes into 24 bits and writes them as four 6-bit characters, with "=" for missing
// bytes. A lone 0xFF gives the values 63 and 48, so the result is "/w==".
std::string Base64(const std::vector<uint8_t>& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = static_cast<uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? table[v & 63] : '=';
    }
    return out;
}

// Copies each value's raw bytes in the machine's own order, which fits glTF's little-endian
// buffers on a little-endian machine. T is named at the call because the literals are plain ints.
template <class T>
void Append(std::vector<uint8_t>& out, std::initializer_list<T> values) {
    for (T v : values) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        out.insert(out.end(), p, p + sizeof(T));
    }
}

// One triangle (three positions, uvs, 16-bit indices) used by two primitives, under a node moved
// by (1, 0, 0). `indexMax` lets a test put an index out of range.
std::string TriangleGltf(uint16_t lastIndex = 2) {
    std::vector<uint8_t> buf;
    Append<float>(buf, {0, 0, 0, 1, 0, 0, 0, 1, 0});  // positions, 36 bytes
    Append<float>(buf, {0, 0, 1, 0, 0, 1});           // uvs, 24 bytes
    Append<uint16_t>(buf, {0, 1, lastIndex, 0});      // indices (padded), 8 bytes
    // The layout below has to follow the arrays above: 36 + 24 + 8 = 68 bytes, with views starting
    // at 0, 36 and 60. The index view covers 6 bytes and leaves out the padding. Both primitives
    // name the same accessors and differ only in material.
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": [{"mesh": 0, "translation": [1, 0, 0]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "indices": 2, "material": 0},
                             {"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "indices": 2, "material": 1}]}],
  "materials": [{"name": "one-sided"}, {"name": "two-sided", "doubleSided": true}],
  "buffers": [{"byteLength": 68, "uri": "data:application/octet-stream;base64,)" +
           Base64(buf) + R"("}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 24},
                  {"buffer": 0, "byteOffset": 60, "byteLength": 6}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
                {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC2"},
                {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"}]})";
}

// Gives each test its own asset folder, named after the process and the test, and removes it
// afterwards. A test first writes its files there and then makes the engine that reads them.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ll_assets_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "FBXs");
        fs::create_directories(dir_ / "Texture");
        fs::create_directories(dir_ / "Sfx");
        // Installs the desktop loaders, which decode models, pictures and clips for the Resources
        // calls below.
        ll::desktop::InstallLoaders();
    }
    void TearDown() override { fs::remove_all(dir_); }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }
    // The engine's asset folder is the temporary one, so "FBXs/tri" means the file written under
    // it.
    std::unique_ptr<ll::Engine> MakeEngine() {
        ll::EngineConfig config;
        config.assetDir = dir_.string();
        return std::make_unique<ll::Engine>(std::move(config));
    }
    fs::path dir_;
};

TEST_F(AssetsTest, GltfModelLoadsAsOneSubMeshPerPrimitiveInTheEnginesSpace) {
    Write("FBXs/tri.gltf", TriangleGltf());
    auto engine = MakeEngine();
    auto* mesh = ll::Resources::Load<ll::Mesh>("FBXs/tri");
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->subMeshes.size(), 2u);
    EXPECT_EQ(mesh->subMeshes[1].materialIndex, 1);
    // The material's doubleSided reaches the sub-mesh (the renderer culls the others' back faces).
    EXPECT_FALSE(mesh->subMeshes[0].doubleSided);
    EXPECT_TRUE(mesh->subMeshes[1].doubleSided);
    // Three vertices for each primitive: they share accessors in the file, but the mesh holds a
    // separate copy for each.
    ASSERT_EQ(mesh->positions.size(), 6u);
    // Node translation applied, then x mirrored into the left-handed engine space.
    EXPECT_EQ(mesh->positions[0], ll::Vec3(-1, 0, 0));
    // The file's (1, 0, 0) moves to (2, 0, 0) with the node, and mirroring then makes it (-2, 0,
    // 0).
    EXPECT_EQ(mesh->positions[1], ll::Vec3(-2, 0, 0));
    EXPECT_EQ(mesh->positions[2], ll::Vec3(-1, 1, 0));
    // v flipped: the picture's bottom is v = 0.
    EXPECT_EQ(mesh->uvs[0], ll::Vec2(0, 1));
    // The file's v of 1 becomes 1 - 1 = 0, while u is left alone.
    EXPECT_EQ(mesh->uvs[2], ll::Vec2(0, 0));
    EXPECT_EQ(mesh->uvs[1], ll::Vec2(1, 1));
    // Second primitive's indices point at its own vertices.
    EXPECT_EQ(mesh->subMeshes[1].indices.size(), 3u);
    // The first primitive owns vertices 0 to 2, so the second one's indices have to be shifted by
    // 3.
    for (uint32_t i : mesh->subMeshes[1].indices) EXPECT_GE(i, 3u);
    // Normals computed for a file without them: the triangle lies in z = 0.
    EXPECT_NEAR(std::abs(mesh->normals[0].z), 1.0f, 1e-5f);
    // Bounds are those of the final positions. Mirroring swaps the ends in x, so the file's range
    // of 0 to 1, moved to 1 to 2, becomes -2 to -1.
    EXPECT_EQ(mesh->boundsMin, ll::Vec3(-2, 0, 0));
    EXPECT_EQ(mesh->boundsMax, ll::Vec3(-1, 1, 0));
}

// Calls the glTF loader directly, without an engine, so the error text can be read as it is. Index
// 7 is out of range because the triangle has only vertices 0 to 2.
TEST_F(AssetsTest, BrokenModelsFailWithTheFileAndTheFault) {
    const struct {
        const char* name;
        std::string text;
        const char* fault;
    } cases[] = {
        {"bad_index", TriangleGltf(7), "index out of range"},
        {"not_json", "{ this is not glTF", ""},
        {"no_mesh", R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": []}], "scene": 0})", "no mesh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (dir_ / (std::string(c.name) + ".gltf")).string();
        Write(std::string(c.name) + ".gltf", c.text);
        ll::desktop::MeshData data;
        std::string error;
        EXPECT_FALSE(ll::desktop::LoadGltfFile(file, data, &error));
        // Searching back from position 0 can only match at the start, so this asks that the error
        // begins with the file's full path.
        EXPECT_EQ(error.rfind(file, 0), 0u) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST_F(AssetsTest, PicturesKeepTheirBottomRowFirstAndSurviveAPngRoundTrip) {
    ll::desktop::ImageData image;
    image.width = 2;
    image.height = 2;
    image.rgba = {255, 0, 0,   255, 0,   255, 0,   255,   // bottom row: red, green
                  0,   0, 255, 255, 255, 255, 255, 128};  // top row: blue, half-clear white
    std::string error;
    ASSERT_TRUE(ll::desktop::WritePng((dir_ / "Texture/quad.png").string(), image, &error)) << error;
    auto engine = MakeEngine();
    auto* texture = ll::Resources::Load<ll::Texture>("Texture/quad");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 2);
    EXPECT_EQ(texture->height, 2);
    // Equal byte for byte, including the half-clear pixel, so neither row order nor colour under
    // alpha may change on the way.
    EXPECT_EQ(texture->pixels, image.rgba);
    EXPECT_NE(texture->version, 0u);
    // The file itself is top row first, as PNG wants: its first pixel is the blue one.
    int w = 0, h = 0;
    ll::desktop::ImageData back;
    ASSERT_TRUE(ll::desktop::LoadImageFile((dir_ / "Texture/quad.png").string(), back, &error));
    w = back.width;
    h = back.height;
    EXPECT_EQ(w * h, 4);
    // Column 0 of row 1 is the upper left pixel, since row 0 is the bottom one in memory.
    EXPECT_EQ(back.At(0, 1), glm::u8vec4(0, 0, 255, 255));
}

TEST_F(AssetsTest, OggClipsLoadByTheirHeaderAndDecodeOnceOnFirstUse) {
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = 22050;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    const std::string file = (dir_ / "Sfx/tone.ogg").string();
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
    // 11025 samples at 22050 a second make the half second expected as the clip's length.
    std::vector<float> tone(11025);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / 22050.0f);
    sf_writef_float(out, tone.data(), static_cast<sf_count_t>(tone.size()));
    // Closing finishes the Ogg file, so it has to happen before the clip is loaded.
    sf_close(out);

    auto engine = MakeEngine();
    auto* clip = ll::Resources::Load<ll::AudioClip>("Sfx/tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_DOUBLE_EQ(clip->lengthSeconds, 0.5);
    EXPECT_TRUE(clip->samples.empty()) << "loading a clip decodes nothing";

    // The samples come from the decoder (queued at load, or decoded when first asked), once.
    auto& decoder = ll::desktop::ClipDecoder::Shared();
    const auto pcm = decoder.Get(clip->file);
    ASSERT_NE(pcm, nullptr);
    // The decoded length has to match exactly, with no extra or lost frames from the compression.
    EXPECT_EQ(pcm->frames(), tone.size());
    EXPECT_EQ(pcm->sampleRate, 22050);
    double sum = 0;
    for (int16_t v : pcm->samples) sum += (v / 32767.0) * (v / 32767.0);
    // A sine's RMS is its amplitude over the square root of 2, here about 0.354. Vorbis is lossy,
    // so the level is compared with a tolerance and not sample by sample.
    EXPECT_NEAR(std::sqrt(sum / static_cast<double>(pcm->samples.size())), 0.5 / std::sqrt(2.0), 0.03);
    // The same pointer again means the second request did not decode the file anew.
    EXPECT_EQ(decoder.Get(clip->file), pcm);

    std::string error;
    // A missing file gives null and an error that names it.
    EXPECT_EQ(decoder.Get((dir_ / "Sfx/missing.ogg").string(), &error), nullptr);
    EXPECT_NE(error.find("missing.ogg"), std::string::npos) << error;
}

TEST(FontLayout, LinesAlignAndGrowWithSize) {
    auto face = ll::desktop::FontFace::Default();
    ASSERT_NE(face, nullptr) << "the default font (fonts-dejavu-core) is missing";
    const auto left = face->Layout("Hi\nthere", 20, 1.0f, ll::desktop::TextAlign::Left);
    const auto centre = face->Layout("Hi\nthere", 20, 1.0f, ll::desktop::TextAlign::Center);
    const auto big = face->Layout("Hi\nthere", 40, 1.0f, ll::desktop::TextAlign::Left);
    EXPECT_EQ(left.lines, 2);
    // Two glyphs for "Hi" and five for "there"; the line break makes no quad.
    EXPECT_EQ(left.quads.size(), 7u);  // one per visible glyph
    EXPECT_NEAR(big.size.x / left.size.x, 2.0f, 0.15f);
    // Two lines at size 20 need more than 36 units of height, so the second has to sit below the
    // first.
    EXPECT_GT(left.size.y, 2 * 20 * 0.9f);
    // "Hi" is narrower than "there": centred, its first glyph moves right; the second line does not.
    EXPECT_GT(centre.quads[0].min.x, left.quads[0].min.x + 5);
    // Quad 2 is the "t" of "there". The widest line sets the block's width, so centring leaves it
    // where it was.
    EXPECT_FLOAT_EQ(centre.quads[2].min.x, left.quads[2].min.x);
    // Every glyph lies inside the block (y runs down from its top edge at 0).
    for (const auto& q : left.quads) {
        EXPECT_GE(q.min.x, -1.0f);
        EXPECT_LE(q.max.x, left.size.x + 1.0f);
        EXPECT_LE(q.max.y, 0.5f);
        // Lower lines have more negative y, so the block's bottom edge is at minus its height.
        EXPECT_GE(q.min.y, -left.size.y - 0.5f);
    }
}

}  // namespace
