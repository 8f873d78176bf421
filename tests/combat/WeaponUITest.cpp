/*
 * Runs a WeaponUI through simulated time and checks the icon frame, the root's scale and the
 * gauge's _Cutoff at chosen moments. Show puts the icon in at scale 0, grows it to 1 and then
 * fills the gauge from 0 to 1. Until IsFilling turns false, UpdateGauge leaves the gauge alone;
 * afterwards it shows the share the magazine has left. An empty magazine or a Hide clears the
 * display, and a new Show must win over whatever is still running.
 */
#include <gtest/gtest.h>

#include "combat/WeaponMagazine.h"
#include "combat/WeaponUI.h"
#include "platform/Shader.h"
#include "support/CombatRig.h"

namespace twintilt::testing {
namespace {

class WeaponUITest : public ::testing::Test {
protected:
    CombatWorld combat;
    TestWorld& world = combat.world;
    WeaponUI& ui = world.Create("weaponUI").AddComponent<WeaponUI>();
    Sprite& icon = world.Create("icon", &ui.gameObject()).AddComponent<Sprite>();
    MeshRenderer& gauge = world.Create("gauge", &ui.gameObject()).AddComponent<MeshRenderer>();
    const Color magenta{1.0f, 0.0f, 1.0f, 1.0f};

    void SetUp() override {
        ui.spriteCollectionData = &combat.content.atlas;
        ui.icon = &icon;
        ui.gaugeRenderer = &gauge;
        ui.gaugeTexture = 42;
        // Starts with a real frame, so finding "none" after the step proves that creation cleared
        // it.
        icon.SetSprite(combat.content.atlas, "rapid");
        world.Step();
    }

    [[nodiscard]] float Cutoff() const {
        // The fallback of -1 lies outside 0..1, so a cutoff that was not written cannot pass for
        // an empty gauge.
        return gauge.PropertyBlockRef().GetFloat(Shader::PropertyToID("_Cutoff"), -1.0f);
    }
    [[nodiscard]] float Scale() const { return ui.transform().localScale.x; }
};

TEST_F(WeaponUITest, CreatedWithAnEmptyHiddenGaugeAndNoIcon) {
    EXPECT_FALSE(gauge.enabled);
    EXPECT_FLOAT_EQ(Cutoff(), 0.0f);
    EXPECT_EQ(gauge.PropertyBlockRef().GetTexture(Shader::PropertyToID("_TransitionTex")), 42);
    EXPECT_EQ(icon.CurrentFrame(), "none");
    EXPECT_FALSE(ui.IsFilling());
}

TEST_F(WeaponUITest, ShowPopsInEmptyThenFillsTheGauge) {
    ui.Show("lance", magenta);
    EXPECT_EQ(icon.CurrentFrame(), "lance");
    EXPECT_TRUE(gauge.enabled);
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    EXPECT_TRUE(ui.IsFilling());
    EXPECT_EQ(gauge.PropertyBlockRef().GetColor(Shader::PropertyToID("_Color"), {}), magenta);

    world.StepSeconds(0.1f);
    EXPECT_GT(Scale(), 0.0f);
    EXPECT_FLOAT_EQ(Cutoff(), 0.0f);
    world.StepSeconds(0.1f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    world.StepSeconds(0.1f);
    EXPECT_GT(Cutoff(), 0.0f);
    EXPECT_LT(Cutoff(), 1.0f);
    EXPECT_TRUE(ui.IsFilling());

    // The magazine is not shown while filling.
    WeaponMagazine magazine(10.0f);
    // 9 of 10 seconds used leaves 0.1, which must not replace the higher fill value yet; the same
    // call after the fill does show it.
    magazine.UpdateTime(9.0f);
    ui.UpdateGauge(magazine);
    EXPECT_GT(Cutoff(), 0.1f);

    world.StepSeconds(0.12f);
    EXPECT_FALSE(ui.IsFilling());
    EXPECT_FLOAT_EQ(Cutoff(), 1.0f);
    ui.UpdateGauge(magazine);
    EXPECT_NEAR(Cutoff(), 0.1f, 1e-5f);
}

TEST_F(WeaponUITest, EmptyMagazineHidesGaugeAtOnceAndIconAfterItsShrink) {
    ui.Show("lance", magenta);
    world.StepSeconds(0.5f);
    WeaponMagazine magazine(1.0f);
    magazine.UpdateTime(1.5f);
    ui.UpdateGauge(magazine);
    EXPECT_FALSE(gauge.enabled);
    EXPECT_FLOAT_EQ(Cutoff(), 0.0f);
    world.StepSeconds(0.15f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    world.StepSeconds(0.1f);
    // At 0.25 s the icon is still there; it goes once the scale has reached 0, by 0.37 s.
    EXPECT_EQ(icon.CurrentFrame(), "lance");
    world.StepSeconds(0.12f);
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    EXPECT_EQ(icon.CurrentFrame(), "none");
}

TEST_F(WeaponUITest, ShowDuringAHideKeepsTheNewIcon) {
    ui.Show("lance", magenta);
    world.StepSeconds(0.5f);
    ui.Hide(false);
    world.StepSeconds(0.2f);
    // If the ending of the old hide still ran after this Show, it would replace "rapid" with
    // "none".
    ui.Show("rapid", magenta);
    world.StepSeconds(0.5f);
    EXPECT_EQ(icon.CurrentFrame(), "rapid");
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    EXPECT_TRUE(gauge.enabled);
}

TEST_F(WeaponUITest, SecondShowRestartsFromThePopIn) {
    ui.Show("lance", magenta);
    world.StepSeconds(1.0f);
    ui.Show("rapid", magenta);
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    EXPECT_FLOAT_EQ(Cutoff(), 0.0f);
    EXPECT_TRUE(ui.IsFilling());

    // A show in the middle of a fill: the old fill must not end the new pop-in early.
    world.StepSeconds(0.3f);
    ui.Show("lance", magenta);
    world.StepSeconds(0.15f);
    // This is 0.45 s after the interrupted Show, past the 0.42 s by which its fill would have
    // ended, so a surviving fill would show here as a raised cutoff.
    EXPECT_TRUE(ui.IsFilling());
    EXPECT_FLOAT_EQ(Cutoff(), 0.0f);
    world.StepSeconds(0.3f);
    EXPECT_FALSE(ui.IsFilling());
    EXPECT_FLOAT_EQ(Cutoff(), 1.0f);
}

TEST_F(WeaponUITest, ImmediateHideOfANeverShownDisplay) {
    ui.Hide(true);
    world.Step();
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    EXPECT_FALSE(gauge.enabled);
    EXPECT_EQ(icon.CurrentFrame(), "none");
}

}  // namespace
}  // namespace twintilt::testing
