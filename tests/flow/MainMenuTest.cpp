/*
 * Runs the main menu in a simulated world: its touch buttons, its camera moves, and a character
 * who idles, drinks and releases a crushed can from a small pool. The fixture wires the whole
 * scene and steps one frame, after which the character is already idling but the buttons stay deaf
 * until Enable is called. Timing is checked by counting frames at 60 per second against the clip
 * lengths and event times set up in the fixture. Idle times and can speeds vary, so those tests
 * check ranges or wait for a state instead of expecting one exact frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "combat/PoolOfSprites.h"
#include "combat/PooledSprite.h"
#include "effects/GravityFloater.h"
#include "flow/MainMenuCan.h"
#include "flow/MainMenuCans.h"
#include "flow/MainMenuManager.h"
#include "flow/MainMenuPlayer.h"
#include "platform/BoxCollider2D.h"
#include "platform/GameObject.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SkeletonData.h"
#include "platform/Sprite.h"
#include "platform/TrackEntry.h"
#include "platform/Transform.h"
#include "widgets/ButtonRig.h"
#include "widgets/TouchWorldButton.h"

namespace twintilt::testing {
namespace {

class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        character.name = "drinker";
        // The can is tied to the event at 1.6 s, not to the earlier "sip" at 0.5 s. Having both in
        // the clip means that a player reacting to the wrong event would release a can too soon.
        character.clips = {{"idle", 1.2f, {}}, {"drink", 2.4f, {{"sip", 0.5f}, {"lata_aplastada", 1.6f}}}};

        GameObject& root = world.Create("mainMenu");
        menu = &root.AddComponent<MainMenuManager>();
        menu->mainCamera = rig.camera;
        pivot = &world.Create("cameraPivot").transform();
        menuSpot = &world.Create("menuPosition").transform();
        menuSpot->SetPosition({0.0f, 40.0f, -10.0f});
        menu->cameraPivot = pivot;
        menu->mainMenuPosition = menuSpot;
        menu->startButton = &AddWorldButton("start", kStart, root);
        menu->dailyButton = &AddWorldButton("daily", kDaily, root);
        menu->optionsButton = &AddWorldButton("options", kOptions, root);
        menu->scoresButton = &AddWorldButton("scores", kScores, root);
        decoration = &world.Create("decoration", &root).AddComponent<GravityFloater>();
        menu->floaters = {decoration};

        GameObject& poolObject = world.Create("cans", &root);
        pool = &poolObject.AddComponent<PoolOfSprites>();
        // The order of the pool matters to the tests: cans[0] is pushed first and is the one
        // expected when both are free. The sprite and floater that the tests read through each can
        // are not assigned here, so the can has to find them itself.
        for (std::size_t i = 0; i < cans.size(); ++i) {
            GameObject& can = world.Create("can" + std::to_string(i), &poolObject);
            can.AddComponent<Sprite>();
            pool->pooledSprites.push_back(&can.AddComponent<PooledSprite>());
            can.AddComponent<GravityFloater>();
            cans[i] = &can.AddComponent<MainMenuCan>();
        }

        GameObject& drinker = world.Create("drinker", &root);
        skeleton = &drinker.AddComponent<SkeletonAnimation>();
        skeleton->skeletonDataAsset = &character;
        player = &drinker.AddComponent<MainMenuPlayer>();
        player->cans = pool;
        player->canPosition = &world.Create("canSpot", &root).transform();
        player->canPosition->SetPosition(kCanSpot);
        menu->players = {player};

        menu->OnStartGame.Subscribe<&RaiseCounter::Count<MenuEventArgs>>(&starts);
        menu->OnDailyGame.Subscribe<&RaiseCounter::Count<MenuEventArgs>>(&dailyStarts);
        menu->OnOptions.Subscribe<&RaiseCounter::Count<MenuEventArgs>>(&optionPresses);
        menu->OnScores.Subscribe<&RaiseCounter::Count<MenuEventArgs>>(&scorePresses);
        world.Step();
    }

    TouchWorldButton& AddWorldButton(const std::string& name, Vector3 at, GameObject& parent) {
        GameObject& object = world.Create(name, &parent);
        object.transform().SetPosition(at);
        BoxCollider2D& box = object.AddComponent<BoxCollider2D>();
        box.size = {2.0f, 2.0f};
        TouchWorldButton& button = object.AddComponent<TouchWorldButton>();
        button.box = &box;
        return button;
    }

    void TapAt(Vector3 worldPoint) {
        const Vector2 at = rig.Screen(worldPoint);
        world.Tap(at.x, at.y);
        world.Step();
    }

    [[nodiscard]] std::string Clip() const { return std::string(skeleton->AnimationName()); }

    // Frames until the character starts drinking, at most `limit`; -1 if it never does.
    int FramesUntilDrink(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            world.Step();
            if (Clip() == "drink") return frame;
        }
        return -1;
    }

    [[nodiscard]] int ActiveCans() const {
        int count = 0;
        for (const MainMenuCan* can : cans) count += can->sprite->IsActive() ? 1 : 0;
        return count;
    }

    // Neighbouring centres are at least 10 units apart and each box reaches 1 unit from its
    // centre, so a tap on one button cannot also hit another.
    static constexpr Vector3 kStart{-10.0f, -5.0f, 0.0f};
    static constexpr Vector3 kDaily{-10.0f, 5.0f, 0.0f};
    static constexpr Vector3 kOptions{0.0f, -5.0f, 0.0f};
    static constexpr Vector3 kScores{10.0f, -5.0f, 0.0f};
    static constexpr Vector3 kCanSpot{3.0f, 4.0f, 0.0f};
    TestWorld world;
    ButtonRig rig{world};
    SkeletonData character;
    MainMenuManager* menu = nullptr;
    Transform* pivot = nullptr;
    Transform* menuSpot = nullptr;
    GravityFloater* decoration = nullptr;
    PoolOfSprites* pool = nullptr;
    std::array<MainMenuCan*, 2> cans{};
    SkeletonAnimation* skeleton = nullptr;
    MainMenuPlayer* player = nullptr;
    RaiseCounter starts;
    RaiseCounter dailyStarts;
    RaiseCounter optionPresses;
    RaiseCounter scorePresses;
};

TEST_F(MainMenuTest, ButtonsRespondOnlyBetweenEnableAndDisable) {
    EXPECT_EQ(menu->startButton->mainCamera, rig.camera);
    EXPECT_EQ(menu->dailyButton->mainCamera, rig.camera);
    TapAt(kStart);
    TapAt(kDaily);
    EXPECT_EQ(starts.count, 0);
    EXPECT_EQ(dailyStarts.count, 0);

    menu->Enable();
    TapAt(kStart);
    TapAt(kDaily);
    TapAt(kOptions);
    TapAt(kScores);
    EXPECT_EQ(starts.count, 1);
    EXPECT_EQ(dailyStarts.count, 1);
    EXPECT_EQ(optionPresses.count, 1);
    EXPECT_EQ(scorePresses.count, 1);
    EXPECT_EQ(starts.lastSender, menu);
    EXPECT_EQ(dailyStarts.lastSender, menu);

    // Hiding one button must silence it even though the menu as a whole is still enabled.
    menu->scoresButton->Hide();
    TapAt(kScores);
    EXPECT_EQ(scorePresses.count, 1);

    menu->Disable();
    TapAt(kStart);
    TapAt(kDaily);
    TapAt(kOptions);
    EXPECT_EQ(starts.count, 1);
    EXPECT_EQ(dailyStarts.count, 1);
    EXPECT_EQ(optionPresses.count, 1);
    EXPECT_FALSE(decoration->isActive);
}

TEST_F(MainMenuTest, EnablingTwiceStillRaisesOncePerTouch) {
    menu->Enable();
    // A second Enable must not add a second set of handlers, or the single tap below would be
    // counted twice.
    menu->Enable();
    TapAt(kStart);
    EXPECT_EQ(starts.count, 1);
}

TEST_F(MainMenuTest, CameraPivotMovesToTheMenuAndBack) {
    menu->MoveCameraToMenuPosition();
    // The two camera positions differ only in height, y 40 for the menu and y 0 after the reset; z
    // is -10 in both.
    EXPECT_EQ(pivot->position(), menuSpot->position());
    menu->ResetCamera();
    EXPECT_EQ(pivot->position(), (Vector3{0.0f, 0.0f, -10.0f}));
}

TEST_F(MainMenuTest, CharacterIdlesFiveToTenSecondsThenDrinksCrushesACanAndIdlesAgain) {
    EXPECT_TRUE(decoration->isActive);
    EXPECT_EQ(Clip(), "idle");
    // The third round depends on recycling, as the pool holds two cans. A can rising from y 4 to y
    // 30 needs at most 26 / 3.5 = 7.4 s, while two full cycles of idle and drink last at least
    // 14.8 s, so the first can is back in time.
    for (int round = 0; round < 3; ++round) {
        const int idleFrames = FramesUntilDrink(700);
        // One frame of slack is allowed on either side, giving 299 to 601 frames. The limit of 700
        // lies beyond that, and a result of -1 fails this first check.
        ASSERT_GE(idleFrames, 5 * 60 - 1) << "round " << round;
        ASSERT_LE(idleFrames, 10 * 60 + 1) << "round " << round;

        const int before = ActiveCans();
        world.Step(93);  // about 1.57 s into the drink
        EXPECT_EQ(ActiveCans(), before);
        // Brings the drink to at least 97 / 60 = 1.62 s, just past the event at 1.6 s, so the can
        // must appear within these four frames.
        world.Step(4);
        EXPECT_EQ(ActiveCans(), before + 1);
        world.Step(60);  // past the drink's 2.4 s
        EXPECT_EQ(Clip(), "idle");
    }
}

TEST_F(MainMenuTest, ACrushedCanRisesAndSpinsFromTheCanPosition) {
    ASSERT_GT(FramesUntilDrink(700), 0);
    world.Step(97);
    const MainMenuCan* released = cans[0];
    ASSERT_TRUE(released->sprite->IsActive());
    const Vector3 at = released->transform().position();
    EXPECT_NEAR(at.x, kCanSpot.x, 1e-4f);
    // At 3.5 to 5 units per second a can climbs about 0.06 to 0.08 units per frame. The tolerance
    // of 0.1 therefore accepts only a can that has just left, while the next check requires that
    // it has already moved.
    EXPECT_NEAR(at.y, kCanSpot.y, 0.1f);
    EXPECT_GT(at.y, kCanSpot.y);
    const GravityFloater& floater = *released->floater;
    EXPECT_TRUE(floater.isActive);
    EXPECT_TRUE(floater.rotationActive);
    EXPECT_TRUE(floater.movementActive);
    EXPECT_EQ(floater.movementVector, (Vector2{0.0f, 1.0f}));
    EXPECT_GE(floater.rotationSpeed, 45.0f);
    EXPECT_LE(floater.rotationSpeed, 75.0f);
    EXPECT_GE(floater.movementSpeed, 3.5f);
    EXPECT_LE(floater.movementSpeed, 5.0f);
}

TEST_F(MainMenuTest, NoCanIsReleasedWhenEveryCanIsInFlight) {
    const Vector3 far{-20.0f, -10.0f, 0.0f};
    for (MainMenuCan* can : cans) can->Activate(far);
    // Stopping the floaters keeps both cans in flight for good. Left rising, a can could cover the
    // 40 units from y -10 to y 30 in 8 s, before a drink that may start as late as 10 s, and the
    // pool would no longer be empty.
    for (MainMenuCan* can : cans) can->floater->DeActivate();
    ASSERT_GT(FramesUntilDrink(700), 0);
    // 150 frames are 2.5 s, enough to pass both the crush event and the end of the 2.4 s drink, so
    // the character must return to idle even without a can to release.
    world.Step(150);
    EXPECT_EQ(ActiveCans(), 2);
    for (const MainMenuCan* can : cans) EXPECT_EQ(can->transform().position(), far);
    EXPECT_EQ(Clip(), "idle");
}

TEST_F(MainMenuTest, ACanIsBackInItsPoolAsSoonAsItReachesThirty) {
    MainMenuCan& can = *cans[1];
    can.Activate({0.0f, 27.0f, 0.0f});
    int frames = 0;
    // The frame cap ends the loop if the can is never released. Checking the height before each
    // step means that a can still active at or above the release height fails, so release must
    // happen in the very frame that crosses it.
    while (can.sprite->IsActive() && frames < 200) {
        EXPECT_LT(can.transform().position().y, MainMenuCan::releaseHeight);
        world.Step();
        ++frames;
    }
    EXPECT_FALSE(can.sprite->IsActive());
    EXPECT_GE(can.transform().position().y, MainMenuCan::releaseHeight);
    EXPECT_FALSE(can.floater->isActive);
    EXPECT_FALSE(can.gameObject().activeSelf());
    // 3 units at 3.5 to 5 units per second.
    EXPECT_GE(frames, 36);
    EXPECT_LE(frames, 52);
    EXPECT_EQ(pool->GetSprite(), cans[0]->sprite);
}

TEST_F(MainMenuTest, NoFurtherDrinkAfterDisable) {
    menu->Disable();
    // Twelve seconds exceed the longest idle of ten, so a wait that survived Disable would show up
    // as a drink.
    EXPECT_EQ(FramesUntilDrink(12 * 60), -1);
    EXPECT_FALSE(world.engine.tweens.IsTweening(player->GetEventName(player->drinkEventName)));
}

TEST_F(MainMenuTest, DisablingDuringADrinkEndsTheCycle) {
    ASSERT_GT(FramesUntilDrink(700), 0);
    // Keeping the track entry lets the test tell this drink from a later one. The clip name alone
    // would also match if the cycle had gone on and happened to be drinking again.
    const TrackEntry* drink = skeleton->state().GetCurrent(0);
    menu->Disable();
    world.Step(20 * 60);
    EXPECT_EQ(skeleton->state().GetCurrent(0), drink);
    EXPECT_EQ(Clip(), "drink");
    EXPECT_EQ(ActiveCans(), 0);
}

TEST(MainMenuCansTest, EachCanGetsItsOwnSpinSpeed) {
    TestWorld world;
    MainMenuCans& group = world.Create("cans").AddComponent<MainMenuCans>();
    for (int i = 0; i < 4; ++i) group.floaters.push_back(&world.Create("can").AddComponent<GravityFloater>());
    world.Step();
    for (const GravityFloater* floater : group.floaters) {
        EXPECT_GE(floater->rotationSpeed, 35.0f);
        EXPECT_LE(floater->rotationSpeed, 55.0f);
    }
    // The range checks would also pass if one speed were drawn and shared by the whole group; this
    // comparison rules that out.
    EXPECT_NE(group.floaters[0]->rotationSpeed, group.floaters[1]->rotationSpeed);
}

}  // namespace
}  // namespace twintilt::testing
