#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "backends/headless/HeadlessGameServices.h"
#include "backends/sdl/SdlDevice.h"
#include "platform/Camera.h"
#include "platform/DrawList.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/RenderTexture.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/Shader.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SkeletonData.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"
#include "platform/TextMesh.h"
#include "support/StoredPng.h"
#include "support/XServer.h"

namespace twintilt {
namespace {

namespace fs = std::filesystem;

// What a probe scene is built from: a camera at the origin showing 10 x 17.8 world units, and a
// white quad frame larger than the view.
struct Probe {
    Scene& scene;
    Camera& camera;
    SpriteCollection& quads;
    Material black{ShaderId::BlackFade};
    Material pattern{ShaderId::PatternTransition};
    Material flash{ShaderId::FillFlash};
    Material gauge{ShaderId::Gauge};
    Material wave{ShaderId::Wave};

    Sprite& Quad(Color color, int order, Vector3 position = {}, Vector2 scale = {1, 1}) {
        GameObject& object = scene.CreateGameObject("quad");
        object.transform().localPosition = position;
        Sprite& sprite = object.AddComponent<Sprite>();
        sprite.SetSprite(quads, "white");
        sprite.color = color;
        sprite.sortingOrder = order;
        sprite.scale = scale;
        return sprite;
    }
};

// Draws the camera's target texture to the screen through a material after the camera renders.
class PostEffect : public Component {
public:
    RenderTexture* source = nullptr;
    Material* material = nullptr;
    void OnPostRender(Camera& /*camera*/) override { engine().draws.CopyToScreen(*source, *material); }
};

// White stripes half a unit wide at every whole unit across the view.
void Stripes(Probe& p) {
    for (int i = -8; i <= 8; ++i)
        p.Quad({1, 1, 1, 1}, 0, {static_cast<float>(i), 0.0f, 0.0f}, {0.0125f, 1.0f});
}

// The wave material's arrays, slot by slot.
struct WaveRings {
    std::array<PropertyBlock::Vector4, 8> positions{};
    std::array<float, 8> radius{}, sizes{}, actives{};
};

// The camera's picture rendered into a texture and drawn to the screen through the wave.
void ThroughWave(Probe& p, float amplitude, const WaveRings& rings) {
    static RenderTexture target{320, 180, 16, 0};
    p.camera.targetTexture = &target;
    PostEffect& post = p.camera.gameObject().AddComponent<PostEffect>();
    post.source = &target;
    post.material = &p.wave;
    p.wave.SetFloat(Shader::PropertyToID("_Amplitude"), amplitude);
    p.wave.SetVectorArray(Shader::PropertyToID("_WavePositions"), rings.positions);
    p.wave.SetFloatArray(Shader::PropertyToID("_WaveRadius"), rings.radius);
    p.wave.SetFloatArray(Shader::PropertyToID("_WaveSizes"), rings.sizes);
    p.wave.SetFloatArray(Shader::PropertyToID("_WaveActives"), rings.actives);
}

constexpr int kNoWindow = 3;

// Renders one frame of a scene in a child process at 320 x 180 and reads back the picture. With
// `fromList`, the frame's draw list is kept, the scene and its content destroyed, and the list
// alone drawn again in the next frame: that picture goes to `fromList`.
std::optional<testing::StoredPng> Render(const std::string& display, const std::function<void(Probe&)>& build,
                                         std::optional<testing::StoredPng>* fromList = nullptr) {
    const std::string stem = "twintilt-probe-" + std::to_string(getpid());
    const fs::path file = fs::temp_directory_path() / (stem + ".png");
    const fs::path listFile = fs::temp_directory_path() / (stem + "-list.png");
    // A loaded machine's X server now and then refuses a new window; that is not the renderer's
    // fault, so the child gets a few tries at opening one.
    int status = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const pid_t child = fork();
        if (child == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
            MemorySettingsStore settings;
            HeadlessGameServices services;
            SdlDevice device(settings, services, nullptr);
            WindowSettings window;
            window.width = 320;
            window.height = 180;
            std::string error;
            if (!device.Open(window, error)) {
                std::fprintf(stderr, "probe window: %s\n", error.c_str());
                _exit(kNoWindow);
            }
            Engine engine(device);
            DrawList kept;
            {
                SpriteCollection quads;
                quads.name = "probe";
                quads.frames.push_back({"white", {40.0f, 40.0f}, SpriteArtKind::Solid});
                Scene scene(engine);
                GameObject& eye = scene.CreateGameObject("camera");
                eye.transform().localPosition = {0.0f, 0.0f, -10.0f};
                Camera& camera = eye.AddComponent<Camera>();
                camera.orthographicSize = 5.0f;
                camera.backgroundColor = Color::Black();
                Probe probe{scene, camera, quads};
                build(probe);
                device.ScheduleScreenshot(1, file.string());
                scene.RunFrame();
                scene.RunFrame();
                kept.CopyFrom(engine.draws.List());
            }
            if (fromList) {
                device.ScheduleScreenshot(2, listFile.string());
                Input input;
                std::vector<bool> focusChanges;
                (void)device.BeginFrame(input, focusChanges);
                device.Render(kept);
                device.EndFrame();
            }
            _exit(device.FailedScreenshots() == 0 ? 0 : 4);
        }
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != kNoWindow) break;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    auto png = testing::StoredPng::Read(file);
    std::error_code ignored;
    fs::remove(file, ignored);
    if (fromList) {
        *fromList = testing::StoredPng::Read(listFile);
        fs::remove(listFile, ignored);
    }
    return png;
}

// The colour at (x, y) counted from the picture's top left.
std::array<int, 3> At(const testing::StoredPng& png, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = png.Pixel(x, y);
    return {p[0], p[1], p[2]};
}

void ExpectNear(std::array<int, 3> actual, std::array<int, 3> expected, int tolerance, const char* what) {
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " channel " << i;
}

class RendererProbe : public ::testing::Test {
protected:
    void SetUp() override {
        const testing::XServer& x = testing::XServer::Shared();
        if (x.display.empty()) GTEST_SKIP() << x.whyNot;
        display = x.display;
    }
    std::string display;
};

TEST_F(RendererProbe, HigherSortingOrdersDrawOnTopAndCamerasSkipLayersTheyDoNotDraw) {
    auto png = Render(display, [](Probe& p) {
        p.Quad({1, 0, 0, 1}, 2);
        p.Quad({0, 0, 1, 1}, 1);
        Sprite& hidden = p.Quad({0, 1, 0, 1}, 5);
        hidden.gameObject().SetLayer("UI");
        p.camera.cullingMask = ~(1u << p.scene.layers().NameToLayer("UI"));
    });
    ASSERT_TRUE(png);
    ExpectNear(At(*png, 160, 90), {255, 0, 0}, 3, "red over blue, green culled");
}

TEST_F(RendererProbe, SpritesFollowTheirTransformThroughTheRollingCamera) {
    // A small quad 3 units right of the centre; with the camera rolled a quarter turn
    // counter-clockwise the world's +x points down the screen (as Camera::WorldToScreenPoint has it).
    auto png = Render(display, [](Probe& p) {
        p.Quad({1, 1, 1, 1}, 0, {3.0f, 0.0f, 0.0f}, {0.02f, 0.02f});
        p.camera.transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    });
    ASSERT_TRUE(png);
    // 3 units of 5 (half the height) below the middle: 90 + 54 = row 144.
    ExpectNear(At(*png, 160, 144), {255, 255, 255}, 10, "quad shown below the centre");
    ExpectNear(At(*png, 160 + 54, 90), {0, 0, 0}, 3, "nothing where it would be unrolled");
}

TEST_F(RendererProbe, BlackFadeCoversTheViewWithItsColourAtItsAlpha) {
    struct Case {
        float alpha;
        std::array<int, 3> corner;
    };
    for (const Case& c :
         {Case{0.5f, {128, 128, 255}}, Case{0.0f, {255, 255, 255}}, Case{-1.0f, {255, 255, 255}}}) {
        auto png = Render(display, [&c](Probe& p) {
            p.Quad({1, 1, 1, 1}, 0);
            Sprite& overlay = p.Quad({1, 1, 1, 1}, 10, {}, {0.01f, 0.01f});  // its size does not matter
            overlay.material = &p.black;
            p.black.SetColor(Shader::PropertyToID("_Color"), {0, 0, 1, 1});
            // The renderer's block wins over the material's.
            overlay.MutablePropertyBlock().SetFloat(Shader::PropertyToID("_Alpha"), c.alpha);
            p.black.SetFloat(Shader::PropertyToID("_Alpha"), 1.0f);
        });
        ASSERT_TRUE(png);
        ExpectNear(At(*png, 5, 5), c.corner, 4,
                   ("alpha " + std::to_string(c.alpha) + ", in the corner").c_str());
    }
}

TEST_F(RendererProbe, PatternTransitionCoversInOrderOfItsTexture) {
    struct Case {
        float cutoff;
        std::array<int, 3> centre;
        std::array<int, 3> corner;
    };
    const Case cases[] = {{0.0f, {255, 255, 255}, {255, 255, 255}},
                          {0.5f, {0, 255, 0}, {255, 255, 255}},  // the spiral starts at the centre
                          {1.0f, {0, 255, 0}, {0, 255, 0}}};
    for (const Case& c : cases) {
        auto png = Render(display, [&c](Probe& p) {
            p.Quad({1, 1, 1, 1}, 0);
            Sprite& overlay = p.Quad({1, 1, 1, 1}, 10);
            overlay.material = &p.pattern;
            PropertyBlock& block = overlay.MutablePropertyBlock();
            block.SetColor(Shader::PropertyToID("_Color"), {0, 1, 0, 1});
            block.SetTexture(Shader::PropertyToID("_TransitionTex"), 2);
            block.SetFloat(Shader::PropertyToID("_Cutoff"), c.cutoff);
        });
        ASSERT_TRUE(png);
        ExpectNear(At(*png, 160, 90), c.centre, 40, "centre");
        ExpectNear(At(*png, 2, 2), c.corner, 40, "corner");
    }
}

TEST_F(RendererProbe, ACharacterIsDrawnAsTheArtItNamesWhateverItsObjectIsCalled) {
    // Object names that once chose a picture of their own ("tutorial" drew a sign). Side by side,
    // 5 units (90 pixels) apart: two grunts named differently above, a "grunt" drawn as a sign below.
    auto png = Render(display, [](Probe& p) {
        static SkeletonData model;
        model.name = "model";
        model.clips = {{"idle", 1.0f, {}}};
        auto character = [&p](const char* objectName, const char* art, Vector3 position) {
            GameObject& object = p.scene.CreateGameObject(objectName);
            object.transform().localPosition = position;
            object.AddComponent<MeshRenderer>().art = art;
            object.AddComponent<SkeletonAnimation>().skeletonDataAsset = &model;
        };
        character("grunt", "grunt", {-5.0f, 2.5f, 0.0f});
        character("tutorialEnemy1", "grunt", {0.0f, 2.5f, 0.0f});
        character("grunt", "sign", {0.0f, -2.5f, 0.0f});
    });
    ASSERT_TRUE(png);
    // 60 x 72 pixels around a figure's centre, at (cx, cy) from the top left.
    auto region = [&](std::uint32_t cx, std::uint32_t cy) {
        std::vector<std::array<int, 3>> pixels;
        for (std::uint32_t y = cy - 36; y < cy + 36; ++y) {
            for (std::uint32_t x = cx - 30; x < cx + 30; ++x) pixels.push_back(At(*png, x, y));
        }
        return pixels;
    };
    const auto grunt = region(70, 45), tutorialGrunt = region(160, 45), sign = region(160, 135);
    EXPECT_EQ(grunt, tutorialGrunt);
    std::size_t lit = 0, differing = 0;
    for (std::size_t i = 0; i < grunt.size(); ++i) {
        lit += grunt[i][0] + grunt[i][1] + grunt[i][2] > 120 ? 1 : 0;
        differing += grunt[i] != sign[i] ? 1 : 0;
    }
    EXPECT_GT(lit, grunt.size() / 50);  // a figure is there
    EXPECT_GT(differing, grunt.size() / 10);
}

TEST_F(RendererProbe, TheSpiralGrowsWithoutASeam) {
    // A front that jumps shows as neighbouring rows that differ over a long stretch; a smooth
    // front crosses between two rows over a short one.
    for (const float cutoff : {0.35f, 0.5f, 0.65f}) {
        auto png = Render(display, [cutoff](Probe& p) {
            p.Quad({1, 1, 1, 1}, 0);
            Sprite& overlay = p.Quad({1, 1, 1, 1}, 10);
            overlay.material = &p.pattern;
            PropertyBlock& block = overlay.MutablePropertyBlock();
            block.SetColor(Shader::PropertyToID("_Color"), {0, 0, 0, 1});
            block.SetTexture(Shader::PropertyToID("_TransitionTex"), 2);
            block.SetFloat(Shader::PropertyToID("_Cutoff"), cutoff);
        });
        ASSERT_TRUE(png);
        auto covered = [&](std::uint32_t x, std::uint32_t y) { return At(*png, x, y)[1] < 128; };
        std::uint32_t coveredPixels = 0, widest = 0, widestRow = 0;
        for (std::uint32_t y = 0; y < png->height; ++y) {
            std::uint32_t differing = 0;
            for (std::uint32_t x = 0; x < png->width; ++x) {
                coveredPixels += covered(x, y) ? 1 : 0;
                if (y > 0 && covered(x, y) != covered(x, y - 1)) ++differing;
            }
            if (differing > widest) {
                widest = differing;
                widestRow = y;
            }
        }
        EXPECT_GT(coveredPixels, 0u) << "cut-off " << cutoff;
        EXPECT_LT(coveredPixels, png->width * png->height) << "cut-off " << cutoff;
        EXPECT_LE(widest, png->width / 5)
            << "cut-off " << cutoff << ", rows " << widestRow - 1 << " and " << widestRow;
    }
}

TEST_F(RendererProbe, GaugeLightsItsBarUpToTheCutoff) {
    auto png = Render(display, [](Probe& p) {
        Sprite& gauge = p.Quad({1, 1, 1, 1}, 0, {}, {0.4f, 0.2f});  // a 16 x 8 bar across the middle
        gauge.material = &p.gauge;
        gauge.MutablePropertyBlock().SetColor(Shader::PropertyToID("_Color"), {1, 0, 0, 1});
        gauge.MutablePropertyBlock().SetTexture(Shader::PropertyToID("_TransitionTex"), 1);
        gauge.MutablePropertyBlock().SetFloat(Shader::PropertyToID("_Cutoff"), 0.5f);
    });
    ASSERT_TRUE(png);
    EXPECT_GT(At(*png, 160 - 64, 90)[0], 200);  // a quarter of the bar in: lit
    EXPECT_LT(At(*png, 160 + 64, 90)[0], 100);  // three quarters in: only the faint track
    EXPECT_GT(At(*png, 160 + 64, 90)[0], 20);
    ExpectNear(At(*png, 160, 10), {0, 0, 0}, 3, "above the bar");
}

TEST_F(RendererProbe, FillFlashTintsTheSpriteByItsPhase) {
    auto png = Render(display, [](Probe& p) {
        Sprite& sprite = p.Quad({1, 1, 1, 1}, 0);
        sprite.material = &p.flash;
        sprite.MutablePropertyBlock().SetColor(Shader::PropertyToID("_FillColor"), {0, 1, 0, 1});
        sprite.MutablePropertyBlock().SetFloat(Shader::PropertyToID("_FillPhase"), 0.5f);
    });
    ASSERT_TRUE(png);
    ExpectNear(At(*png, 160, 90), {128, 255, 128}, 4, "white half way to green");
}

TEST_F(RendererProbe, TheArenaFloorIsDrawnAsItsShapes) {
    // The floor's disc (28 units across) is of one colour with faint rings 28/6.2 units apart;
    // at 18 pixels a unit the first ring crosses row 90 at column 241.
    const std::array<int, 3> disc{18, 13, 36};
    const auto floor = [](Probe& p, Vector3 position) -> Sprite& {
        p.quads.frames.push_back({"arena_floor", {56.0f, 56.0f}, SpriteArtKind::ArenaFloor});
        Sprite& sprite = p.Quad({1, 1, 1, 1}, 0, position);
        sprite.SetSprite(p.quads, "arena_floor");
        return sprite;
    };
    auto whole = Render(display, [&](Probe& p) { floor(p, {}); });
    ASSERT_TRUE(whole);
    ExpectNear(At(*whole, 160, 90), disc, 3, "the disc fills the view");
    EXPECT_GT(At(*whole, 241, 90)[2], disc[2] + 10) << "the first ring";

    // Moved right until its edge crosses the view at column 142: only part of it is drawn.
    auto edge = Render(display, [&](Probe& p) { floor(p, {27.0f, 0.0f, 0.0f}); });
    ASSERT_TRUE(edge);
    ExpectNear(At(*edge, 100, 60), {0, 0, 0}, 3, "beyond the edge");
    ExpectNear(At(*edge, 200, 60), disc, 3, "inside the edge");
    EXPECT_GT(At(*edge, 142, 60)[2], disc[2] + 30) << "the bright rim";
    // Drawn first after the camera's clear, the floor fills the view and draws what lies round
    // its disc; after anything else it draws its disc: both leave the same picture.
    auto second = Render(display, [&](Probe& p) {
        floor(p, {27.0f, 0.0f, 0.0f}).sortingOrder = 1;
        p.Quad({1, 1, 1, 1}, 0, {-20.0f, 0.0f, 0.0f}, {0.01f, 0.01f});
    });
    ASSERT_TRUE(second);
    std::size_t different = 0;
    for (std::uint32_t y = 0; y < 180; ++y) {
        for (std::uint32_t x = 0; x < 320; ++x) {
            const auto a = At(*edge, x, y), b = At(*second, x, y);
            for (std::size_t i = 0; i < 3; ++i) different += std::abs(a[i] - b[i]) > 1 ? 1 : 0;
        }
    }
    EXPECT_EQ(different, 0u);

    auto flashed = Render(display, [&](Probe& p) {
        Sprite& sprite = floor(p, {});
        sprite.material = &p.flash;
        sprite.MutablePropertyBlock().SetColor(Shader::PropertyToID("_FillColor"), {1, 1, 1, 1});
        sprite.MutablePropertyBlock().SetFloat(Shader::PropertyToID("_FillPhase"), 1.0f);
    });
    ASSERT_TRUE(flashed);
    ExpectNear(At(*flashed, 160, 90), {255, 255, 255}, 3, "flashed white");
}

TEST_F(RendererProbe, WaveIgnoresInactiveSlotsAndDisplacesAroundActiveOnes) {
    // A striped scene rendered into a texture and drawn through the wave material.
    const auto scene = [](bool active) {
        return [active](Probe& p) {
            Stripes(p);
            WaveRings rings;
            rings.positions[0] = {0.5f, 0.5f, 0.0f, 0.0f};
            rings.radius[0] = 0.3f;
            rings.sizes[0] = 0.6f;
            rings.actives[0] = active ? 1.0f : 0.0f;
            ThroughWave(p, 0.05f, rings);
        };
    };
    const auto plain = Render(display, Stripes);
    const auto inactive = Render(display, scene(false));
    const auto active = Render(display, scene(true));
    ASSERT_TRUE(plain && inactive && active);
    // Drawing through a texture may shift edges by a rounding; a ring moves whole stripes.
    const auto moved = [&](const testing::StoredPng& picture) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < plain->rgba.size(); ++i)
            count += std::abs(plain->rgba[i] - picture.rgba[i]) > 48 ? 1 : 0;
        return count;
    };
    EXPECT_EQ(moved(*inactive), 0u);
    EXPECT_GT(moved(*active), 300u);
    // Only around the ring: 27 pixels out from the middle, and two and a half of its 9-pixel widths.
    for (std::uint32_t y = 0; y < 180; ++y) {
        for (std::uint32_t x = 0; x < 320; ++x) {
            const float dx = static_cast<float>(x) - 160.0f, dy = static_cast<float>(y) - 90.0f;
            if (dx * dx + dy * dy < 60.0f * 60.0f) continue;
            ExpectNear(At(*active, x, y), At(*plain, x, y), 48, "past the ring's reach");
        }
    }
}

TEST_F(RendererProbe, RingsOfAnySlotsWaveTheirOwnSurroundingsAsTheyDoAlone) {
    // Two rings whose reaches overlap in the middle, in slots other than the first.
    constexpr std::size_t kLeft = 2, kRight = 5;
    const auto scene = [](bool left, bool right) {
        return [left, right](Probe& p) {
            Stripes(p);
            WaveRings rings;
            rings.positions[kLeft] = {110.0f / 320.0f, 0.5f, 0.0f, 0.0f};
            rings.positions[kRight] = {190.0f / 320.0f, 0.5f, 0.0f, 0.0f};
            rings.radius[kLeft] = rings.radius[kRight] = 0.3f;
            rings.sizes[kLeft] = rings.sizes[kRight] = 0.6f;
            rings.actives[kLeft] = left ? 1.0f : 0.0f;
            rings.actives[kRight] = right ? 1.0f : 0.0f;
            ThroughWave(p, 0.05f, rings);
        };
    };
    const auto both = Render(display, scene(true, true));
    const auto leftOnly = Render(display, scene(true, false));
    const auto rightOnly = Render(display, scene(false, true));
    ASSERT_TRUE(both && leftOnly && rightOnly);
    // A ring reaches 60 pixels from its centre; a tile's field takes in its neighbours' rings.
    const auto within = [](std::uint32_t x, std::uint32_t y, float centre, float distance) {
        const float dx = static_cast<float>(x) - centre, dy = static_cast<float>(y) - 90.0f;
        return dx * dx + dy * dy < distance * distance;
    };
    // Linear filtering may round a colour by a step where nothing moves; a ring moves stripes.
    const auto moved = [](std::array<int, 3> a, std::array<int, 3> b) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (std::abs(a[i] - b[i]) > 48) return true;
        }
        return false;
    };
    std::size_t leftMoved = 0, rightMoved = 0;
    for (std::uint32_t y = 0; y < 180; ++y) {
        for (std::uint32_t x = 0; x < 320; ++x) {
            if (within(x, y, 110.0f, 60.0f) && !within(x, y, 190.0f, 100.0f)) {
                ExpectNear(At(*both, x, y), At(*leftOnly, x, y), 2, "around the left ring alone");
                leftMoved += moved(At(*both, x, y), At(*rightOnly, x, y)) ? 1 : 0;
            }
            if (within(x, y, 190.0f, 60.0f) && !within(x, y, 110.0f, 100.0f)) {
                ExpectNear(At(*both, x, y), At(*rightOnly, x, y), 2, "around the right ring alone");
                rightMoved += moved(At(*both, x, y), At(*leftOnly, x, y)) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(leftMoved, 100u);
    EXPECT_GT(rightMoved, 100u);
    // Where both reach, the picture is neither ring's alone.
    std::size_t mixed = 0;
    for (std::uint32_t y = 60; y < 120; ++y) {
        for (std::uint32_t x = 130; x < 170; ++x) {
            const auto colour = At(*both, x, y);
            mixed += moved(colour, At(*leftOnly, x, y)) && moved(colour, At(*rightOnly, x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(mixed, 8u);
}

TEST_F(RendererProbe, BarsDrawnOverThePictureFromEdgeToEdgeAreLeftOutOfItWithoutAGap) {
    // A red picture through a strong ring centred on the edge of a white bar along the bottom,
    // 36 pixels high, drawn over it by a later camera.
    auto png = Render(display, [](Probe& p) {
        p.Quad({1, 0, 0, 1}, 0);
        Sprite& bar = p.Quad({1, 1, 1, 1}, 0, {0.0f, -4.0f, 0.0f}, {0.5f, 0.05f});
        bar.gameObject().SetLayer("UI");
        const int barLayer = p.scene.layers().NameToLayer("UI");
        p.camera.cullingMask = ~(1u << barLayer);
        WaveRings rings;
        rings.positions[0] = {0.5f, 0.2f, 0.0f, 0.0f};
        rings.radius[0] = 0.1f;
        rings.sizes[0] = 1.0f;
        rings.actives[0] = 1.0f;
        ThroughWave(p, 0.2f, rings);
        GameObject& eye = p.scene.CreateGameObject("bar camera");
        eye.transform().localPosition = {0.0f, 0.0f, -10.0f};
        Camera& overlay = eye.AddComponent<Camera>();
        overlay.orthographicSize = 5.0f;
        overlay.depth = 1.0f;
        overlay.clearColor = false;
        overlay.cullingMask = 1u << barLayer;
    });
    ASSERT_TRUE(png);
    for (std::uint32_t x = 0; x < 320; x += 7) {
        ExpectNear(At(*png, x, 170), {255, 255, 255}, 4, "the bar");
        // Picture right up to the bar, however far the ring pulls: no row of it is missing.
        for (std::uint32_t y = 100; y < 144; ++y) EXPECT_GT(At(*png, x, y)[0], 200) << x << ", " << y;
    }
}

TEST_F(RendererProbe, ACopyLeavesOutOnlyWhatLaterCamerasDrawOpaquelyOverIt) {
    // A red picture copied to the screen, then a white quad over the left half from a screen
    // camera drawn after the copy (depth 1) or before it (depth -1).
    struct Case {
        const char* what;
        float depth;
        float alpha;
        std::array<int, 3> left;
    };
    for (const Case& c : {Case{"opaque, after", 1.0f, 1.0f, {255, 255, 255}},
                          Case{"half transparent, after", 1.0f, 0.5f, {255, 128, 128}},
                          Case{"opaque, before", -1.0f, 1.0f, {255, 0, 0}}}) {
        auto png = Render(display, [&c](Probe& p) {
            p.Quad({1, 0, 0, 1}, 0);
            // 10 units wide quad frames of 40: a quarter of a frame covers the left half.
            Sprite& half = p.Quad({1, 1, 1, c.alpha}, 0, {-4.4444f, 0.0f, 0.0f}, {0.2222f, 0.25f});
            half.gameObject().SetLayer("UI");
            const int overlayLayer = p.scene.layers().NameToLayer("UI");
            p.camera.cullingMask = ~(1u << overlayLayer);
            static RenderTexture target{320, 180, 16, 0};
            static Material copy{ShaderId::Plain};
            p.camera.targetTexture = &target;
            PostEffect& post = p.camera.gameObject().AddComponent<PostEffect>();
            post.source = &target;
            post.material = &copy;
            GameObject& eye = p.scene.CreateGameObject("overlay camera");
            eye.transform().localPosition = {0.0f, 0.0f, -10.0f};
            Camera& overlay = eye.AddComponent<Camera>();
            overlay.orthographicSize = 5.0f;
            overlay.depth = c.depth;
            overlay.clearColor = false;
            overlay.cullingMask = 1u << overlayLayer;
        });
        ASSERT_TRUE(png) << c.what;
        ExpectNear(At(*png, 40, 90), c.left, 4, c.what);
        ExpectNear(At(*png, 280, 90), {255, 0, 0}, 4, c.what);
    }
}

TEST_F(RendererProbe, APictureSharingATextureEndsAtItsEdgeAsOneWithATextureOfItsOwn) {
    // A small opaque frame (packed with others) magnified 5 times: 90 pixels across the centre,
    // from column 115 to 205 and row 45 to 135. Linear filtering at its edge must read only it.
    // It flashes white, so it is drawn from its texture (a picture of one colour is not).
    auto png = Render(display, [](Probe& p) {
        p.quads.frames.push_back({"quad", {1.0f, 1.0f}, SpriteArtKind::Solid});
        p.quads.frames.push_back({"glow", {1.0f, 1.0f}, SpriteArtKind::Glow});
        Sprite& small = p.Quad({1, 1, 1, 1}, 0, {}, {5.0f, 5.0f});
        small.SetSprite(p.quads, "quad");
        small.material = &p.flash;
        small.MutablePropertyBlock().SetColor(Shader::PropertyToID("_FillColor"), {1, 1, 1, 1});
        small.MutablePropertyBlock().SetFloat(Shader::PropertyToID("_FillPhase"), 0.5f);
    });
    ASSERT_TRUE(png);
    ExpectNear(At(*png, 160, 90), {255, 255, 255}, 2, "inside");
    ExpectNear(At(*png, 115, 90), {255, 255, 255}, 2, "half a pixel inside the left edge");
    ExpectNear(At(*png, 204, 90), {255, 255, 255}, 2, "half a pixel inside the right edge");
    ExpectNear(At(*png, 160, 45), {255, 255, 255}, 2, "half a pixel inside the top edge");
    ExpectNear(At(*png, 160, 134), {255, 255, 255}, 2, "half a pixel inside the bottom edge");
    ExpectNear(At(*png, 113, 90), {0, 0, 0}, 2, "outside");
}

TEST_F(RendererProbe, TheFrameIsDrawnTheSameFromItsDrawListAloneAfterTheSceneIsGone) {
    // A bit of everything: a picture through the wave with a live ring, a tinted and a flashed
    // sprite, a gauge, a character, words and a half-done fade.
    std::optional<testing::StoredPng> fromList;
    auto png = Render(
        display,
        [](Probe& p) {
            Stripes(p);
            WaveRings rings;
            rings.positions[0] = {0.5f, 0.5f, 0.0f, 0.0f};
            rings.radius[0] = 0.4f;
            rings.sizes[0] = 1.0f;
            rings.actives[0] = 1.0f;
            ThroughWave(p, 0.05f, rings);
            p.Quad({0.2f, 0.6f, 1.0f, 0.7f}, 1, {-3.0f, 2.0f, 0.0f}, {0.05f, 0.05f});
            Sprite& flashed = p.Quad({1, 0, 0, 1}, 1, {3.0f, 2.0f, 0.0f}, {0.05f, 0.05f});
            flashed.material = &p.flash;
            flashed.MutablePropertyBlock().SetFloat(Shader::PropertyToID("_FillPhase"), 0.5f);
            Sprite& gauge = p.Quad({1, 1, 1, 1}, 2, {0.0f, -3.5f, 0.0f}, {0.15f, 0.02f});
            gauge.material = &p.gauge;
            gauge.MutablePropertyBlock().SetFloat(Shader::PropertyToID("_Cutoff"), 0.6f);
            static SkeletonData model;
            model.name = "model";
            model.clips = {{"idle", 1.0f, {}}};
            GameObject& figure = p.scene.CreateGameObject("figure");
            figure.AddComponent<MeshRenderer>().art = "grunt";
            figure.AddComponent<SkeletonAnimation>().skeletonDataAsset = &model;
            GameObject& words = p.scene.CreateGameObject("words");
            words.transform().localPosition = {0.0f, 3.5f, 0.0f};
            TextMesh& text = words.AddComponent<TextMesh>();
            text.text = "SCORE 42";
            text.characterSize = 0.6f;
            text.sortingOrder = 3;
            Sprite& fade = p.Quad({1, 1, 1, 1}, 4);
            fade.material = &p.black;
            fade.MutablePropertyBlock().SetFloat(Shader::PropertyToID("_Alpha"), 0.3f);
        },
        &fromList);
    ASSERT_TRUE(png);
    ASSERT_TRUE(fromList);
    ASSERT_EQ(png->width, fromList->width);
    ASSERT_EQ(png->height, fromList->height);
    std::size_t differing = 0, lit = 0;
    for (std::uint32_t y = 0; y < png->height; ++y) {
        for (std::uint32_t x = 0; x < png->width; ++x) {
            const auto a = At(*png, x, y);
            differing += a != At(*fromList, x, y) ? 1 : 0;
            lit += a[0] + a[1] + a[2] > 60 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, png->width * png->height / 20) << "the scene drew something";
    EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace twintilt
