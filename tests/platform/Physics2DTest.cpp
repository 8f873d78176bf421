/*
 * Checks which box pairs the 2D physics reports as trigger enters, in which order, and when a pair
 * counts as new again. Tests place boxes, step the world and compare what recorder components
 * heard in that one step. A pair is reported when it starts to overlap, stays silent while it
 * lasts, and can be reported again after a step in which it was apart. Later tests cover handlers
 * that change the scene during a step, heap allocations, and agreement with a plain pairwise
 * check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "platform/BoxCollider2D.h"
#include "support/TestWorld.h"

namespace twintilt {
namespace {

using Log = std::vector<std::string>;

// Logs "<label><-<other object>" for every trigger-enter it receives.
struct Recorder : Component {
    Recorder(Log& l, std::string text) : log(&l), label(std::move(text)) {}
    Log* log;
    std::string label;
    // Runs after the entry is logged, so the log shows the call even if the handler deactivates
    // the object.
    std::function<void(BoxCollider2D&)> onEnter;

    void OnTriggerEnter2D(BoxCollider2D& other) override {
        log->push_back(label + "<-" + other.gameObject().name);
        if (onEnter) onEnter(other);
    }
};

class Physics2DTest : public ::testing::Test {
protected:
    // Hitbox against Hurtbox is the one pairing switched on here. Two Hitbox bodies, the default
    // of Body, ignore each other until a test enables that too.
    Physics2DTest() { world.scene.layers().SetMeets("Hitbox", "Hurtbox", true); }

    // An object on `layer` at `position` with a unit box and a recorder labelled with its name.
    GameObject& Body(const std::string& name, Vector3 position, const char* layer = "Hitbox") {
        GameObject& object = world.Create(name);
        object.SetLayer(layer);
        object.transform().localPosition = position;
        object.AddComponent<BoxCollider2D>();
        object.AddComponent<Recorder>(log, name);
        return object;
    }
    Log StepAndTakeLog() {
        world.Step();
        // Leaves the log empty, so every expected list covers a single step.
        return std::exchange(log, {});
    }

    testing::TestWorld world;
    Log log;
};

TEST_F(Physics2DTest, EnterIsReportedOnceToEveryComponentOfBothObjectsAndAgainAfterSeparation) {
    GameObject& a = Body("a", {0, 0, 0});
    a.AddComponent<Recorder>(log, "a2");
    GameObject& b = Body("b", {5, 0, 0}, "Hurtbox");
    EXPECT_EQ(StepAndTakeLog(), Log{});

    // Unit boxes reach 0.5 from their centre, so at distance 0.5 they overlap by half. The older
    // object's recorders hear first, in the order they were added, then the other object's.
    b.transform().localPosition = {0.5f, 0, 0};
    EXPECT_EQ(StepAndTakeLog(), (Log{"a<-b", "a2<-b", "b<-a"}));
    // At x = 0.9 the boxes still overlap by 0.1, so the contact goes on and nothing new is
    // reported.
    b.transform().localPosition = {0.9f, 0.2f, 0};
    EXPECT_EQ(StepAndTakeLog(), Log{});

    // This silent step apart is what lets the next overlap count as a new enter.
    b.transform().localPosition = {3, 0, 0};
    EXPECT_EQ(StepAndTakeLog(), Log{});
    b.transform().localPosition = {-0.5f, 0, 0};
    EXPECT_EQ(StepAndTakeLog(), (Log{"a<-b", "a2<-b", "b<-a"}));

    // A box added during play joins from the next step; the older box's object hears first.
    Body("late", {0, 0.5f, 0}, "Hurtbox");
    // The new box also overlaps b, now at x = -0.5, but both are on Hurtbox, which does not meet
    // itself, so that pair stays silent.
    EXPECT_EQ(StepAndTakeLog(), (Log{"a<-late", "a2<-late", "late<-a"}));
}

TEST_F(Physics2DTest, OnlyLayersThatTheTableLetsMeetReport) {
    struct Case {
        const char* first;
        const char* second;
        bool meet;
    };
    // The Hitbox and Hurtbox pairing appears in both orders, because the result must not depend on
    // which object was created first.
    const Case cases[] = {
        {"Hitbox", "Hurtbox", true},   {"Hurtbox", "Hitbox", true},   {"Hitbox", "Hitbox", false},
        {"Default", "Default", false}, {"Default", "Hurtbox", false}, {"UI", "Hitbox", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        // A new world for each case keeps earlier boxes out. Both objects stay at their default
        // position, so they coincide and the layers alone decide.
        testing::TestWorld caseWorld;
        caseWorld.scene.layers().SetMeets("Hitbox", "Hurtbox", true);
        for (const char* layer : {c.first, c.second}) {
            GameObject& object = caseWorld.Create(layer);
            object.SetLayer(layer);
            object.AddComponent<BoxCollider2D>();
            object.AddComponent<Recorder>(log, "x");
        }
        caseWorld.Step();
        // One contact is heard once on each side, which makes two entries.
        EXPECT_EQ(log.size(), c.meet ? 2u : 0u);
        // The log belongs to the fixture, not to the case's world, so it has to be emptied by
        // hand.
        log.clear();
    }
}

TEST_F(Physics2DTest, LayerTableChangesTakeEffectOnTheNextStep) {
    Body("a", {0, 0, 0});
    Body("b", {0.5f, 0, 0});
    EXPECT_EQ(StepAndTakeLog(), Log{});
    // The boxes do not move, yet the next step reports them: a pair the table refused earlier does
    // not count as already in contact.
    world.scene.layers().SetMeets("Hitbox", "Hitbox", true);
    EXPECT_EQ(StepAndTakeLog(), (Log{"a<-b", "b<-a"}));
}

TEST_F(Physics2DTest, WorldBoxesFollowRollScaleOffsetAndParents) {
    struct Case {
        const char* name;
        // Receives a, its box and b just before the check. The parent of a is reached through its
        // transform.
        std::function<void(GameObject& a, BoxCollider2D& box, GameObject& b)> arrange;
        bool overlaps;
    };
    // Unit boxes; b is placed where only the arranged transform of a decides.
    const Case cases[] = {
        {"apart",
         [](GameObject&, BoxCollider2D&, GameObject& b) {
             // The half widths add up to 1.0, which leaves a gap of 0.15. The next case keeps this
             // position and changes the roll alone.
             b.transform().localPosition = {1.15f, 0, 0};
         },
         false},
        {"corner of a rolled box reaches out",
         [](GameObject& a, BoxCollider2D&, GameObject& b) {
             // Rolled by 45 degrees, the corner lies half a diagonal from the centre, about 0.707.
             // With b's 0.5 that reaches 1.207, past 1.15.
             a.transform().SetLocalEulerAngles({0, 0, 45});
             b.transform().localPosition = {1.15f, 0, 0};
         },
         true},
        {"bounds overlap but rolled boxes are apart",
         [](GameObject& a, BoxCollider2D&, GameObject& b) {
             a.transform().SetLocalEulerAngles({0, 0, 45});
             b.transform().SetLocalEulerAngles({0, 0, 45});
             // The upright bounds reach 0.707 each, 1.414 together, so they overlap at 1.1 on both
             // axes. Along the diagonal, which is a side direction of both boxes, the centres are
             // 1.556 apart while the half widths add up to 1.0. A test of bounds alone would get
             // this wrong.
             b.transform().localPosition = {1.1f, 1.1f, 0};
         },
         false},
        {"scaled box is wider",
         [](GameObject& a, BoxCollider2D&, GameObject& b) {
             a.transform().localScale = {3, 1, 1};
             // The half width grows to 1.5, and 1.5 + 0.5 = 2.0 exceeds 1.8.
             b.transform().localPosition = {1.8f, 0, 0};
         },
         true},
        {"scaled box is no taller",
         [](GameObject& a, BoxCollider2D&, GameObject& b) {
             a.transform().localScale = {3, 1, 1};
             // Scaling x leaves the height alone, so the reach along y is still 1.0, below 1.2.
             b.transform().localPosition = {0, 1.2f, 0};
         },
         false},
        {"size counts",
         [](GameObject&, BoxCollider2D& box, GameObject& b) {
             // A height of 4 gives a half height of 2, and 2 + 0.5 = 2.5 exceeds 2.2.
             box.size = {1, 4};
             b.transform().localPosition = {0, 2.2f, 0};
         },
         true},
        {"offset is rolled with the object",
         [](GameObject& a, BoxCollider2D& box, GameObject& b) {
             box.offset = {2, 0};
             // A quarter turn carries the offset (2, 0) to (0, 2), exactly where b is placed.
             a.transform().SetLocalEulerAngles({0, 0, 90});
             b.transform().localPosition = {0, 2, 0};
         },
         true},
        {"offset is scaled with the object",
         [](GameObject& a, BoxCollider2D& box, GameObject& b) {
             box.offset = {1, 0};
             // The offset of 1 becomes 3, so the box is centred on b. With an unscaled offset it
             // would end at x = 2.5, just where b's box begins.
             a.transform().localScale = {3, 1, 1};
             b.transform().localPosition = {3, 0, 0};
         },
         true},
        {"rolled and scaled parent stretches the box along world y",
         [](GameObject& a, BoxCollider2D&, GameObject& b) {
             a.transform().Parent()->localScale = {3, 1, 1};
             // The parent's stretched x axis now points along world y, so the box reaches 1.5 that
             // way, and 1.5 + 0.5 = 2.0 exceeds 1.8.
             a.transform().Parent()->SetLocalEulerAngles({0, 0, 90});
             b.transform().localPosition = {0, 1.8f, 0};
         },
         true},
        {"rolled and scaled parent leaves world x narrow",
         [](GameObject& a, BoxCollider2D&, GameObject& b) {
             a.transform().Parent()->localScale = {3, 1, 1};
             a.transform().Parent()->SetLocalEulerAngles({0, 0, 90});
             // Same parent as in the case before, but along x the box still reaches 0.5, so 1.0 in
             // total falls short of 1.8.
             b.transform().localPosition = {1.8f, 0, 0};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestWorld caseWorld;
        caseWorld.scene.layers().SetMeets("Hitbox", "Hitbox", true);
        GameObject& parent = caseWorld.Create("parent");
        GameObject& a = caseWorld.Create("a", &parent);
        GameObject& b = caseWorld.Create("b");
        a.SetLayer("Hitbox");
        b.SetLayer("Hitbox");
        auto& boxA = a.AddComponent<BoxCollider2D>();
        auto& boxB = b.AddComponent<BoxCollider2D>();
        // With a recorder on b alone, a contact leaves exactly one entry.
        b.AddComponent<Recorder>(log, "b");
        c.arrange(a, boxA, b);
        // The direct overlap test and the full step must give the same answer for the same
        // transforms.
        EXPECT_EQ(Physics2D::Overlap(boxA, boxB), c.overlaps);
        caseWorld.Step();
        EXPECT_EQ(log, c.overlaps ? Log{"b<-a"} : Log{});
        log.clear();
    }
}

TEST_F(Physics2DTest, DisabledBoxOrInactiveObjectCountsAsSeparated) {
    GameObject& parent = world.Create("parent");
    GameObject& a = Body("a", {0, 0, 0});
    a.transform().SetParent(&parent.transform());
    GameObject& b = Body("b", {0.5f, 0, 0}, "Hurtbox");
    auto* boxB = b.GetComponent<BoxCollider2D>();
    // The boxes overlap from the start, so the silence comes from the disabled box alone.
    boxB->enabled = false;
    EXPECT_EQ(StepAndTakeLog(), Log{});

    boxB->enabled = true;
    EXPECT_EQ(StepAndTakeLog(), (Log{"a<-b", "b<-a"}));
    boxB->enabled = false;
    // The step with the box disabled is what ends the contact, so enabling it again reports a new
    // enter although nothing moved.
    EXPECT_EQ(StepAndTakeLog(), Log{});
    boxB->enabled = true;
    EXPECT_EQ(StepAndTakeLog(), (Log{"a<-b", "b<-a"}));

    // Deactivating the parent takes a out of the physics as well, with the same effect as a
    // disabled box.
    parent.SetActive(false);
    EXPECT_EQ(StepAndTakeLog(), Log{});
    parent.SetActive(true);
    EXPECT_EQ(StepAndTakeLog(), (Log{"a<-b", "b<-a"}));
}

TEST_F(Physics2DTest, BoxesOfOneObjectNeverPairAndAPairNeedsATriggerBox) {
    world.scene.layers().SetMeets("Hitbox", "Hitbox", true);
    GameObject& a = Body("a", {0, 0, 0});
    // The second box overlaps the first on the same object, on a layer that now meets itself, and
    // still no pair is made.
    a.AddComponent<BoxCollider2D>().offset = {0.3f, 0};
    EXPECT_EQ(StepAndTakeLog(), Log{});

    GameObject& b = Body("b", {5, 0, 0});
    std::vector<BoxCollider2D*> boxes;
    a.GetComponentsInChildren(boxes);
    // Adds to what the first call found. The loop below must reach a's two boxes as well, since
    // one trigger left among them would be enough for a report.
    b.GetComponentsInChildren(boxes);
    for (BoxCollider2D* box : boxes) box->isTrigger = false;
    b.transform().localPosition = {0.5f, 0, 0};
    EXPECT_EQ(StepAndTakeLog(), Log{});

    // Each of a's boxes makes its own pair with b's box.
    b.GetComponent<BoxCollider2D>()->isTrigger = true;
    // One trigger box in a pair is enough. The overlap existed in the step before without a
    // trigger, and it still counts as new now.
    EXPECT_EQ(StepAndTakeLog(), (Log{"a<-b", "b<-a", "a<-b", "b<-a"}));
}

TEST_F(Physics2DTest, HandlersThatDeactivateObjectsDoNotDisturbTheStep) {
    GameObject& a = Body("a", {0, 0, 0}, "Hurtbox");
    GameObject& b = Body("b", {0.5f, 0, 0});
    GameObject& c = Body("c", {-0.5f, 0, 0});
    // Hit by b, a removes c, whose own report of (a, c) is still pending in this step.
    a.GetComponent<Recorder>()->onEnter = [&](BoxCollider2D& other) {
        // Touches c only when the other object is b, so c can come back later and make its own
        // contact with a.
        if (&other.gameObject() == &b) c.SetActive(false);
    };
    // The pair (a, c) is still delivered to a, but c is inactive by then and hears nothing.
    EXPECT_EQ(StepAndTakeLog(), (Log{"a<-b", "b<-a", "a<-c"}));
    EXPECT_EQ(StepAndTakeLog(), Log{});
    c.SetActive(true);
    EXPECT_EQ(StepAndTakeLog(), (Log{"a<-c", "c<-a"}));

    // An object that deactivates itself stops hearing at once; the other side still hears.
    GameObject& d = Body("d", {5, 0, 0}, "Hurtbox");
    d.AddComponent<Recorder>(log, "d2");
    // GetComponent finds the recorder added first, the one labelled "d". It switches the object
    // off before "d2" gets its turn, so "d2" is missing from the expected log.
    d.GetComponent<Recorder>()->onEnter = [&](BoxCollider2D&) { d.SetActive(false); };
    Body("e", {5.5f, 0, 0});
    EXPECT_EQ(StepAndTakeLog(), (Log{"d<-e", "e<-d"}));
}

TEST_F(Physics2DTest, StepAllocatesNothingOnceWarmedUp) {
    // Counts instead of logging, because building strings would allocate memory inside the
    // measured span.
    struct Counter : Component {
        int enters = 0;
        void OnTriggerEnter2D(BoxCollider2D&) override { ++enters; }
    };
    world.scene.layers().SetMeets("Hitbox", "Hitbox", true);
    std::vector<GameObject*> objects;
    std::vector<Counter*> counters;
    for (int i = 0; i < 100; ++i) {
        GameObject& object = world.Create("box");
        // Every third box is a Hitbox, which meets both layers here; two Hurtbox boxes do not
        // meet.
        object.SetLayer(i % 3 == 0 ? "Hitbox" : "Hurtbox");
        object.AddComponent<BoxCollider2D>();
        counters.push_back(&object.AddComponent<Counter>());
        objects.push_back(&object);
    }
    // Periodic motion: the second period repeats the first, contacts and separations included.
    constexpr int kPeriod = 60;
    auto place = [&](int frame) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const float phase =
                6.2831853f * static_cast<float>(frame % kPeriod) / kPeriod + static_cast<float>(i);
            // Neighbours sit 0.8 apart and swing by up to 1 with shifted phases, so the unit boxes
            // keep meeting and parting.
            objects[i]->transform().localPosition = {static_cast<float>(i) * 0.8f + std::sin(phase),
                                                     std::cos(phase), 0};
            objects[i]->transform().SetLocalEulerAngles({0, 0, 30.0f * std::sin(phase)});
        }
    };
    Physics2D& physics = world.scene.physics();
    // The first period lets internal buffers grow to the largest size this motion needs. The
    // measured period repeats the same positions and must get by with that.
    for (int frame = 0; frame < kPeriod; ++frame) {
        place(frame);
        // Steps the physics directly, so that the allocation count is not mixed with the rest of a
        // world frame.
        physics.Step();
    }
    const long before = testing::AllocationCount();
    int enters = 0;
    for (int frame = kPeriod; frame < 2 * kPeriod; ++frame) {
        place(frame);
        for (Counter* counter : counters) counter->enters = 0;
        physics.Step();
        for (Counter* counter : counters) enters += counter->enters;
    }
    EXPECT_EQ(testing::AllocationCount() - before, 0);
    // Guards against an empty success: no allocations would prove little if no contacts had been
    // reported.
    EXPECT_GT(enters, 100);
}

// Many moving boxes against a brute-force reference, so the sweep, the sort and the layer
// filter agree with the plain pairwise test: Hitbox meets both itself and Hurtbox, UI nothing.
TEST_F(Physics2DTest, SweepAgreesWithPairwiseTestOnManyMovingBoxes) {
    constexpr int kBoxes = 80;
    const char* layers[] = {"Hitbox", "Hurtbox", "UI"};
    world.scene.layers().SetMeets("Hitbox", "Hitbox", true);
    using Pair = std::pair<int, int>;
    std::vector<Pair> reported;
    struct PairRecorder : Component {
        explicit PairRecorder(std::vector<Pair>& out) : pairs(&out) {}
        std::vector<Pair>* pairs;
        void OnTriggerEnter2D(BoxCollider2D& other) override {
            // Stores the listener first and the other object second, so one contact yields two
            // mirrored pairs.
            pairs->emplace_back(gameObject().GetInstanceID(), other.gameObject().GetInstanceID());
        }
    };
    // A fixed seed repeats the same motion on every run, so a failing frame can be reproduced.
    Random random(7);
    std::vector<BoxCollider2D*> boxes;
    for (int i = 0; i < kBoxes; ++i) {
        GameObject& object = world.Create("box" + std::to_string(i));
        // The top of an integer range is excluded, so this picks index 0, 1 or 2.
        object.SetLayer(layers[random.Range(0, 3)]);
        object.transform().localPosition = {random.Range(-10.0f, 10.0f), random.Range(-3.0f, 3.0f), 0};
        object.transform().SetLocalEulerAngles({0, 0, random.Range(0.0f, 90.0f)});
        auto& box = object.AddComponent<BoxCollider2D>();
        box.size = {random.Range(0.2f, 2.0f), random.Range(0.2f, 2.0f)};
        object.AddComponent<PairRecorder>(reported);
        boxes.push_back(&box);
    }
    const LayerTable& table = world.scene.layers();
    std::vector<Pair> previous;
    int reportsSeen = 0;
    for (int frame = 0; frame < 120; ++frame) {
        for (BoxCollider2D* box : boxes) {
            Transform& t = box->transform();
            t.localPosition += Vector3{random.Range(-0.3f, 0.3f), random.Range(-0.3f, 0.3f), 0};
            t.localRotation = t.localRotation * Quaternion::Euler(0, 0, random.Range(-10.0f, 10.0f));
            // About one box in ten is off in a given frame, so contacts also end and restart
            // without movement.
            box->enabled = random.Range(0, 10) != 0;
        }
        std::vector<Pair> current;
        // `current` holds every pair in contact this frame; `expected` takes just those that were
        // not in contact the frame before, once for each side.
        std::vector<Pair> expected;
        for (int i = 0; i < kBoxes; ++i) {
            for (int j = i + 1; j < kBoxes; ++j) {
                const GameObject& oi = boxes[i]->gameObject();
                const GameObject& oj = boxes[j]->gameObject();
                if (!boxes[i]->enabled || !boxes[j]->enabled || !table.Meets(oi.layer(), oj.layer()))
                    continue;
                if (!Physics2D::Overlap(*boxes[i], *boxes[j])) continue;
                // The lower index comes first in every frame, so a lasting contact is found again
                // in `previous` by plain comparison.
                const Pair pair{oi.GetInstanceID(), oj.GetInstanceID()};
                current.push_back(pair);
                if (std::find(previous.begin(), previous.end(), pair) != previous.end()) continue;
                expected.push_back(pair);
                expected.emplace_back(pair.second, pair.first);
            }
        }
        reported.clear();
        world.Step();
        // Both lists are sorted because the test compares which reports were made, not their
        // order.
        std::sort(reported.begin(), reported.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(reported, expected) << "frame " << frame;
        reportsSeen += static_cast<int>(reported.size());
        // Must follow the comparison: the contacts of this frame decide what counts as new in the
        // next.
        previous = std::move(current);
    }
    // Makes sure that the frames did contain contacts, as empty lists would agree too.
    EXPECT_GT(reportsSeen, 50);
}

}  // namespace
}  // namespace twintilt
