/*
 * Builds small scenes, steps them and reads the draw list that reached the device, to check that
 * it describes a frame in plain values. A list holds passes, each with a target and a range of
 * records, while names are looked up through Chars. The tests cover sorting and culling, where
 * shader values come from, characters and texts, render targets, and the switch that turns
 * building off. The device must ask for the list through wantsDrawList, which the fixture sets
 * before any step.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/DrawList.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/RenderTexture.h"
#include "platform/Shader.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SkeletonData.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"
#include "platform/TextMesh.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

class DrawListTest : public ::testing::Test {
protected:
    DrawListTest() {
        sheet.name = "sheet";
        sheet.frames = {{"square", {2.0f, 2.0f}}};
        GameObject& eye = world.Create("camera");
        eye.transform().localPosition = {0.0f, 0.0f, -10.0f};
        camera = &eye.AddComponent<Camera>();
        world.device.wantsDrawList = true;
    }
    // Makes a sprite of 2 by 2 units from the sheet; the order also goes into the object's name.
    // Callers change the returned sprite before the next step.
    Sprite& Square(int order, Vector3 position = {}) {
        GameObject& object = world.Create("square " + std::to_string(order));
        object.transform().localPosition = position;
        Sprite& sprite = object.AddComponent<Sprite>();
        sprite.collection = &sheet;
        sprite.SetSprite("square");
        sprite.sortingOrder = order;
        return sprite;
    }
    [[nodiscard]] const DrawList& List() const { return world.device.LastDrawList(); }
    // Turns a pass's first index and count into pointers to its records. The pointers lead into
    // the device's last list, so the tests read them before stepping again.
    [[nodiscard]] std::vector<const DrawRecord*> Records(std::size_t pass) const {
        std::vector<const DrawRecord*> out;
        const DrawPass& p = List().passes.at(pass);
        for (std::uint32_t i = p.first; i < p.first + p.count; ++i) out.push_back(&List().records[i]);
        return out;
    }

    // Declared before world so that it outlives the sprites that point to it.
    SpriteCollection sheet;
    testing::TestWorld world;
    Camera* camera = nullptr;
};

TEST_F(DrawListTest, ACameraDrawsItsLayersInSortingOrderWithPlacementsAndNamesAsValues) {
    // Created first but with the highest order, so finding it last shows that sortingOrder
    // decides, not creation.
    Sprite& late = Square(5, {1.0f, 2.0f, 0.0f});
    Square(1);
    Sprite& hidden = Square(3);
    hidden.gameObject().SetLayer("UI");
    // All bits are set but the one for UI, so the square of order 3 drops out from between the
    // other two.
    camera->cullingMask = ~(1u << world.scene.layers().NameToLayer("UI"));
    late.color = {1.0f, 0.5f, 0.25f, 0.5f};
    late.scale = {0.5f, 2.0f};
    world.Step();

    ASSERT_EQ(List().passes.size(), 1u);
    const DrawPass& pass = List().passes[0];
    EXPECT_EQ(pass.target, 0) << "the screen";
    const auto records = Records(0);
    ASSERT_EQ(records.size(), 2u) << "the culled layer is left out";
    // This is the square of order 1, left at the default position.
    EXPECT_EQ(records[0]->placement.origin, (Vector2{0.0f, 0.0f}));
    const DrawRecord& drawn = *records[1];
    EXPECT_EQ(drawn.kind, DrawKind::Picture);
    EXPECT_EQ(drawn.owner, late.GetInstanceID());
    EXPECT_EQ(drawn.placement.origin, (Vector2{1.0f, 2.0f}));
    EXPECT_EQ(drawn.size, (Vector2{2.0f, 2.0f}));
    EXPECT_EQ(drawn.scale, (Vector2{0.5f, 2.0f}));
    EXPECT_EQ(drawn.color.g, 0.5f);
    EXPECT_EQ(List().Chars(drawn.collection), "sheet");
    EXPECT_EQ(List().Chars(drawn.name), "square");
    // The view takes the world to clip space: the camera's centre to the middle.
    const Vector3 eye = camera->transform().position();
    // Elements 0, 3 and 6 are used as the x factor, the y factor and the offset that give the clip
    // x of a point.
    EXPECT_FLOAT_EQ(pass.view[0] * eye.x + pass.view[3] * eye.y + pass.view[6], 0.0f);
}

TEST_F(DrawListTest, ShaderValuesTakeTheBlockOverTheMaterialOverEachShadersDefault) {
    struct Case {
        ShaderId shader;
        DrawKind kind;
        Color color;  // what is drawn with nothing set
        float cutoff;
    };
    // Each row draws with a bare material, so what comes out is the shader's own default: full
    // white for a gauge, black with cutoff 0 for the two overlays. The shader also decides the
    // kind of the record.
    const Case cases[] = {
        {ShaderId::Gauge, DrawKind::Gauge, Color::White(), 1.0f},
        {ShaderId::BlackFade, DrawKind::Overlay, Color::Black(), 0.0f},
        {ShaderId::PatternTransition, DrawKind::Overlay, Color::Black(), 0.0f},
    };
    // Sprites keep raw pointers to their materials, and unique_ptr holds each material at a fixed
    // address while the vector grows.
    std::vector<std::unique_ptr<Material>> materials;
    for (const Case& c : cases) {
        Square(0).material = materials.emplace_back(std::make_unique<Material>(c.shader)).get();
    }
    Material flash{ShaderId::FillFlash};
    flash.SetFloat(Shader::PropertyToID("_FillPhase"), 0.25f);
    flash.SetColor(Shader::PropertyToID("_FillColor"), {0.0f, 1.0f, 0.0f, 1.0f});
    Sprite& flashed = Square(0);
    flashed.material = &flash;
    // The block sets the phase but not the colour, so one record shows both rules: 0.75 replaces
    // the material's 0.25, and the green still comes from the material.
    flashed.MutablePropertyBlock().SetFloat(Shader::PropertyToID("_FillPhase"), 0.75f);
    world.Step();

    const auto records = Records(0);
    // All squares share order 0 and are expected in the order of their creation, which lets
    // records[i] be matched with cases[i] and puts the flashed one last.
    ASSERT_EQ(records.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ShaderValues& values = records[i]->shading;
        EXPECT_EQ(records[i]->kind, cases[i].kind) << ShaderName(cases[i].shader);
        EXPECT_EQ(values.color, cases[i].color) << ShaderName(cases[i].shader);
        EXPECT_EQ(values.cutoff, cases[i].cutoff) << ShaderName(cases[i].shader);
    }
    EXPECT_EQ(records.back()->shading.fillPhase, 0.75f) << "the renderer's block wins";
    EXPECT_EQ(records.back()->shading.fillColor, (Color{0.0f, 1.0f, 0.0f, 1.0f})) << "the material fills in";
}

TEST_F(DrawListTest, CharactersAndTextsCarryWhatTheirPictureNeeds) {
    SkeletonData model;
    model.name = "model";
    model.clips = {{"idle", 2.0f, {}}};
    GameObject& figure = world.Create("anything");
    MeshRenderer& mesh = figure.AddComponent<MeshRenderer>();
    mesh.art = "grunt";
    mesh.figureSize = {2.0f, 3.0f};
    SkeletonAnimation& animation = figure.AddComponent<SkeletonAnimation>();
    animation.skeletonDataAsset = &model;
    animation.alpha = 1.5f;
    animation.flipX = true;
    TextMesh& text = world.Create("words").AddComponent<TextMesh>();
    text.text = "HELLO\nTHERE";
    text.anchor = TextAnchor::UpperLeft;
    // One above the character's default order, so the text is the second record.
    text.sortingOrder = 1;
    world.Step();
    // The clip starts after the first step, so the recorded time comes from the half second that
    // follows; the tolerance of 0.02 allows for whole frames.
    animation.state().SetAnimation(0, "idle", true);
    world.StepSeconds(0.5f);

    const auto records = Records(0);
    ASSERT_EQ(records.size(), 2u);
    const DrawRecord& character = *records[0];
    EXPECT_EQ(character.kind, DrawKind::Character);
    EXPECT_EQ(List().Chars(character.name), "grunt");
    EXPECT_EQ(List().Chars(character.clip), "idle");
    EXPECT_NEAR(character.time, 0.5f, 0.02f);
    EXPECT_EQ(character.duration, 2.0f);
    EXPECT_EQ(character.size, (Vector2{2.0f, 3.0f}));
    EXPECT_TRUE(character.flipX);
    EXPECT_EQ(character.color.a, 1.0f) << "alpha clamped";
    EXPECT_EQ(records[1]->kind, DrawKind::Text);
    EXPECT_EQ(List().Chars(records[1]->name), "HELLO\nTHERE");
    EXPECT_EQ(records[1]->anchor, TextAnchor::UpperLeft);
}

TEST_F(DrawListTest, ATargetIsNamedOnceAndOneMadeAtTheScreensSizeFollowsIt) {
    // Takes the screen's size at this moment, which is what makes it follow the later change to
    // 800 by 600.
    RenderTexture atScreen{world.device.screenWidth, world.device.screenHeight, 16, 0};
    RenderTexture small{64, 32, 16, 0};
    camera->targetTexture = &atScreen;
    world.Step();
    const int id = atScreen.id;
    // 0 stands for the screen, so a texture needs another number.
    EXPECT_NE(id, 0);
    EXPECT_EQ(List().passes[0].target, id);

    world.device.screenWidth = 800;
    world.device.screenHeight = 600;
    world.Step();
    // A new size must not give the texture a new number, or a device that keys its targets by
    // number would see a second one.
    EXPECT_EQ(atScreen.id, id);
    EXPECT_EQ(List().passes[0].targetWidth, 800);
    EXPECT_EQ(atScreen.height, 600);
    EXPECT_FLOAT_EQ(camera->aspect(), 800.0f / 600.0f);

    camera->targetTexture = &small;
    world.Step();
    EXPECT_NE(small.id, 0);
    // Two textures need different numbers to be told apart in the passes.
    EXPECT_NE(small.id, id);
    EXPECT_EQ(List().passes[0].targetWidth, 64) << "a target of its own size keeps it";
}

TEST_F(DrawListTest, NothingIsBuiltForADeviceThatDoesNotAsk) {
    Square(0);
    world.device.wantsDrawList = false;
    world.Step();
    // The engine's own list is checked as well as the device's, to show that the work is skipped
    // and not just the handing over.
    EXPECT_TRUE(world.engine.draws.List().passes.empty());
    EXPECT_TRUE(List().passes.empty());
    // The wish is read again as frames go by, so turning it on takes effect with the next step.
    world.device.wantsDrawList = true;
    world.Step();
    EXPECT_EQ(List().passes.size(), 1u);
}

}  // namespace
}  // namespace twintilt
