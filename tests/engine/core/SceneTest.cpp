/*
 * Loads scenes, prefabs and other assets from files and checks the live objects they turn into:
 * field values, references between objects, wake order, and what survives a scene change. Broken
 * input is covered as well, where the current scene must stay and the log must name the file and
 * the field. Most tests read the shared fixture folder; those that need odd files write them to a
 * temporary folder, point a second engine at it where needed, and remove it at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Probe.h"
#include "engine/core/render/RenderComponents.h"

using probe::Calls;
using probe::Probe;

namespace {

// Probe is registered before a test loads anything, because the files name their components by
// type and an unknown type makes the load fail.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Calls().clear();
        ll::RegisterComponent<Probe>();
    }
    ll::Engine engine{probe::FixtureConfig()};
};

TEST_F(SceneTest, FieldsAndReferencesAreReadFromTheFile) {
    // LoadSceneNow has the scene in place when it returns, whereas LoadScene waits for the end of
    // a frame.
    ASSERT_TRUE(engine.LoadSceneNow("First"));
    ll::GameObject* root = engine.Find("Root");
    ASSERT_NE(root, nullptr);
    auto* p = root->GetComponent<Probe>();
    EXPECT_EQ(p->counter, 3);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);
    EXPECT_EQ(p->offset, ll::Vec3(1, 0, 0));
    ASSERT_NE(p->target, nullptr);
    EXPECT_EQ(p->target->name(), "Child");
    EXPECT_FALSE(p->target->activeSelf());
    // Root wakes before Other and yet refers to its component, so references have to be resolved
    // across the whole scene and not object by object.
    EXPECT_EQ(p->buddy, engine.Find("Other")->GetComponent<Probe>());
    ASSERT_NE(p->text, nullptr);
    EXPECT_EQ(p->text->text, "hello\n");
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    // World pose of the child: rotated 90 degrees about Y and scaled by 2.
    const ll::Vec3 world = p->target->transform().position();
    // The pose goes through a rotation, so it is compared with a tolerance; the plain fields above
    // come straight from the file and are compared exactly.
    EXPECT_NEAR(world.x, 3, 1e-5);
    EXPECT_NEAR(world.z, 3, 1e-5);
    // Every object wakes only once all of them exist and have their fields.
    EXPECT_EQ(probe::Only("Awake"), (std::vector<std::string>{"keeper.Awake@0", "root.Awake@0", "other.Awake@0"}));
}

TEST_F(SceneTest, SceneLoadKeepsPersistentObjectsAndDestroysTheRest) {
    ASSERT_TRUE(engine.LoadSceneNow("First"));
    // Has to come before the scene change, which destroys the objects not marked this way.
    engine.DontDestroyOnLoad(engine.Find("Keeper"));
    engine.Step();
    engine.LoadScene("Second");
    EXPECT_NE(engine.Find("Root"), nullptr);  // applied at the end of the frame
    // The change is applied within this Step, while the count is still 1, which is the frame the
    // OnDestroy lines carry. Keeper is missing from those lines because it was kept and not
    // destroyed and rebuilt.
    engine.Step();
    EXPECT_EQ(engine.sceneName(), "Second");
    EXPECT_EQ(engine.Find("Root"), nullptr);
    EXPECT_NE(engine.Find("Keeper"), nullptr);
    EXPECT_NE(engine.Find("Fresh"), nullptr);
    EXPECT_EQ(probe::Only("OnDestroy"), (std::vector<std::string>{"root.OnDestroy@1", "other.OnDestroy@1"}));
}

// A scene that must fail to load, and a piece of text that its single log line must contain.
struct BrokenCase {
    const char* scene;
    const char* mentions;
};

// SceneTest is a plain fixture, so the parameter interface is added beside it to reuse its engine
// and set-up.
class BrokenSceneTest : public SceneTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSceneTest, NamesTheFileAndFieldAndKeepsTheCurrentScene) {
    // A good scene is loaded first, so that there is something to lose when the broken one fails.
    ASSERT_TRUE(engine.LoadSceneNow("Second"));
    ll::ScopedLogCapture log;
    engine.LoadScene(GetParam().scene);
    engine.Step();
    EXPECT_EQ(engine.sceneName(), "Second");
    EXPECT_NE(engine.Find("Fresh"), nullptr);
    // No object of the refused file may stay behind, even one read before the error was met.
    EXPECT_EQ(engine.Find("X"), nullptr);
    const auto lines = log.Lines();
    // One failure gives one line. The capture began after the good load, so nothing from that load
    // is counted.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::string(GetParam().scene) + ".scene.json"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(GetParam().mentions), std::string::npos) << lines[0];
}

// The cases fail at different stages: finding the file, parsing it, looking up a component type,
// reading a field, and applying a prefab or its overrides. Where a field is at fault the text is
// its full path, so "objects[0].fields.Probe.nope" means the first object's override of the field
// nope on its Probe.
INSTANTIATE_TEST_SUITE_P(Files, BrokenSceneTest,
                         ::testing::Values(BrokenCase{"BadField", "objects[0].components[0].fields.speed"},
                                           BrokenCase{"BadType", "unknown component type 'NoSuchComponent'"},
                                           BrokenCase{"BadJson", "not valid JSON"},
                                           BrokenCase{"Missing", "no scene named 'Missing'"},
                                           BrokenCase{"BadPrefab", "objects[0].prefab"},
                                           BrokenCase{"BadOverride", "objects[0].fields.Probe.nope"}));

TEST_F(SceneTest, PrefabInstancesInASceneTakeOverridesAndKeepTheirOwnReferences) {
    ASSERT_TRUE(engine.LoadSceneNow("Instances"));
    ll::GameObject* left = engine.Find("Left");
    ll::GameObject* right = engine.Find("Right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    auto* pl = left->GetComponent<Probe>();
    auto* pr = right->GetComponent<Probe>();
    EXPECT_EQ(left->transform().position(), ll::Vec3(1, 0, 0));
    EXPECT_EQ(pl->label, "pair");  // the prefab's value where nothing overrides it
    EXPECT_EQ(pl->counter, 4);
    // Left's buddy is Right's component, an object outside the prefab, so overrides are resolved
    // against the scene while the prefab's own paths stay within the instance.
    EXPECT_EQ(pl->buddy, pr);  // an override may name any object of the scene
    EXPECT_EQ(pr->label, "right");
    EXPECT_EQ(pr->counter, 0);
    // The prefab's own path "Pair/Inner" means each instance's own child.
    EXPECT_EQ(pl->target, &left->transform().Find("Inner")->gameObject());
    EXPECT_EQ(pr->target, &right->transform().Find("Inner")->gameObject());
    // An instance can also have a child looked up as Extra beside the prefab's Inner.
    EXPECT_NE(right->transform().Find("Extra"), nullptr);
}

TEST_F(SceneTest, PrefabsAndClonesKeepTheirInnerReferences) {
    auto* prefab = ll::Resources::Load<ll::Prefab>("Prefab/Pair");
    ASSERT_NE(prefab, nullptr);
    ll::ScopedLogCapture log;
    ll::GameObject* a = engine.Instantiate(*prefab, {5, 0, 0}, ll::Quat(1, 0, 0, 0));
    // The first log line is printed on failure, after a check that there is one, since indexing an
    // empty list would be undefined.
    ASSERT_NE(a, nullptr) << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_EQ(a->transform().position(), ll::Vec3(5, 0, 0));
    auto* pa = a->GetComponent<Probe>();
    ASSERT_NE(pa->target, nullptr);
    EXPECT_EQ(pa->target, &a->transform().Find("Inner")->gameObject());
    // Changed on the live object after it was made, so the 9 found in the clone shows that cloning
    // copies the current state and does not build from the prefab again.
    pa->counter = 9;
    ll::GameObject* b = engine.Instantiate(*a);
    auto* pb = b->GetComponent<Probe>();
    EXPECT_EQ(b->name(), "Pair(Clone)");
    EXPECT_EQ(pb->counter, 9);
    EXPECT_EQ(pb->target, &b->transform().Find("Inner")->gameObject());
    // A plain copy of the pointer would leave the clone aiming at the first object's child.
    // References inside the copied tree have to be turned to the copy's own objects.
    EXPECT_NE(pb->target, pa->target);
}

TEST_F(SceneTest, ResourcesAreCachedAndStayInsideTheAssetFolder) {
    auto* t = ll::Resources::Load<ll::TextAsset>("Text/hello");
    EXPECT_NE(t, nullptr);
    // The same pointer comes back, so the file is not loaded into a second object.
    EXPECT_EQ(ll::Resources::Load<ll::TextAsset>("Text/hello"), t);
    EXPECT_EQ(ll::Resources::Load<ll::TextAsset>("Text/missing"), nullptr);
    // A path that climbs out with ".." and an absolute path both give null, like a missing file.
    EXPECT_EQ(ll::Resources::Load<ll::TextAsset>("../core/fixtures/Text/hello"), nullptr);
    EXPECT_EQ(ll::Resources::Load<ll::TextAsset>("/etc/hostname"), nullptr);
}

// A file made at run time outside the asset folder loads through its kind's loader, is cached
// once it exists, and is looked for again while it does not.
TEST_F(SceneTest, FilesOutsideTheAssetFolderLoadByFullPath) {
    // The process id keeps test programs that run at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("ll-loadfile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "note.txt";
    EXPECT_EQ(ll::Resources::LoadFile<ll::TextAsset>(file), nullptr);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the next line loads it. The null from the lookup above must not have been
    // cached, or this load would still fail.
    std::ofstream(file) << "made later";
    auto* t = ll::Resources::LoadFile<ll::TextAsset>(file);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, "made later");
    EXPECT_EQ(t->file, file.string());
    // The extra "." names the same file, so the path has to be normalised before it is looked up
    // in the cache.
    EXPECT_EQ(ll::Resources::LoadFile<ll::TextAsset>(dir / "." / "note.txt"), t);
    // Another kind's extension, or a broken file, gives none with a log line.
    ll::ScopedLogCapture log;
    EXPECT_EQ(ll::Resources::LoadFile<ll::Prefab>(file), nullptr);
    std::ofstream(dir / "broken.prefab.json") << "{ not json";
    const auto broken = dir / "broken.prefab.json";
    EXPECT_EQ(ll::Resources::LoadFile<ll::Prefab>(broken), nullptr);
    // One line for the text file asked for as a prefab and one for the broken JSON.
    EXPECT_EQ(log.Count("cannot load"), 2u);
    std::filesystem::remove_all(dir);
}

TEST_F(SceneTest, AMissingTextureShowsThePlaceholderAndIsLoggedOnce) {
    ll::RegisterRenderComponents();
    ll::ScopedLogCapture log;
    const ll::Json missing = "Images/NoSuchPicture";
    // Two fields name the same missing picture. Both get the placeholder, but the log has a single
    // line, which names the first field.
    for (const char* field : {"objects[0].fields.texture", "objects[1].fields.texture"}) {
        ll::FieldContext ctx;
        ctx.engine = &engine;
        ctx.file = "Scenes/Some.scene.json";
        ctx.field = field;
        ll::Texture* texture = nullptr;
        ll::FieldTraits<ll::Texture*>::Read(missing, texture, ctx);
        EXPECT_EQ(texture, ll::PlaceholderTexture());
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("Scenes/Some.scene.json: field 'objects[0].fields.texture'"), std::string::npos);
    EXPECT_NE(log.Lines()[0].find("Images/NoSuchPicture"), std::string::npos);
    // 8 by 8 pixels of 4 values each, 256 in all.
    EXPECT_EQ(ll::PlaceholderTexture()->pixels.size(), 8u * 8u * 4u);
    ll::FieldContext ctx;
    // Starts as the placeholder, so the null at the end must have been written by the reader.
    ll::Texture* none = ll::PlaceholderTexture();
    ll::FieldTraits<ll::Texture*>::Read(ll::Json(nullptr), none, ctx);
    EXPECT_EQ(none, nullptr) << "null stays none";
}

// Files that nest too deep are refused while they are read, naming the file, before anything
// walks them recursively: building 3,000 nested children, or copying a prefab whose field holds
// 100,000 nested arrays, would overflow the stack. A file within the limit still loads.
TEST_F(SceneTest, FilesNestedTooDeepAreRefusedNamingTheFile) {
    const auto dir = std::filesystem::temp_directory_path() / ("ll-deep-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Scenes");
    // Each step nests an object and an array, so depth 40 gives 80 levels; the outer object, its
    // array and the leaf make 83, under the limit of 100. Depth 3000 gives 6003.
    auto nestedChildren = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "{\"name\": \"N\", \"children\": [";
        text += "{\"name\": \"Leaf\"}";
        for (int i = 0; i < depth; ++i) text += "]}";
        return "{\"objects\": [" + text + "]}";
    };
    std::ofstream(dir / "Scenes" / "Deep.scene.json") << nestedChildren(3000);
    std::ofstream(dir / "Scenes" / "Fine.scene.json") << nestedChildren(40);
    const std::string arrays = std::string(100000, '[') + std::string(100000, ']');
    std::ofstream(dir / "Deep.prefab.json")
        << R"({"name": "P", "components": [{"type": "Probe", "fields": {"numbers": )" << arrays << "}}]}";

    ll::EngineConfig config = probe::FixtureConfig();
    config.assetDir = dir.string();
    // The Resources calls below read from this engine's folder although the fixture's engine is
    // still alive, so it has to be created before them.
    ll::Engine deep(std::move(config));
    ll::ScopedLogCapture log;
    EXPECT_FALSE(deep.LoadSceneNow("Deep"));
    EXPECT_EQ(log.Count("Deep.scene.json: nested deeper than 100 arrays and objects"), 1u);
    EXPECT_EQ(ll::Resources::Load<ll::Prefab>("Deep"), nullptr);
    EXPECT_EQ(log.Count("Deep.prefab.json: nested deeper than 100"), 1u);
    // The same engine loads a good scene after the refusal, and finding Leaf shows that the tree
    // was built to its innermost child.
    ASSERT_TRUE(deep.LoadSceneNow("Fine"));
    EXPECT_NE(deep.Find("Leaf"), nullptr);
    std::filesystem::remove_all(dir);
}

// A material must name its shader and colour: one without either is refused naming the file, not
// drawn with whatever the defaults are.
TEST_F(SceneTest, AMaterialWithoutItsShaderOrColourIsRefused) {
    const auto dir = std::filesystem::temp_directory_path() / ("ll-materials-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The complete material is the control: it shows that the folder and loader work, so the two
    // refusals come from the missing keys. Its colour has three numbers and gets alpha 1.
    std::ofstream(dir / "Whole.material.json") << R"({"shader": "Diffuse", "color": [1, 0.5, 0]})";
    std::ofstream(dir / "NoShader.material.json") << R"({"color": [1, 1, 1]})";
    std::ofstream(dir / "NoColour.material.json") << R"({"shader": "Diffuse"})";
    ll::EngineConfig config = probe::FixtureConfig();
    config.assetDir = dir.string();
    ll::Engine materials(std::move(config));
    ll::ScopedLogCapture log;
    auto* whole = ll::Resources::Load<ll::Material>("Whole");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->color, ll::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(ll::Resources::Load<ll::Material>("NoShader"), nullptr);
    EXPECT_EQ(ll::Resources::Load<ll::Material>("NoColour"), nullptr);
    // Each broken file lacks a different key, and the message has to name the one that is missing.
    EXPECT_EQ(log.Count("NoShader.material.json: field 'shader': a material needs a shader and a color"), 1u);
    EXPECT_EQ(log.Count("NoColour.material.json: field 'color'"), 1u);
    std::filesystem::remove_all(dir);
}

}  // namespace
