/*
 * Steps a small scene frame by frame and compares the order of component callbacks with an
 * expected list. Probes append "name.Callback" to one shared log; the fixture builds the objects
 * that hold them. A test changes the scene, calls Step and reads the log, clearing it between
 * steps so that an expectation covers only the frames since then. The last two tests look at the
 * clock and at instance ids instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

using Log = std::vector<std::string>;

struct Probe : Component {
    Probe(Log& l, std::string n) : log(&l), name(std::move(n)) {}
    Log* log;
    std::string name;
    std::function<void()> onUpdate;

    void Awake() override { log->push_back(name + ".Awake"); }
    void Start() override { log->push_back(name + ".Start"); }
    void Update() override {
        log->push_back(name + ".Update");
        // The hook runs after the log line, so this probe's own Update shows ahead of anything the
        // hook causes.
        if (onUpdate) onUpdate();
    }
    void OnApplicationFocus(bool hasFocus) override {
        log->push_back(name + (hasFocus ? ".Focus" : ".Blur"));
    }
};

// Start only: keeps Component's empty Update.
struct Quiet : Component {
    explicit Quiet(Log& l) : log(&l) {}
    Log* log;
    std::function<void()> onAwake;
    void Awake() override {
        if (onAwake) onAwake();
    }
    void Start() override { log->push_back("quiet.Start"); }
};

// Update declared in a base class, or privately.
struct DerivedProbe : Probe {
    using Probe::Probe;
};
// An outsider cannot name the private override, yet the engine must still detect it and call it
// through the base class.
class PrivateUpdate : public Component {
public:
    explicit PrivateUpdate(Log& l) : log(&l) {}

private:
    void Update() override { log->push_back("private.Update"); }
    Log* log;
};

// Quiet only inherits the empty Update, so it must not count as overriding. DerivedProbe declares
// none either, but inherits Probe's real one and must count.
static_assert(!kOverridesUpdate<Quiet>);
static_assert(kOverridesUpdate<DerivedProbe>);
static_assert(kOverridesUpdate<PrivateUpdate>);

class SceneTest : public ::testing::Test {
protected:
    // One name serves as the object's name, which Find looks up, and as the prefix of its log
    // lines.
    Probe& Add(const std::string& name, GameObject* parent = nullptr) {
        return world.Create(name, parent).AddComponent<Probe>(log, name);
    }
    testing::TestWorld world;
    Log log;
};

TEST_F(SceneTest, FirstFrameAwakesAllThenStartsBeforeAnyUpdateInCreationOrder) {
    Add("a");
    Probe& b = Add("b");
    b.gameObject().SetActive(false);
    Add("c");
    world.Step();
    // b was inactive before the first frame and still gets Awake; only its Start and Update are
    // held back.
    EXPECT_EQ(log, (Log{"a.Awake", "b.Awake", "c.Awake", "a.Start", "c.Start", "a.Update", "c.Update"}));
    log.clear();
    world.Step();
    // Awake and Start do not come again on the second frame.
    EXPECT_EQ(log, (Log{"a.Update", "c.Update"}));
}

TEST_F(SceneTest, InactiveParentHidesChildrenAndActivationLaterStartsThem) {
    Probe& parent = Add("parent");
    Add("child", &parent.gameObject());
    parent.gameObject().SetActive(false);
    world.Step();
    EXPECT_EQ(log, (Log{"parent.Awake", "child.Awake"}));
    // The child was never switched off itself; its parent's state alone makes it inactive.
    EXPECT_FALSE(world.scene.Find("child")->activeInHierarchy());
    log.clear();
    parent.gameObject().SetActive(true);
    world.Step();
    EXPECT_EQ(log, (Log{"parent.Start", "child.Start", "parent.Update", "child.Update"}));
}

TEST_F(SceneTest, ComponentsAddedToInactiveObjectsOrMovedUnderThemWaitUntilActive) {
    Probe& hidden = Add("hidden");
    hidden.gameObject().SetActive(false);
    hidden.gameObject().AddComponent<Probe>(log, "added");
    GameObject& moved = world.Create("moved");
    moved.AddComponent<Probe>(log, "moved");
    // The moved object is active on its own, but from here on it depends on the inactive parent.
    moved.transform().SetParent(&hidden.transform());
    world.Step();
    EXPECT_EQ(log, (Log{"hidden.Awake", "added.Awake", "moved.Awake"}));
    log.clear();
    hidden.gameObject().SetActive(true);
    world.Step();
    EXPECT_EQ(log, (Log{"hidden.Start", "added.Start", "moved.Start", "hidden.Update", "added.Update",
                        "moved.Update"}));
    log.clear();
    // Detached before the step, moved no longer depends on hidden, so it keeps updating and gets
    // no second Start.
    moved.transform().SetParent(nullptr);
    hidden.gameObject().SetActive(false);
    world.Step();
    EXPECT_EQ(log, (Log{"moved.Update"}));
}

TEST_F(SceneTest, ChangesDuringAPassTakeEffectNextFrame) {
    Probe& a = Add("a");
    Probe& b = Add("b");
    Probe& c = Add("c");
    c.gameObject().SetActive(false);
    world.Step();
    log.clear();
    // a deactivates b (skipped at its turn) and activates c (waits for the next frame).
    a.onUpdate = [&] {
        b.gameObject().SetActive(false);
        c.gameObject().SetActive(true);
    };
    world.Step();
    EXPECT_EQ(log, (Log{"a.Update"}));
    log.clear();
    a.onUpdate = nullptr;
    world.Step();
    // c had its Awake in the first step while inactive, so only Start is still due. It comes
    // before a's Update because starts precede all updates of a frame.
    EXPECT_EQ(log, (Log{"c.Start", "a.Update", "c.Update"}));
}

TEST_F(SceneTest, ComponentAddedDuringPlayAwakesNextFrameAndDisabledOnesOnlyAwake) {
    Probe& a = Add("a");
    world.Step();
    log.clear();
    a.onUpdate = [&] {
        Probe& late = Add("late");
        // Disabled before its first frame, the probe gets its Awake but neither Start nor Update.
        late.enabled = false;
        a.onUpdate = nullptr;
    };
    world.Step();
    EXPECT_EQ(log, (Log{"a.Update"}));
    log.clear();
    world.Step();
    EXPECT_EQ(log, (Log{"late.Awake", "a.Update"}));
}

TEST_F(SceneTest, UpdatesReachInheritedAndPrivateOverridesAndAwakeAdditionsWaitAFrame) {
    Quiet& quiet = world.Create("quiet").AddComponent<Quiet>(log);
    // Setting the hook after AddComponent is early enough, because Awake runs only in the next
    // Step.
    quiet.onAwake = [&] { Add("fromAwake"); };
    world.Create("derived").AddComponent<DerivedProbe>(log, "derived");
    world.Create("private").AddComponent<PrivateUpdate>(log);
    Add("last");
    world.Step();
    // The quiet component logs only its Start and the private one only its Update, so their other
    // callbacks leave no line. "fromAwake" already exists but is absent from this whole frame.
    EXPECT_EQ(log, (Log{"derived.Awake", "last.Awake", "quiet.Start", "derived.Start", "last.Start",
                        "derived.Update", "private.Update", "last.Update"}));
    log.clear();
    world.Step();
    // Its Awake and Start both come in one frame, and its Update is last because it was created
    // last.
    EXPECT_EQ(log, (Log{"fromAwake.Awake", "fromAwake.Start", "derived.Update", "private.Update",
                        "last.Update", "fromAwake.Update"}));
}

TEST_F(SceneTest, FocusChangesReachActiveComponentsBeforeTheUpdates) {
    Add("a");
    Probe& b = Add("b");
    world.Step();
    b.gameObject().SetActive(false);
    log.clear();
    // The change is only queued here and is delivered by the next Step. The inactive b must not
    // hear it.
    world.device.QueueFocusChange(false);
    world.Step();
    EXPECT_EQ(log, (Log{"a.Blur", "a.Update"}));
}

TEST_F(SceneTest, TimeScalesFrameTimeButNotRealTime) {
    // Two frames run at normal scale and three at scale zero: scaled time stops at 2/60 s, while
    // real time and the frame count go on to 5/60 s and 5.
    world.Step(2);
    world.engine.time.timeScale = 0.0f;
    world.Step(3);
    EXPECT_FLOAT_EQ(world.engine.time.deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(world.engine.time.unscaledDeltaTime(), 1.0f / 60.0f);
    EXPECT_NEAR(world.engine.time.time(), 2.0 / 60.0, 1e-6);
    EXPECT_NEAR(world.engine.time.realtimeSinceStartup(), 5.0f / 60.0f, 1e-6f);
    EXPECT_EQ(world.engine.time.frameCount(), 5);
}

TEST_F(SceneTest, InstanceIdsAreUniqueAndPositive) {
    Probe& a = Add("a");
    Probe& b = Add("b");
    EXPECT_GT(a.GetInstanceID(), 0);
    EXPECT_NE(a.GetInstanceID(), b.GetInstanceID());
    // Components and game objects draw on one set of ids, so a component must differ even from its
    // own object.
    EXPECT_NE(a.GetInstanceID(), a.gameObject().GetInstanceID());
}

}  // namespace
}  // namespace twintilt
