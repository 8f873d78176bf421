/*
 * Drives SdlInput with virtual SDL controllers and checks what the game would receive: gravity
 * from the left stick, touches from the shoulder buttons, Escape from Start, and rumble passed on
 * to the motors. A VirtualPad changes its axes and buttons or queues events; the fixture's Frame
 * then polls SdlInput and delivers a sixtieth of a second into one Input, which the tests read.
 * SDL has to be running before a pad or an SdlInput is made, and both must be gone before it
 * quits. The last test needs none of this and passes accelerometer readings straight to Gamepad.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "backends/sdl/Gamepad.h"
#include "backends/sdl/SdlInput.h"
#include "platform/Input.h"

namespace twintilt {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// A game controller that exists only in SDL, driven by the test; it records the rumbles asked of it
// when it is made with motors.
class VirtualPad {
public:
    explicit VirtualPad(bool withMotors) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // Sized by the controller enums, so that their values can be used directly as axis and
        // button numbers in Stick and Button.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "twintilt test pad";
        // SDL hands this pointer back to Record, so the pad must not move while attached; that is
        // why copying is deleted and the fixture keeps pads behind unique_ptr.
        desc.userdata = this;
        if (withMotors) desc.Rumble = &VirtualPad::Record;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index >= 0) {
            // A device index shifts as controllers come and go, while the instance id stays with
            // this one, so the id is what is kept.
            id = SDL_JoystickGetDeviceInstanceID(index);
            joystick = SDL_JoystickOpen(index);
        }
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    [[nodiscard]] bool Attached() const { return joystick != nullptr; }
    void Stick(Sint16 x) { SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, x); }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    }
    // A press and release that both land between two frames, as fast fingers make them.
    void QuickPress(SDL_GameControllerButton button) const {
        // Setting the virtual button down and up again before a poll would leave only the final
        // state, with no press to notice. Queued events keep both halves.
        for (const Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.cbutton.which = id;
            event.cbutton.button = static_cast<Uint8>(button);
            event.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&event);
        }
    }
    void Unplug() {
        // Lets a test unplug the pad itself: the destructor's later call finds no joystick and
        // does nothing.
        if (!joystick) return;
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        // Detaching takes a device index, so the current one is looked up from the instance id.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
    }

    struct RumbleAsked {
        Uint16 low = 0, high = 0;
    };
    std::vector<RumbleAsked> rumbles;

private:
    static int SDLCALL Record(void* self, Uint16 low, Uint16 high) {
        static_cast<VirtualPad*>(self)->rumbles.push_back({low, high});
        // Zero tells SDL that the rumble succeeded.
        return 0;
    }

    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID id = -1;
};

// SdlInput on a window of SDL's dummy video driver, stepped a frame at a time.
class GamepadInput : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before SDL_Init, which picks the video driver.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The dummy window never gets the focus, without which SDL holds back controller input.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        window = SDL_CreateWindow("pad", 0, 0, kWidth, kHeight, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // Pads go first because detaching them needs SDL running, and the input goes before the
        // window it was given by reference. After a failed SetUp this still runs, hence the check
        // for a null window.
        pads.clear();
        input.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        unsetenv("SDL_VIDEODRIVER");
    }

    // The reference stays good when more pads are plugged in, as the vector moves only the
    // pointers and not the pads.
    VirtualPad& Plug(bool withMotors = false) {
        pads.push_back(std::make_unique<VirtualPad>(withMotors));
        EXPECT_TRUE(pads.back()->Attached()) << SDL_GetError();
        return *pads.back();
    }
    void Start() { input = std::make_unique<SdlInput>(*window); }
    // Returns the same Input each time, so a reference from an earlier call shows the newest
    // frame, and tests may also read the member without stepping again.
    const Input& Frame() {
        input->Poll();
        std::vector<bool> focus;
        input->Deliver(frame, focus, 1.0f / 60.0f);
        return frame;
    }
    // The touch of this frame on the given half of the screen (nothing when there is none).
    std::optional<Touch> TouchOn(bool left) const {
        // The screen is split at x = 200; a touch exactly there counts as right, and the first
        // match is returned.
        for (const Touch& touch : frame.Touches()) {
            if ((touch.position.x < kWidth / 2.0f) == left) return touch;
        }
        return std::nullopt;
    }

    SDL_Window* window = nullptr;
    std::vector<std::unique_ptr<VirtualPad>> pads;
    std::unique_ptr<SdlInput> input;
    Input frame;
};

TEST_F(GamepadInput, TheLeftStickRollsAndLettingGoLevels) {
    VirtualPad& pad = Plug();
    Start();
    // A pad plugged in before Start is connected at once, without a frame in between.
    ASSERT_TRUE(input->Pad().Connected());
    struct Case {
        Sint16 stick;
        float gravityX;
    };
    // The expected values imply a dead zone of 0.12 with the rest stretched to full range: 16384
    // is about 0.5, giving 0.38 / 0.88 = 0.43, while 2000 is about 0.06 and gives 0.
    for (const Case c :
         {Case{32767, 1.0f}, Case{-32768, -1.0f}, Case{16384, (0.5f - 0.12f) / 0.88f}, Case{2000, 0.0f}}) {
        pad.Stick(c.stick);
        const Vector3 g = Frame().gravity();
        EXPECT_NEAR(g.x, c.gravityX, 0.01f) << "stick " << c.stick;
        // Tilting turns gravity without changing its strength, so the length stays 1 at every
        // stick position, and y never points upwards.
        EXPECT_NEAR(g.SqrMagnitude(), 1.0f, 1e-4f) << "stick " << c.stick;
        EXPECT_LE(g.y, 0.0f);
    }
}

TEST_F(GamepadInput, ShouldersTouchTheLowerLeftAndRightForAsLongAsTheyAreHeld) {
    VirtualPad& pad = Plug();
    Start();
    pad.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    Frame();
    // Asserted because the lines below dereference the optional.
    ASSERT_TRUE(TouchOn(true));
    EXPECT_EQ(TouchOn(true)->phase, TouchPhase::Began);
    EXPECT_LT(TouchOn(true)->position.y, kHeight / 2.0f);  // pixels from the bottom
    EXPECT_FALSE(TouchOn(false));
    pad.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    Frame();
    // A button still held must not begin a second touch, and the other shoulder needs its own
    // finger id so that the two can be told apart.
    EXPECT_EQ(TouchOn(true)->phase, TouchPhase::Stationary);
    ASSERT_TRUE(TouchOn(false));
    EXPECT_EQ(TouchOn(false)->phase, TouchPhase::Began);
    EXPECT_NE(TouchOn(false)->fingerId, TouchOn(true)->fingerId);
    pad.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    pad.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    Frame();
    // Release is reported as Ended for one frame, and only the frame after that has no touches.
    EXPECT_EQ(TouchOn(true)->phase, TouchPhase::Ended);
    EXPECT_EQ(TouchOn(false)->phase, TouchPhase::Ended);
    Frame();
    EXPECT_TRUE(frame.Touches().empty());
}

TEST_F(GamepadInput, APressShorterThanAFrameStillFiresAndPauses) {
    VirtualPad& pad = Plug();
    Start();
    Frame();
    pad.QuickPress(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    pad.QuickPress(SDL_CONTROLLER_BUTTON_START);
    Frame();
    ASSERT_TRUE(TouchOn(false));
    // Both halves of the press were queued before this frame, yet the touch begins here and ends
    // in the next, so the game gets to see it.
    EXPECT_EQ(TouchOn(false)->phase, TouchPhase::Began);
    EXPECT_TRUE(frame.GetKeyDown(KeyCode::Escape));
    Frame();
    ASSERT_TRUE(TouchOn(false));
    EXPECT_EQ(TouchOn(false)->phase, TouchPhase::Ended);
    EXPECT_FALSE(frame.GetKey(KeyCode::Escape));
}

TEST_F(GamepadInput, StartWorksAsEscapeOncePerPress) {
    VirtualPad& pad = Plug();
    Start();
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_TRUE(Frame().GetKeyDown(KeyCode::Escape));
    // Each call to Frame steps once: the key goes down in the first frame only, while GetKey stays
    // true until Start is let go.
    EXPECT_FALSE(Frame().GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(frame.GetKey(KeyCode::Escape));
    pad.Button(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_FALSE(Frame().GetKey(KeyCode::Escape));
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_TRUE(Frame().GetKeyDown(KeyCode::Escape));
}

TEST_F(GamepadInput, PluggingInIsPickedUpAndUnpluggingLetsGoOfEverything) {
    Start();
    Frame();
    EXPECT_FALSE(input->Pad().Connected());
    VirtualPad& first = Plug();
    Frame();
    ASSERT_TRUE(input->Pad().Connected());
    VirtualPad& second = Plug();
    // With two pads plugged in, the first one keeps control, which the full tilt and the left
    // touch below confirm.
    first.Stick(32767);
    first.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    first.Button(SDL_CONTROLLER_BUTTON_START, true);
    Frame();
    ASSERT_TRUE(TouchOn(true));
    EXPECT_NEAR(frame.gravity().x, 1.0f, 0.01f);
    first.Unplug();
    Frame();
    ASSERT_TRUE(TouchOn(true));
    // The pad vanished with everything held, so the touch has to end, the tilt level out and
    // Escape come up, or the game would be left with input nobody can release.
    EXPECT_EQ(TouchOn(true)->phase, TouchPhase::Ended);
    EXPECT_NEAR(frame.gravity().x, 0.0f, 1e-6f);
    EXPECT_FALSE(frame.GetKey(KeyCode::Escape));
    // The other controller takes over.
    ASSERT_TRUE(input->Pad().Connected());
    second.Stick(-32768);
    EXPECT_NEAR(Frame().gravity().x, -1.0f, 0.01f);
    second.Unplug();
    Frame();
    EXPECT_FALSE(input->Pad().Connected());
    EXPECT_NEAR(Frame().gravity().x, 0.0f, 1e-6f);
}

TEST_F(GamepadInput, RumbleIsAskedOfTheMotorsAndFailsQuietlyWithoutThem) {
    Start();
    EXPECT_FALSE(input->Pad().Rumble(200));  // no controller
    VirtualPad& still = Plug(false);
    Frame();
    ASSERT_TRUE(input->Pad().Connected());
    // Connected but without motors gives the same false as no controller at all.
    EXPECT_FALSE(input->Pad().Rumble(200));
    still.Unplug();
    Frame();
    VirtualPad& shaking = Plug(true);
    Frame();
    ASSERT_TRUE(input->Pad().Connected());
    EXPECT_TRUE(input->Pad().Rumble(200));
    // A length of zero is refused and never reaches the motors, so the count below is still one.
    EXPECT_FALSE(input->Pad().Rumble(0));
    ASSERT_EQ(shaking.rumbles.size(), 1u);
    EXPECT_GT(shaking.rumbles[0].low, 0);
    EXPECT_GT(shaking.rumbles[0].high, 0);
}

// A resting accelerometer reads the push against gravity, so the result is the reading negated and
// divided by standard gravity: (-0.5g, 0.866g, 0) becomes (0.5, -0.866, 0). Strength is kept, as a
// reading of -2g gives 2. Zero, NaN and infinite readings have no usable direction and give
// nothing.
TEST(GamepadGravity, AccelerometerReadingsBecomeGravityInUnitsOfG) {
    const float g = SDL_STANDARD_GRAVITY;
    struct Case {
        const char* held;
        std::array<float, 3> reading;  // m/s², SDL's axes
        std::optional<Vector3> gravity;
    };
    const Case cases[] = {
        {"upright", {0.0f, g, 0.0f}, Vector3{0.0f, -1.0f, 0.0f}},
        {"rolled right, right side down", {-g * 0.5f, g * 0.866f, 0.0f}, Vector3{0.5f, -0.866f, 0.0f}},
        {"rolled left", {g * 0.5f, g * 0.866f, 0.0f}, Vector3{-0.5f, -0.866f, 0.0f}},
        {"lying face up", {0.0f, 0.0f, g}, Vector3{0.0f, 0.0f, -1.0f}},
        {"upside down, shaken", {0.0f, -2.0f * g, 0.0f}, Vector3{0.0f, 2.0f, 0.0f}},
        {"falling freely", {0.0f, 0.0f, 0.0f}, std::nullopt},
        {"broken sensor", {std::nanf(""), g, 0.0f}, std::nullopt},
        {"overflowing", {INFINITY, 0.0f, 0.0f}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Vector3> gravity = Gamepad::GravityFromReading(c.reading);
        ASSERT_EQ(gravity.has_value(), c.gravity.has_value()) << c.held;
        // Past the assertion both sides are empty here, so there is nothing to compare.
        if (!gravity) continue;
        EXPECT_NEAR(gravity->x, c.gravity->x, 1e-3f) << c.held;
        EXPECT_NEAR(gravity->y, c.gravity->y, 1e-3f) << c.held;
        EXPECT_NEAR(gravity->z, c.gravity->z, 1e-3f) << c.held;
    }
}

}  // namespace
}  // namespace twintilt
