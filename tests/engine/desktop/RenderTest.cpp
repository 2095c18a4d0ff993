// What the window shows: a screenshot of a small scene has the expected colours at known pixels,
// and an overlay covers exactly the pixel rectangle that hit tests use for it.
#include <gmock/gmock.h>

#include <filesystem>

#include "DesktopFixture.h"
#include "engine/core/particles/ParticleEmitter.h"
#include "engine/core/render/RenderComponents.h"
#include "engine/desktop/assets/ImageData.h"
#include "engine/desktop/gl/Gl.h"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<ll::Texture> Solid(std::vector<glm::u8vec4> texels, int width, int height) {
    auto t = std::make_unique<ll::Texture>();
    t->width = width;
    t->height = height;
    for (auto c : texels) t->pixels.insert(t->pixels.end(), {c.r, c.g, c.b, c.a});
    t->version = 1;
    return t;
}

// A 1 m square in the z = 0 plane facing -z, u along +x, v along +y.
std::unique_ptr<ll::Mesh> Square() {
    auto m = std::make_unique<ll::Mesh>();
    m->positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    m->normals.assign(4, ll::Vec3(0, 0, -1));
    m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m->subMeshes.push_back({{0, 1, 2, 0, 2, 3}, 0});
    m->boundsMin = {-0.5f, -0.5f, 0};
    m->boundsMax = {0.5f, 0.5f, 0};
    m->version = 1;
    return m;
}

// Where a world point in the z = 0 plane lands, for the fixture's camera at (0, 0, -10) looking
// along +z with a 60 degree vertical field of view.
glm::ivec2 Project(ll::Vec2 world, int W, int H) {
    const float t = 10.0f * std::tan(glm::radians(30.0f));
    const float aspect = static_cast<float>(W) / static_cast<float>(H);
    return {static_cast<int>((world.x / (t * aspect) + 1) * 0.5f * W), static_cast<int>((world.y / t + 1) * 0.5f * H)};
}

// Every case runs on GL 3.3 core and on OpenGL ES 3.0: the renderer keeps to what both offer.
class RenderTest : public DesktopFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { gles_ = GetParam(); }
    ll::desktop::ImageData Shoot() { return Screenshot(); }
    ll::Camera* AddCamera(ll::Color background, float depth = 0) {
        auto* camera =
            Create("Camera" + std::to_string(static_cast<int>(depth)), {0, 0, -10})->AddComponent<ll::Camera>();
        camera->backgroundColor = background;
        camera->depth = depth;
        return camera;
    }
    ll::MeshRenderer* AddSquare(ll::Vec3 at, ll::Vec3 scale, ll::Material* material) {
        ll::GameObject* o = Create("Square", at, scale);
        o->AddComponent<ll::MeshFilter>()->mesh = square_.get();
        auto* r = o->AddComponent<ll::MeshRenderer>();
        r->sharedMaterials = {material};
        return r;
    }
    static glm::ivec3 Rgb(const ll::desktop::ImageData& image, glm::ivec2 p) {
        const auto c = image.At(p.x, p.y);
        return {c.r, c.g, c.b};
    }

    // A material of one colour: `shader` over the white picture.
    ll::Material Plain(const char* shader, ll::Color colour) const {
        ll::Material m;
        m.shader = shader;
        m.mainTexture = white_.get();
        m.color = colour;
        return m;
    }

    // A material drawing plain white whatever the light.
    ll::Material& UnlitWhite() {
        unlit_.shader = "Unlit/Texture";
        unlit_.mainTexture = white_.get();
        return unlit_;
    }

    std::unique_ptr<ll::Mesh> square_ = Square();
    std::unique_ptr<ll::Texture> white_ = Solid({{255, 255, 255, 255}}, 1, 1);
    ll::Material unlit_;
};

MATCHER_P2(NearColour, expected, tolerance, "") {
    const glm::ivec3 d = glm::abs(arg - expected);
    *result_listener << "is (" << arg.x << ", " << arg.y << ", " << arg.z << ")";
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

TEST_P(RenderTest, SceneShowsTexturedMeshOverlayAndTextWhereTheyArePlaced) {
    Open(1280, 800);
    ASSERT_EQ(ll::desktop::gl::IsGles(), GetParam());
    const int W = 1280, H = 800;
    const glm::ivec3 background(26, 51, 77);
    AddCamera({26 / 255.0f, 51 / 255.0f, 77 / 255.0f, 1});

    // Textured mesh: a green texel on the left, yellow on the right, at x 2..4 of the world.
    auto texture = Solid({{0, 255, 0, 255}, {255, 255, 0, 255}}, 2, 1);
    ll::Material unlit;
    unlit.shader = "Unlit/Texture";
    unlit.mainTexture = texture.get();
    AddSquare({3, 0, 0}, {2, 2, 1}, &unlit);

    // The transparent shader: half-clear white, lit, over the background.
    ll::Material glass;
    glass.shader = "Transparent/Diffuse";
    glass.color = {1, 1, 1, 0.5f};
    AddSquare({-2, -1, 0}, {1, 1, 1}, &glass);

    // Overlay: red at neutral tint; the placement of the touch kit's worked example.
    auto red = Solid({{255, 0, 0, 255}}, 1, 1);
    ll::GameObject* button = Create("Button", {0.5f, 0.5f, 1}, {0.2f, 0.1f, 1});
    auto* overlay = button->AddComponent<ll::GUITexture>();
    overlay->texture = red.get();
    overlay->color = {0.5f, 0.5f, 0.5f, 1};

    // Text: yellow, centred on (0.5, 0.85).
    auto* text = Create("Title", {0.5f, 0.85f, 2})->AddComponent<ll::GUIText>();
    text->text = "HELLO";
    text->fontSize = 48;
    text->color = {1, 1, 0, 1};

    engine_->Step();
    const auto shot = Shoot();
    ASSERT_EQ(shot.width, W);
    ASSERT_EQ(shot.height, H);

    // Mesh: left texel on the left (u = 0.25), right texel on the right: not mirrored.
    EXPECT_THAT(Rgb(shot, Project({2.5f, 0}, W, H)), NearColour(glm::ivec3(0, 255, 0), 3));
    EXPECT_THAT(Rgb(shot, Project({3.5f, 0}, W, H)), NearColour(glm::ivec3(255, 255, 0), 3));
    EXPECT_THAT(Rgb(shot, Project({4.3f, 0}, W, H)), NearColour(background, 2));

    // Transparent/Diffuse: (lit white) * 0.5 + background * 0.5.
    const ll::desktop::Light light;
    const float lit = light.ambient.x + light.color.x * std::max(0.0f, glm::dot(glm::vec3(0, 0, -1), -light.direction));
    const glm::ivec3 blended = glm::ivec3(glm::vec3(lit * 255.0f * 0.5f) + glm::vec3(background) * 0.5f + 0.5f);
    EXPECT_THAT(Rgb(shot, Project({-2, -1}, W, H)), NearColour(blended, 3));

    // Overlay: the hit rectangle of (0.5, 0.5) scaled (0.2, 0.1) on 1280 x 800 is x 512, y 360,
    // 256 x 80 (bottom-left origin). Its edge pixels are red, their neighbours outside are not.
    const ll::Rect rect = overlay->ScreenRect();
    EXPECT_EQ(rect, (ll::Rect{512, 360, 256, 80}));
    const glm::ivec3 red3(255, 0, 0);
    for (glm::ivec2 inside :
         {glm::ivec2(512, 360), glm::ivec2(767, 360), glm::ivec2(512, 439), glm::ivec2(767, 439), glm::ivec2(640, 400)})
        EXPECT_THAT(Rgb(shot, inside), NearColour(red3, 1)) << inside.x << "," << inside.y;
    for (glm::ivec2 outside : {glm::ivec2(511, 400), glm::ivec2(768, 400), glm::ivec2(640, 359), glm::ivec2(640, 440)})
        EXPECT_THAT(Rgb(shot, outside), NearColour(background, 2)) << outside.x << "," << outside.y;

    // Text: yellow glyph pixels around its anchor, none beyond its block.
    int yellow = 0, stray = 0;
    for (int y = 600; y < 760; ++y)
        for (int x = 400; x < 880; ++x) {
            const glm::ivec3 c = Rgb(shot, {x, y});
            const bool isYellow = c.r > 200 && c.g > 200 && c.b < 60;
            const bool nearAnchor = std::abs(x - 640) < 110 && std::abs(y - 680) < 30;
            if (isYellow) (nearAnchor ? yellow : stray)++;
        }
    EXPECT_GT(yellow, 300);
    EXPECT_EQ(stray, 0);
}

TEST_P(RenderTest, CamerasDrawInDepthOrderIntoTheirViewports) {
    Open(640, 400);
    // Created first but deeper: draws last, into the right half only.
    ll::Camera* right = AddCamera({1, 0, 0, 1}, 5);
    right->rect = {0.5f, 0, 0.5f, 1};
    AddCamera({0, 0, 1, 1}, -1);
    ll::Camera* off = AddCamera({0, 1, 0, 1}, 9);
    off->SetEnabled(false);
    engine_->Step();
    const auto shot = Shoot();
    EXPECT_THAT(Rgb(shot, {100, 200}), NearColour(glm::ivec3(0, 0, 255), 1));
    EXPECT_THAT(Rgb(shot, {319, 200}), NearColour(glm::ivec3(0, 0, 255), 1));
    EXPECT_THAT(Rgb(shot, {320, 200}), NearColour(glm::ivec3(255, 0, 0), 1));
    EXPECT_THAT(Rgb(shot, {600, 10}), NearColour(glm::ivec3(255, 0, 0), 1));
}

TEST_P(RenderTest, OverlaysStackByDrawOrderAndTintAtTwiceTheColour) {
    Open(640, 400);
    AddCamera({0, 0, 0, 1});
    auto white = Solid({{255, 255, 255, 255}}, 1, 1);
    // Drawn on top (higher z) although created first; tinted to half of white's double.
    auto* top = Create("Top", {0.5f, 0.5f, 3}, {0.2f, 0.2f, 1})->AddComponent<ll::GUITexture>();
    top->texture = white.get();
    top->color = {0.25f, 0.5f, 0.25f, 1};
    auto* under = Create("Under", {0.5f, 0.5f, 1}, {0.5f, 0.5f, 1})->AddComponent<ll::GUITexture>();
    under->texture = white.get();
    under->color = {0.5f, 0.5f, 0.5f, 1};
    engine_->Step();
    auto shot = Shoot();
    EXPECT_THAT(Rgb(shot, {320, 200}), NearColour(glm::ivec3(128, 255, 128), 2));
    EXPECT_THAT(Rgb(shot, {200, 200}), NearColour(glm::ivec3(255, 255, 255), 1));

    // A disabled overlay is not drawn; changing the picture's pixels shows on the next frame.
    under->SetEnabled(false);
    white->pixels = {0, 0, 255, 255};
    ++white->version;
    engine_->Step();
    shot = Shoot();
    EXPECT_THAT(Rgb(shot, {200, 200}), NearColour(glm::ivec3(0, 0, 0), 1));
    EXPECT_THAT(Rgb(shot, {320, 200}), NearColour(glm::ivec3(0, 0, 128), 2));
}

// A picture drawn Contain keeps its shape inside its rectangle; Cover fills it, cutting the
// picture's sides; and a clip keeps a group's pictures and texts inside its rectangle.
TEST_P(RenderTest, OverlaysKeepTheirPicturesShapeAndStayInsideTheirClip) {
    Open(640, 400);
    AddCamera({0, 0, 0, 1});
    // 2:1, red on the left half and green on the right (wide enough that filtering near the
    // points read mixes only one colour).
    std::vector<glm::u8vec4> texels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) texels.push_back(x < 4 ? glm::u8vec4(255, 0, 0, 255) : glm::u8vec4(0, 255, 0, 255));
    auto wide = Solid(texels, 8, 4);
    // A 320 x 200 box: Contain draws the 2:1 picture 320 x 160, clear above and below.
    auto* contain = Create("Contain", {0.25f, 0.5f, 1}, {0.5f, 0.5f, 1})->AddComponent<ll::GUITexture>();
    contain->texture = wide.get();
    contain->fit = ll::GUITexture::Fit::Contain;
    // A 160 x 200 box: Cover shows the middle half of the picture, red left and green right.
    auto* cover = Create("Cover", {0.75f, 0.5f, 1}, {0.25f, 0.5f, 1})->AddComponent<ll::GUITexture>();
    cover->texture = wide.get();
    cover->fit = ll::GUITexture::Fit::Cover;
    engine_->Step();
    auto shot = Shoot();
    EXPECT_THAT(Rgb(shot, {100, 200}), NearColour(glm::ivec3(255, 0, 0), 2));
    EXPECT_THAT(Rgb(shot, {100, 285}), NearColour(glm::ivec3(0, 0, 0), 1)) << "above the contained picture";
    EXPECT_THAT(Rgb(shot, {100, 275}), NearColour(glm::ivec3(255, 0, 0), 2));
    EXPECT_THAT(Rgb(shot, {425, 110}), NearColour(glm::ivec3(255, 0, 0), 2)) << "covered to the box's top";
    EXPECT_THAT(Rgb(shot, {535, 200}), NearColour(glm::ivec3(0, 255, 0), 2));

    // Clipped to the left quarter of the screen: the contained picture shows only there, and a
    // text under the clip is cut at its edge.
    ll::GameObject* group = Create("Group", {0, 0, 0}, {1, 1, 1});
    auto* clip = group->AddComponent<ll::ScreenClip>();
    clip->rect = {0, 0, 0.25f, 1};
    contain->transform().SetParent(&group->transform(), true);
    engine_->Step();
    shot = Shoot();
    EXPECT_THAT(Rgb(shot, {100, 200}), NearColour(glm::ivec3(255, 0, 0), 2));
    EXPECT_THAT(Rgb(shot, {170, 200}), NearColour(glm::ivec3(0, 0, 0), 1)) << "past the clip";
    EXPECT_THAT(Rgb(shot, {535, 200}), NearColour(glm::ivec3(0, 255, 0), 2)) << "outside the group: not clipped";
    EXPECT_TRUE(contain->HitTest({100, 200}));
    EXPECT_FALSE(contain->HitTest({170, 200}));
}

TEST_P(RenderTest, OverlaysBlendWhereTheirPictureOrTintIsTranslucentAndCoverWhereNot) {
    Open(640, 400);
    AddCamera({0, 0, 0, 1});
    auto* under = Create("Under", {0.5f, 0.5f, 1}, {1, 1, 1})->AddComponent<ll::GUITexture>();
    under->texture = white_.get();
    under->color = {0, 0, 0.5f, 1};  // blue behind everything
    // Left texel opaque red, right texel see-through: the right half must still show the blue.
    auto halfClear = Solid({{255, 0, 0, 255}, {255, 0, 0, 0}}, 2, 1);
    auto* top = Create("HalfClear", {0.5f, 0.75f, 2}, {0.5f, 0.2f, 1})->AddComponent<ll::GUITexture>();
    top->texture = halfClear.get();
    top->color = {0.5f, 0.5f, 0.5f, 0.5f};
    // An opaque picture at half strength (alpha 0.25, doubled to 0.5) mixes evenly with the blue.
    auto* faint = Create("Faint", {0.5f, 0.25f, 2}, {0.5f, 0.2f, 1})->AddComponent<ll::GUITexture>();
    faint->texture = white_.get();
    faint->color = {0.5f, 0.5f, 0.5f, 0.25f};
    engine_->Step();
    const auto shot = Shoot();
    EXPECT_THAT(Rgb(shot, {220, 300}), NearColour(glm::ivec3(255, 0, 0), 2));
    EXPECT_THAT(Rgb(shot, {420, 300}), NearColour(glm::ivec3(0, 0, 255), 2));
    EXPECT_THAT(Rgb(shot, {320, 100}), NearColour(glm::ivec3(128, 128, 255), 3));
}

TEST_P(RenderTest, ParticlesDrawAsCameraFacingSquaresInTheirColour) {
    Open(640, 400);
    const glm::ivec3 background(0, 0, 0);
    AddCamera({0, 0, 0, 1});
    auto white = Solid({{255, 255, 255, 255}}, 1, 1);
    ll::Material spark;
    spark.shader = "Particles";
    spark.mainTexture = white.get();
    auto* emitter = Create("Sparks", {1, 0, 0})->AddComponent<ll::ParticleEmitter>();
    emitter->material = &spark;
    emitter->emit = false;
    emitter->minSize = emitter->maxSize = 1.0f;
    emitter->minEnergy = emitter->maxEnergy = 10;
    emitter->colorAnimation.assign(2, ll::Color(1, 0.5f, 0, 1));
    emitter->Emit(1);
    engine_->Step();
    ASSERT_EQ(emitter->particleCount(), 1u);
    const auto shot = Shoot();
    // A 1 m square around (1, 0, 0): its centre and a point 0.4 m off it are orange, 0.6 m off is not.
    EXPECT_THAT(Rgb(shot, Project({1, 0}, 640, 400)), NearColour(glm::ivec3(255, 128, 0), 2));
    EXPECT_THAT(Rgb(shot, Project({1.4f, 0.4f}, 640, 400)), NearColour(glm::ivec3(255, 128, 0), 2));
    EXPECT_THAT(Rgb(shot, Project({1.6f, 0}, 640, 400)), NearColour(background, 1));
    EXPECT_THAT(Rgb(shot, Project({1, -0.6f}, 640, 400)), NearColour(background, 1));
}

TEST_P(RenderTest, OverlayPicturesDoNotBleedAcrossTheirEdgesWhileMeshPicturesTile) {
    Open(640, 400);
    AddCamera({0, 0, 0, 1});
    auto stripes = Solid({{255, 0, 0, 255}, {0, 0, 255, 255}}, 2, 1);  // red | blue
    auto* overlay = Create("Stripes", {0.5f, 0.25f, 1}, {0.5f, 0.2f, 1})->AddComponent<ll::GUITexture>();
    overlay->texture = stripes.get();
    overlay->color = {0.5f, 0.5f, 0.5f, 1};
    // A mesh showing the picture twice across (scale 2): its middle is where blue meets red again.
    ll::Material tiled;
    tiled.shader = "Unlit/Texture";
    tiled.mainTexture = stripes.get();
    tiled.mainTextureScale = {2, 1};
    AddSquare({0, 2, 0}, {4, 2, 1}, &tiled);
    engine_->Step();
    const auto shot = Shoot();
    const ll::Rect r = overlay->ScreenRect();
    EXPECT_THAT(Rgb(shot, {static_cast<int>(r.x), static_cast<int>(r.y + 10)}), NearColour(glm::ivec3(255, 0, 0), 3));
    EXPECT_THAT(Rgb(shot, {static_cast<int>(r.xMax()) - 1, static_cast<int>(r.y + 10)}),
                NearColour(glm::ivec3(0, 0, 255), 3));
    // The mesh: red at a quarter of each repeat, blue at three quarters.
    EXPECT_THAT(Rgb(shot, Project({-1.5f, 2}, 640, 400)), NearColour(glm::ivec3(255, 0, 0), 3));
    EXPECT_THAT(Rgb(shot, Project({-0.5f, 2}, 640, 400)), NearColour(glm::ivec3(0, 0, 255), 3));
    EXPECT_THAT(Rgb(shot, Project({0.5f, 2}, 640, 400)), NearColour(glm::ivec3(255, 0, 0), 3));
}

TEST_P(RenderTest, MeshesReachingIntoTheViewAreDrawnAndOnlyThose) {
    Open(640, 400);
    AddCamera({0, 0, 0, 1});
    ll::Material& unlit = UnlitWhite();
    // Centred far off to the right, 20 m wide: its left end (x 2) is in view.
    AddSquare({12, 0, 0}, {20, 1, 1}, &unlit);
    engine_->Step();
    const size_t oneVisible = video_->renderer().drawCalls();
    EXPECT_THAT(Rgb(Shoot(), Project({3, 0}, 640, 400)), NearColour(glm::ivec3(255, 255, 255), 1));
    // Behind the camera, and beside the view: not drawn at all.
    AddSquare({0, 0, -20}, {1, 1, 1}, &unlit);
    AddSquare({0, 30, 0}, {1, 1, 1}, &unlit);
    engine_->Step();
    EXPECT_EQ(video_->renderer().drawCalls(), oneVisible);
}

TEST_P(RenderTest, SidesFacingAwayFromTheCameraAreCulledUnlessTheSurfaceIsTwoSided) {
    Open(640, 400);
    AddCamera({0, 0, 0, 1});
    ll::Material& unlit = UnlitWhite();
    // The fixture's square faces the camera by its normals; a copy wound the other way round must
    // be treated the same (the normals decide, not the winding).
    auto reversed = Square();
    reversed->subMeshes[0].indices = {0, 2, 1, 0, 3, 2};
    auto doubleSided = Square();
    doubleSided->subMeshes[0].doubleSided = true;
    auto edgeOn = Square();  // normals in its own plane: no side can be told, so both are drawn
    edgeOn->normals.assign(4, ll::Vec3(1, 0, 0));
    struct Case {
        const char* name;
        ll::Mesh* mesh;
        float yaw;      // degrees about y; 180 turns the square's front away from the camera
        float mirrorX;  // -1 mirrors the object, which must not change what faces the camera
        bool drawn;
    };
    const Case cases[] = {
        {"facing the camera", square_.get(), 0, 1, true},
        {"facing away", square_.get(), 180, 1, false},
        {"wound the other way, facing away", reversed.get(), 180, 1, false},
        {"wound the other way, facing the camera", reversed.get(), 0, 1, true},
        {"mirrored, facing the camera", square_.get(), 0, -1, true},
        {"mirrored, facing away", square_.get(), 180, -1, false},
        {"double-sided, facing away", doubleSided.get(), 180, 1, true},
        {"normals in its plane, facing away", edgeOn.get(), 180, 1, true},
    };
    for (const Case& c : cases) {
        ll::GameObject* o = Create(c.name, {0, 0, 0}, {3 * c.mirrorX, 3, 1});
        o->transform().SetLocalEulerAngles({0, c.yaw, 0});
        o->AddComponent<ll::MeshFilter>()->mesh = c.mesh;
        o->AddComponent<ll::MeshRenderer>()->sharedMaterials = {&unlit};
        engine_->Step();
        const glm::ivec3 expected = c.drawn ? glm::ivec3(255, 255, 255) : glm::ivec3(0, 0, 0);
        EXPECT_THAT(Rgb(Shoot(), Project({0.5f, 0.5f}, 640, 400)), NearColour(expected, 1)) << c.name;
        engine_->Destroy(o);
        engine_->Step();
    }
}

TEST_P(RenderTest, ACameraClearingDepthHidesNothingOfItsOwnBehindWhatEarlierCamerasDrew) {
    Open(640, 400);
    const glm::ivec3 blue(0, 0, 255), pink(255, 128, 128);
    AddCamera({0, 0, 0, 1}, 0)->cullingMask = 1 << 0;
    // The first camera's white square stands nearest, at the centre of the view.
    AddSquare({0, 0, -5}, {2, 2, 1}, &UnlitWhite());
    // A camera clearing depth only, with a translucent square farther away: drawn over the white.
    ll::Camera* glassCamera = AddCamera({0, 0, 0, 1}, 1);
    glassCamera->clearFlags = ll::Camera::Clear::Depth;
    glassCamera->cullingMask = 1 << 1;
    ll::Material glass = Plain("Unlit/Transparent", {1, 0, 0, 0.5f});
    AddSquare({0, 0, 5}, {4, 4, 1}, &glass)->layer = 1;
    // A camera clearing nothing, with an opaque square behind the first one's: the depth the
    // second camera cleared lets it show.
    ll::Camera* last = AddCamera({0, 0, 0, 1}, 2);
    last->clearFlags = ll::Camera::Clear::Nothing;
    last->cullingMask = 1 << 2;
    ll::Material blueMaterial = Plain("Unlit/Texture", {0, 0, 1, 1});
    AddSquare({0.5f, 0, 5}, {1, 1, 1}, &blueMaterial)->layer = 2;
    engine_->Step();
    auto shot = Shoot();
    // Left of the blue square: white under half-clear red.
    EXPECT_THAT(Rgb(shot, {300, 200}), NearColour(pink, 3));
    EXPECT_THAT(Rgb(shot, {335, 200}), NearColour(blue, 2));

    // Without the last camera, the translucent square still draws over the white one.
    last->SetEnabled(false);
    engine_->Step();
    shot = Shoot();
    EXPECT_THAT(Rgb(shot, {335, 200}), NearColour(pink, 3));
    EXPECT_THAT(Rgb(shot, {100, 200}), NearColour(glm::ivec3(0, 0, 0), 1));
}

TEST_P(RenderTest, AStillSkyIsCopiedFromItsKeptPictureAndShowsAsIfDrawn) {
    Open(640, 400);
    const glm::ivec3 clearColour(0, 0, 0), sky(0, 0, 255), white(255, 255, 255);
    ll::Camera* camera = AddCamera({0, 0, 0, 1});
    ll::Material skyMaterial = Plain("Unlit/Texture", {0, 0, 1, 1});
    // The sky fills the left half of the view, far behind a white square at the centre.
    AddSquare({-20, 0, 30}, {40, 60, 1}, &skyMaterial);
    AddSquare({0, 0, 0}, {2, 2, 1}, &UnlitWhite());
    auto expectPicture = [&](int dx) {
        const auto shot = Shoot();
        EXPECT_THAT(Rgb(shot, {100 + dx, 200}), NearColour(sky, 1));
        EXPECT_THAT(Rgb(shot, {540 + dx, 200}), NearColour(clearColour, 1));
        EXPECT_THAT(Rgb(shot, {310 + dx, 200}), NearColour(white, 1));
        EXPECT_THAT(Rgb(shot, {330 + dx, 200}), NearColour(white, 1));
    };
    // Drawn on the first frame; kept once the view has held still for a frame, then copied.
    engine_->Step();
    EXPECT_EQ(video_->renderer().backdropCopies(), 0u);
    for (int i = 0; i < 2; ++i) engine_->Step();
    EXPECT_EQ(video_->renderer().backdropCopies(), 1u);
    expectPicture(0);
    // A moving view draws it again, at its new place.
    camera->transform().localPosition = {-1, 0, -10};
    engine_->Step();
    EXPECT_EQ(video_->renderer().backdropCopies(), 0u);
    expectPicture(23);  // 1 m at 10 m with a 60 degree view 400 pixels high: 23 pixels
    engine_->Step();
    engine_->Step();
    EXPECT_EQ(video_->renderer().backdropCopies(), 1u);
    expectPicture(23);
    // Something behind the sky must show through nothing: the sky is drawn as any mesh again.
    ll::Material red = Plain("Unlit/Texture", {1, 0, 0, 1});
    AddSquare({0, 0, 40}, {200, 200, 1}, &red);
    for (int i = 0; i < 3; ++i) engine_->Step();
    EXPECT_EQ(video_->renderer().backdropCopies(), 0u);
    EXPECT_THAT(Rgb(Shoot(), {123, 200}), NearColour(sky, 1));
    EXPECT_THAT(Rgb(Shoot(), {563, 200}), NearColour(glm::ivec3(255, 0, 0), 1));
}

TEST_P(RenderTest, AKeptSkyInACamerasRectangleShowsAsTheSkyDrawnEachFrame) {
    Open(640, 400);
    const glm::ivec3 sky(0, 0, 255), white(255, 255, 255), clearColour(0, 255, 0);
    // A viewport 320 x 200 at (160, 100), over a sky in its upper part and ground across its
    // lower quarter: the kept rows between go in the right order to the right place.
    AddCamera({0, 1, 0, 1})->rect = {0.25f, 0.25f, 0.5f, 0.5f};
    ll::Material skyMaterial = Plain("Unlit/Texture", {0, 0, 1, 1});
    AddSquare({0, 10, 30}, {200, 30, 1}, &skyMaterial);
    AddSquare({0, -4.5f, 0}, {30, 3, 1}, &UnlitWhite());
    AddSquare({2, 1, 0}, {1, 1, 1}, &UnlitWhite());
    for (int i = 0; i < 3; ++i) engine_->Step();
    EXPECT_EQ(video_->renderer().backdropCopies(), 1u);
    const size_t rows = video_->renderer().backdropRows();
    EXPECT_GT(rows, 140u);
    EXPECT_LT(rows, 160u);
    const auto kept = Shoot();  // bottom row first
    EXPECT_THAT(Rgb(kept, {320, 290}), NearColour(sky, 1));
    EXPECT_THAT(Rgb(kept, {320, 170}), NearColour(clearColour, 1));
    EXPECT_THAT(Rgb(kept, {320, 110}), NearColour(white, 1));
    EXPECT_THAT(Rgb(kept, {100, 290}), NearColour(glm::ivec3(0, 0, 0), 1));

    // The same sky drawn every frame (a see-through material at full strength is never kept):
    // the kept picture is what a frame drew, so not one pixel differs.
    skyMaterial.shader = "Unlit/Transparent";
    engine_->Step();
    EXPECT_EQ(video_->renderer().backdropCopies(), 0u);
    const auto drawn = Shoot();
    int differing = 0;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x)
            if (Rgb(drawn, {x, y}) != Rgb(kept, {x, y})) ++differing;
    EXPECT_EQ(differing, 0);
}

TEST_P(RenderTest, UnderAKeptSkyEachFrameStartsFromClearedDepth) {
    Open(640, 400);
    const glm::ivec3 sky(0, 0, 255), red(255, 0, 0), green(0, 255, 0);
    AddCamera({0, 0, 0, 1});
    ll::Material skyMaterial = Plain("Unlit/Texture", {0, 0, 1, 1});
    AddSquare({0, 0, 30}, {200, 200, 1}, &skyMaterial);
    ll::Material redMaterial = Plain("Unlit/Texture", {1, 0, 0, 1}), greenMaterial = Plain("Unlit/Texture", {0, 1, 0, 1});
    ll::MeshRenderer* nearer = AddSquare({0, 0, 0}, {2, 2, 1}, &redMaterial);
    for (int i = 0; i < 3; ++i) engine_->Step();
    ASSERT_EQ(video_->renderer().backdropCopies(), 1u);
    EXPECT_THAT(Rgb(Shoot(), {320, 200}), NearColour(red, 1));
    // Where the nearer square was, one farther back (and as large on screen) shows: the depth the
    // nearer one left the frame before hides nothing.
    nearer->gameObject().SetActive(false);
    AddSquare({0, 0, 10}, {4, 4, 1}, &greenMaterial);
    engine_->Step();
    EXPECT_EQ(video_->renderer().backdropCopies(), 1u);
    const auto shot = Shoot();
    EXPECT_THAT(Rgb(shot, {320, 200}), NearColour(green, 1));
    EXPECT_THAT(Rgb(shot, {100, 200}), NearColour(sky, 1));
}

TEST_P(RenderTest, PicturesFadedToNothingAreNotDrawn) {
    Open(640, 400);
    const glm::ivec3 black(0, 0, 0);
    AddCamera({0, 0, 0, 1});
    ll::Material glass = Plain("Unlit/Transparent", {1, 0, 0, 0});
    AddSquare({0, 0, 0}, {4, 4, 1}, &glass);
    auto* overlay = Create("Faded", {0.25f, 0.5f, 1}, {0.2f, 0.2f, 1})->AddComponent<ll::GUITexture>();
    overlay->texture = white_.get();
    overlay->color = {0.5f, 0.5f, 0.5f, 0};
    auto* text = Create("FadedText", {0.75f, 0.5f, 2})->AddComponent<ll::GUIText>();
    text->text = "HELLO";
    text->fontSize = 48;
    text->color = {1, 1, 1, 0};
    engine_->Step();
    EXPECT_EQ(video_->renderer().drawCalls(), 0u);
    auto shot = Shoot();
    for (glm::ivec2 p : {glm::ivec2(320, 200), glm::ivec2(160, 200)}) EXPECT_THAT(Rgb(shot, p), NearColour(black, 0));

    // The least strength draws each of them again.
    glass.color.a = 0.5f;
    overlay->color.a = 0.25f;  // twice the tint: half strength
    text->color.a = 0.5f;
    engine_->Step();
    EXPECT_EQ(video_->renderer().drawCalls(), 3u);
    shot = Shoot();
    EXPECT_THAT(Rgb(shot, {320, 200}), NearColour(glm::ivec3(128, 0, 0), 2));
    EXPECT_THAT(Rgb(shot, {160, 200}), NearColour(glm::ivec3(128, 128, 128), 2));
}

TEST_P(RenderTest, SeeThroughPicturesAreDrawnOnlyWhereTheirTexelsShowAndLookTheSame) {
    Open(640, 400);
    AddCamera({0.2f, 0.4f, 0.6f, 1});
    // 16 x 16 texels, clear but for opaque red in columns 5 to 9 of rows 2 to 5 (rows from v = 0).
    std::vector<glm::u8vec4> texels(256, glm::u8vec4(0, 0, 0, 0));
    for (int y = 2; y <= 5; ++y)
        for (int x = 5; x <= 9; ++x) texels[static_cast<size_t>(y * 16 + x)] = {255, 0, 0, 255};
    auto boxed = Solid(texels, 16, 16);
    // The same with the faintest texel in the last corner: its visible texels reach every edge,
    // so nothing can be left out of drawing it.
    texels[255] = {0, 0, 0, 1};
    auto whole = Solid(texels, 16, 16);
    auto clear = Solid(std::vector<glm::u8vec4>(256, glm::u8vec4(255, 255, 255, 0)), 16, 16);

    ll::Material glass = Plain("Unlit/Transparent", {1, 1, 1, 1}), clearGlass = Plain("Unlit/Transparent", {1, 1, 1, 1});
    glass.mainTexture = boxed.get();
    clearGlass.mainTexture = clear.get();
    AddSquare({-2, 0, 0}, {4, 4, 1}, &glass);  // about 8.7 pixels a texel
    AddSquare({-2, 0, -1}, {4, 4, 1}, &clearGlass);
    // Drawn after the square's picture, away from it, and not held to a part itself (its picture
    // has more texels than pixels, so it reads smaller levels): no scissor of the picture's holds it.
    auto fine = Solid(std::vector<glm::u8vec4>(64 * 64, glm::u8vec4(255, 255, 255, 255)), 64, 64);
    ll::Material veil = Plain("Unlit/Transparent", {1, 1, 1, 0.5f});
    veil.mainTexture = fine.get();
    AddSquare({1, -1.2f, -0.5f}, {1, 1, 1}, &veil);
    auto* card = Create("Card", {0.75f, 0.5f, 1}, {0.25f, 0.4f, 1})->AddComponent<ll::GUITexture>();
    card->texture = boxed.get();  // 10 pixels a texel
    card->color = {0.5f, 0.5f, 0.5f, 1};
    engine_->Step();
    EXPECT_EQ(video_->renderer().trimmedDraws(), 3u);
    EXPECT_EQ(video_->renderer().drawCalls(), 3u) << "the wholly clear picture is not drawn";
    const auto trimmed = Shoot();
    EXPECT_THAT(Rgb(trimmed, Project({1, -1.2f}, 640, 400)), NearColour(glm::ivec3(153, 179, 204), 2));

    glass.mainTexture = whole.get();
    card->texture = whole.get();
    engine_->Step();
    const auto drawnWhole = Shoot();
    // Every pixel matches but near the corners where the faint texel is read (the square tiles
    // its picture, so all four of its corners; the card's top right one).
    const glm::ivec2 squareLow = Project({-4, -2}, 640, 400), squareHigh = Project({0, 2}, 640, 400);
    const std::vector<glm::ivec2> corners = {
        squareLow, squareHigh, {squareLow.x, squareHigh.y}, {squareHigh.x, squareLow.y}, {560, 280}};
    int compared = 0, differing = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) {
            bool nearCorner = false;
            for (glm::ivec2 c : corners) nearCorner = nearCorner || (std::abs(x - c.x) < 16 && std::abs(y - c.y) < 16);
            if (nearCorner) continue;
            ++compared;
            if (Rgb(trimmed, {x, y}) != Rgb(drawnWhole, {x, y})) ++differing;
        }
    EXPECT_GT(compared, 250000);
    EXPECT_EQ(differing, 0);
    // The red shows where its texels are: the square's in its lower left, the card's likewise.
    EXPECT_THAT(Rgb(trimmed, Project({-4 + 4 * 7.5f / 16, -2 + 4 * 3.5f / 16}, 640, 400)),
                NearColour(glm::ivec3(255, 0, 0), 1));
    EXPECT_THAT(Rgb(trimmed, {400 + 75, 120 + 35}), NearColour(glm::ivec3(255, 0, 0), 1));
}

TEST_P(RenderTest, AKeptSkyIsCopiedOnlyIntoTheRowsTheSceneLeavesOpen) {
    Open(640, 400);
    const glm::ivec3 sky(0, 0, 255), white(255, 255, 255);
    AddCamera({0, 0, 0, 1});
    ll::Material skyMaterial = Plain("Unlit/Texture", {0, 0, 1, 1});
    AddSquare({0, 0, 30}, {200, 200, 1}, &skyMaterial);
    // Ground over the lower half of the view, past its sides and bottom.
    ll::MeshRenderer* ground = AddSquare({0, -4, 0}, {30, 8, 1}, &UnlitWhite());
    for (int i = 0; i < 3; ++i) engine_->Step();
    EXPECT_EQ(video_->renderer().backdropCopies(), 1u);
    EXPECT_NEAR(static_cast<double>(video_->renderer().backdropRows()), 200.0, 1.0);
    auto shot = Shoot();  // bottom row first
    EXPECT_THAT(Rgb(shot, {320, 250}), NearColour(sky, 1));
    EXPECT_THAT(Rgb(shot, {320, 150}), NearColour(white, 1));
    EXPECT_THAT(Rgb(shot, {5, 5}), NearColour(white, 1));

    // The ground sinks by 2 m, 69 rows, while the view holds still: the rows it leaves show the
    // sky again, not the ground left over from the frame before.
    ground->gameObject().transform().localPosition = {0, -6, 0};
    engine_->Step();
    EXPECT_EQ(video_->renderer().backdropCopies(), 1u);
    EXPECT_NEAR(static_cast<double>(video_->renderer().backdropRows()), 269.0, 1.0);
    shot = Shoot();
    EXPECT_THAT(Rgb(shot, {320, 131}), NearColour(sky, 1));  // the ground's edge is at 130.7
    EXPECT_THAT(Rgb(shot, {320, 130}), NearColour(white, 1));

    // Ground in two parts with a gap between: no row counts as covered.
    ground->gameObject().SetActive(false);
    const ll::MeshRenderer* parts[] = {AddSquare({-8, -4, 0}, {14, 8, 1}, &UnlitWhite()),
                                       AddSquare({8.2f, -4, 0}, {14, 8, 1}, &UnlitWhite())};
    engine_->Step();
    EXPECT_EQ(video_->renderer().backdropRows(), 400u);
    shot = Shoot();
    EXPECT_THAT(Rgb(shot, {325, 100}), NearColour(sky, 1));
    EXPECT_THAT(Rgb(shot, {200, 100}), NearColour(white, 1));

    // Ground that does not draw covers nothing: facing away (culled), or nearer than the near
    // plane (clipped). Each follows a frame whose lower half was white, which must not stay.
    for (auto* part : parts) part->gameObject().SetActive(false);
    struct Hidden {
        const char* what;
        ll::Vec3 at, scale, turn;
    };
    for (const Hidden& h : {Hidden{"facing away", {0, -4, 0}, {30, 8, 1}, {0, 180, 0}},
                            Hidden{"too near", {0, -0.07f, -9.75f}, {1.2f, 0.15f, 1}, {0, 0, 0}}}) {
        ll::MeshRenderer* plain = AddSquare({0, -4, 0}, {30, 8, 1}, &UnlitWhite());
        engine_->Step();
        ASSERT_THAT(Rgb(Shoot(), {320, 100}), NearColour(white, 1)) << h.what;
        plain->gameObject().SetActive(false);
        ll::MeshRenderer* hidden = AddSquare(h.at, h.scale, &UnlitWhite());
        hidden->gameObject().transform().SetLocalEulerAngles(h.turn);
        engine_->Step();
        EXPECT_EQ(video_->renderer().backdropRows(), 400u) << h.what;
        EXPECT_THAT(Rgb(Shoot(), {320, 100}), NearColour(sky, 1)) << h.what;
        hidden->gameObject().SetActive(false);
    }
}

TEST_P(RenderTest, MeshesWhollyBehindAnOccluderAreLeftOutAndThePictureStaysTheSame) {
    Open(640, 400);
    ll::Camera* camera = AddCamera({0, 0, 0, 1});
    // A drum across the view, its axis along x (the cylinder's own axis, y, turned onto it).
    ll::Material drumMaterial = Plain("Unlit/Texture", {0.8f, 0.2f, 0.2f, 1});
    ll::GameObject* drum = Create("Drum", {0, 0, 0}, {3, 6, 3});
    drum->transform().SetLocalEulerAngles({0, 0, 90});
    drum->AddComponent<ll::MeshFilter>()->primitive = "Cylinder";
    auto* drumRenderer = drum->AddComponent<ll::MeshRenderer>();
    drumRenderer->sharedMaterials = {&drumMaterial};
    auto* occluder = drum->AddComponent<ll::CylinderOccluder>();
    occluder->axis = {0, 1, 0};
    occluder->radius = 0.49f;  // inside the 24-sided primitive, whose radius is 0.5
    occluder->halfLength = 1;
    // Behind the drum, and above its outline.
    ll::Material cubeMaterial = Plain("Unlit/Texture", {0.2f, 0.8f, 0.2f, 1});
    for (const ll::Vec3 at : {ll::Vec3{0, 0, 3}, ll::Vec3{0, 2.6f, 3}}) {
        ll::GameObject* cube = Create("Cube", at, {0.5f, 0.5f, 0.5f});
        cube->AddComponent<ll::MeshFilter>()->primitive = "Cube";
        cube->AddComponent<ll::MeshRenderer>()->sharedMaterials = {&cubeMaterial};
    }
    engine_->Step();
    EXPECT_EQ(video_->renderer().occludedDraws(), 1u);
    const auto withOccluder = Shoot();
    // (13 m from the camera, the upper cube shows where a point 2 m up would 10 m away.)
    EXPECT_THAT(Rgb(withOccluder, Project({0, 2.0f}, 640, 400)), NearColour(glm::ivec3(51, 204, 51), 2));

    occluder->SetEnabled(false);
    engine_->Step();
    EXPECT_EQ(video_->renderer().occludedDraws(), 0u);
    EXPECT_EQ(Shoot().rgba, withOccluder.rgba);

    // With the drum's mesh off, nothing stands in the way: the occluder hides nothing.
    occluder->SetEnabled(true);
    drumRenderer->SetEnabled(false);
    engine_->Step();
    EXPECT_EQ(video_->renderer().occludedDraws(), 0u);
    EXPECT_THAT(Rgb(Shoot(), Project({0, 0}, 640, 400)), NearColour(glm::ivec3(51, 204, 51), 2));

    // An orthographic view has no eye point to be hidden from: the occluder leaves its draws alone,
    // though the cube is straight behind the drum there too.
    drumRenderer->SetEnabled(true);
    camera->orthographic = true;
    engine_->Step();
    EXPECT_EQ(video_->renderer().occludedDraws(), 0u);
}

// Nothing is drawn for a window nobody can see; the GUI frame still ends each frame, and drawing
// picks up again when the window shows.
TEST_P(RenderTest, AHiddenWindowDrawsNothingUntilItShowsAgain) {
    Open(640, 400);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    const int64_t drawn = video_->framesDrawn();
    engine_->Step();
    EXPECT_EQ(video_->framesDrawn(), drawn + 1);
    SDL_HideWindow(window);
    for (int i = 0; i < 5; ++i) engine_->Step();
    EXPECT_EQ(video_->framesDrawn(), drawn + 1);
    SDL_ShowWindow(window);
    engine_->Step();
    EXPECT_EQ(video_->framesDrawn(), drawn + 2);
}

INSTANTIATE_TEST_SUITE_P(Contexts, RenderTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Gles30" : "Gl33Core"; });

}  // namespace
