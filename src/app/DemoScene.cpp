/*
 * Puts together a self-running show of sprites, skeletons, particles, text and screen effects,
 * with no game rules behind it. The constructor fills the sprite and skeleton tables, Build
 * creates the objects from them, and a director component then animates everything from its
 * per-frame Update. Build hands the director plain pointers to the objects it creates, so it has
 * to finish before the first frame runs. Characters and sprites also point at skeleton data and
 * materials held by the DemoScene, which therefore has to outlive the scene.
 */
#include "app/DemoScene.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/MathUtil.h"
#include "core/Quaternion.h"
#include "effects/WaveEffect.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "platform/Shader.h"
#include "platform/SkeletonAnimation.h"
#include "platform/Sprite.h"
#include "platform/TextMesh.h"

namespace twintilt {

namespace {

// Enemies stand on this circle; shots end 1.5 units inside it, at 9.0 from the centre line.
constexpr float kArenaRadius = 10.5f;
constexpr float kShotSpeed = 14.0f;    // world units per second
constexpr float kShotInterval = 0.45f;  // seconds between shots, alternating sides

// One slot of a fixed pool of shots. The direction doubles as the busy flag: Fire takes a slot
// whose direction is 0, and MoveShots sets it back to 0 on impact.
struct Shot {
    Sprite* sprite = nullptr;
    Sprite* glow = nullptr;
    float direction = 0.0f;  // -1 left, +1 right, 0 idle
};

// Drives the demo: rolls the arena with the input's gravity, fires the shooters in turn, plays
// the characters' clips, and animates the transition, gauge and timer.
class DemoDirector : public Component {
public:
    // Build fills these pointers. The pivot, waves, transition, gauge and status may stay null,
    // but the target and both shooters are dereferenced unchecked, and the enemies, buttons and
    // sparks must not be empty because their sizes are used as divisors.
    Transform* pivot = nullptr;
    WaveEffect* waves = nullptr;
    std::array<SkeletonAnimation*, 2> shooters{};
    SkeletonAnimation* target = nullptr;
    std::vector<SkeletonAnimation*> enemies;
    std::vector<SkeletonAnimation*> buttons;
    std::vector<Shot> shots;
    std::vector<ParticleSystem*> sparks;
    Sprite* transition = nullptr;
    Sprite* gauge = nullptr;
    std::vector<Sprite*> digits;
    TextMesh* status = nullptr;

    void Start() override {
        if (waves) waves->Activate();
        for (SkeletonAnimation* each : enemies) Play(*each, "idle", true);
        for (SkeletonAnimation* each : shooters) Play(*each, "idle", true);
        for (SkeletonAnimation* each : buttons) Play(*each, "idle", true);
        Play(*target, "idle3", true);
    }

    void Update() override {
        const float dt = engine().time.deltaTime();
        // Advanced before the steps below, since Animate and ShowTime derive everything they show
        // from it rather than keeping clocks of their own.
        elapsed += dt;
        Roll();
        Fire(dt);
        MoveShots(dt);
        Animate();
        ShowTime();
    }

private:
    static void Play(SkeletonAnimation& animation, const char* clip, bool loop) {
        animation.state().SetAnimation(0, clip, loop);
    }

    void Roll() {
        const float x = engine().input.gravity().x;
        // Closes a tenth of the gap to the target angle each frame. With gravity x at 1 the target
        // is -90 degrees, so from 0 the roll goes to -9, then -17.1, and so on. The step is per
        // frame and does not use the frame's duration.
        roll += (-x * 90.0f - roll) * 0.1f;
        // The pivot carries the game camera, so it is the view that turns; the arena objects keep
        // their coordinates and the shots can move along plain x.
        if (pivot) pivot->SetLocalEulerAngles({0.0f, 0.0f, roll});
    }

    void Fire(float dt) {
        sinceShot += dt;
        if (sinceShot < kShotInterval) return;
        // The overshoot is dropped, so at most one shot leaves per frame, even after a long one.
        sinceShot = 0.0f;
        // Side 0 is the left shooter and side 1 the right. As side starts at 0, the first shot
        // comes from the right.
        side = 1 - side;
        Play(*shooters[static_cast<std::size_t>(side)], "shot", false);
        for (Shot& shot : shots) {
            // The first idle slot is taken. Were all of them busy, the shooter would still play
            // its clip but no shot would appear. A flight from 5 to 9 units at 14 units per second
            // lasts about 0.29 s, less than the 0.45 s between shots, so the pool normally has
            // room.
            if (shot.direction != 0.0f) continue;
            shot.direction = side == 0 ? -1.0f : 1.0f;
            shot.sprite->transform().localPosition = {shot.direction * 5.0f, 0.2f, 0.0f};
            // A negative x scale mirrors the picture for shots to the left.
            shot.sprite->scale = {shot.direction, 1.0f};
            shot.sprite->gameObject().SetActive(true);
            break;
        }
    }

    void MoveShots(float dt) {
        for (Shot& shot : shots) {
            if (shot.direction == 0.0f) continue;
            Transform& t = shot.sprite->transform();
            t.localPosition.x += shot.direction * kShotSpeed * dt;
            if (std::fabs(t.localPosition.x) < kArenaRadius - 1.5f) continue;
            // The wave and the sparks are placed in world space, so the position is read through
            // the parents rather than taken from localPosition.
            const Vector2 hit = t.position().XY();
            if (waves) waves->SetWave(0.5f, 4.0f, hit);
            // The bursts are reused in turn. With four of them and a hit about every 0.45 s, one
            // is restarted after roughly 1.8 s, well past its 0.45 s particle lifetime.
            ParticleSystem* burst = sparks[nextSpark++ % sparks.size()];
            burst->transform().SetPosition({hit.x, hit.y, 0.0f});
            burst->startColor = shot.direction < 0.0f ? Color{0.2f, 0.9f, 1.0f, 1.0f} : Color{1.0f, 0.25f, 0.85f, 1.0f};
            burst->Play();
            // Clearing the direction is what returns the slot to the pool; hiding the sprite alone
            // would leave the shot moving.
            shot.direction = 0.0f;
            shot.sprite->gameObject().SetActive(false);
        }
    }

    void Animate() {
        for (SkeletonAnimation* shooter : shooters) {
            const TrackEntry* entry = shooter->state().GetCurrent(0);
            // Only a clip played once can end here, so a finished "shot" goes back to the looping
            // "idle", while "idle" itself is left alone and not restarted every frame.
            if (entry && !entry->Loop() && entry->AnimationTime() >= entry->Animation()->duration) Play(*shooter, "idle", true);
        }
        // The clip changes happen once per two-second beat: at 5.0 s the beat is 2. Comparing with
        // the last beat keeps the clips from being restarted on every frame in between.
        const int beat = static_cast<int>(elapsed / 2.0f);
        if (beat != lastBeat) {
            lastBeat = beat;
            const std::size_t e = static_cast<std::size_t>(beat) % enemies.size();
            Play(*enemies[e], "shot", false);
            if (e > 0) Play(*enemies[e - 1], "idle", true);
            // The two buttons take turns while every third beat plays "off": beats 0, 1 and 2 give
            // push on the first, push on the second and off on the first.
            Play(*buttons[static_cast<std::size_t>(beat) % buttons.size()], beat % 3 == 2 ? "off" : "push", false);
            static const char* const kTargetClips[] = {"hit3", "idle2", "hit2", "idle1", "idle3", "idle3"};
            // The odd entries of the table are idles and loop until the next beat; the even ones
            // play once. Beat 7 takes entry 1, a looping "idle2".
            Play(*target, kTargetClips[beat % 6], beat % 2 != 0);
        }
        if (transition) {
            // Falls from 1 to 0 in the first 1.5 s, for example 0.5 at 0.75 s. The clamp holds it
            // at 0 afterwards, and the sprite is then switched off.
            const float cutoff = std::max(0.0f, 1.0f - elapsed / 1.5f);
            transition->MutablePropertyBlock().SetFloat(Shader::PropertyToID("_Cutoff"), cutoff);
            transition->enabled = cutoff > 0.0f;
        }
        // Runs down from 1 to 0 every five seconds and jumps back to 1: at 6 s the repeat gives
        // 0.2 and the cutoff is 0.8.
        if (gauge) gauge->MutablePropertyBlock().SetFloat(Shader::PropertyToID("_Cutoff"), 1.0f - math::Repeat(elapsed / 5.0f, 1.0f));
    }

    void ShowTime() {
        // Whole hundredths keep both parts of the text consistent: 12.5 s becomes 1250, which
        // prints as "12.50".
        const int hundredths = static_cast<int>(elapsed * 100.0f);
        char text[16] = {};
        const int length = std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
        // Right-aligned into the digit sprites; the unused ones on the left are hidden.
        const int count = static_cast<int>(digits.size());
        for (int i = 0; i < count; ++i) {
            // Index into the text for this digit sprite. For "12.50" in six sprites, sprite 0 gets
            // -1 and is hidden, and sprite 1 gets 0 and shows the "1". A text longer than the row
            // loses its leading characters, which begins at 1000 s.
            const int from = i - (count - length);
            digits[static_cast<std::size_t>(i)]->enabled = from >= 0;
            if (from < 0) continue;
            const char c = text[from];
            // The digit frames are named by their single character, so a one-character view of the
            // text serves as the name; only the point needs a name of its own.
            digits[static_cast<std::size_t>(i)]->SetSprite(c == '.' ? std::string_view("dot") : std::string_view(&text[from], 1));
        }
        if (status) {
            std::snprintf(text, sizeof text, "%d", static_cast<int>(std::lround(roll)));
            status->text = std::string("ROLL ") + text + "   A/D, WHEEL OR STICK";
        }
    }

    float elapsed = 0.0f;
    float roll = 0.0f;
    float sinceShot = 0.0f;
    int side = 0;
    // No real beat is -1, so the first Update already counts as a new beat and plays the clips of
    // beat 0.
    int lastBeat = -1;
    std::size_t nextSpark = 0;
};

void AddFrames(SpriteCollection& collection, std::initializer_list<SpriteFrame> frames) {
    collection.frames.insert(collection.frames.end(), frames.begin(), frames.end());
}

Sprite& AddSprite(GameObject& object, SpriteCollection& collection, std::string_view frame, int order,
                  Color color = Color::White()) {
    Sprite& sprite = object.AddComponent<Sprite>();
    sprite.SetSprite(collection, frame);
    sprite.sortingOrder = order;
    sprite.color = color;
    return sprite;
}

// Creates the object with its renderer and animation. The drawing order goes on the MeshRenderer,
// unlike sprites, which carry their own. The skeleton data is kept by address, so it must outlive
// the character.
SkeletonAnimation& AddCharacter(Scene& scene, std::string name, SkeletonData& data, Vector3 position, int order,
                                GameObject* parent, bool flip = false) {
    GameObject& object = scene.CreateGameObject(std::move(name), parent);
    object.transform().localPosition = position;
    object.AddComponent<MeshRenderer>().sortingOrder = order;
    SkeletonAnimation& animation = object.AddComponent<SkeletonAnimation>();
    animation.skeletonDataAsset = &data;
    animation.flipX = flip;
    return animation;
}

}  // namespace

DemoScene::DemoScene() {
    ui.name = "ui";
    AddFrames(ui, {{"0", {1.1f, 1.7f}}, {"1", {1.1f, 1.7f}}, {"2", {1.1f, 1.7f}}, {"3", {1.1f, 1.7f}}, {"4", {1.1f, 1.7f}},
                   {"5", {1.1f, 1.7f}}, {"6", {1.1f, 1.7f}}, {"7", {1.1f, 1.7f}}, {"8", {1.1f, 1.7f}}, {"9", {1.1f, 1.7f}},
                   {"dot", {0.5f, 1.7f}}, {"menu_options_on", {2.4f, 1.2f}}, {"menu_options_off", {2.4f, 1.2f}},
                   {"label_options", {3.6f, 1.1f}}, {"label_retry", {3.6f, 1.1f}}, {"icon_rocket", {1.2f, 1.2f}},
                   {"gauge", {1.8f, 0.4f}}, {"fullscreen", {60.0f, 60.0f}}, {"title_paused", {14.0f, 2.6f}},
                   {"pause_icon", {1.4f, 1.4f}}});
    fx.name = "fx";
    AddFrames(fx, {{"arena_floor", {30.0f, 30.0f}}, {"arena_ring", {24.0f, 24.0f}}, {"shot_player", {0.7f, 0.35f}},
                   {"glow", {1.4f, 1.4f}}, {"signal_front", {0.8f, 0.8f}}, {"blood_1", {4.0f, 4.0f}},
                   {"pickup_weapon", {2.6f, 2.6f}}});
    const auto skeleton = [this](std::string name, std::initializer_list<AnimationClip> clips) -> SkeletonData& {
        SkeletonData& data = skeletons.emplace_back();
        data.name = std::move(name);
        data.clips = clips;
        return data;
    };
    // The order of these calls fixes the indices Build uses: 0 is the shooter, 1 the target, 2 to
    // 6 the five enemies in the order of the loop, and 7 the button. A new skeleton belongs at the
    // end, or those indices must change too.
    skeleton("shooter", {{"idle", 1.2f, {}}, {"shot", 0.2f, {}}, {"block", 0.45f, {}}});
    skeleton("target", {{"idle3", 1.2f, {}}, {"idle2", 1.2f, {}}, {"idle1", 1.2f, {}}, {"hit3", 0.4f, {}}, {"hit2", 0.4f, {}},
                        {"hit1", 0.4f, {}}});
    for (const char* kind : {"grunt", "brute", "teleporter", "chameleon", "spinner"}) {
        skeleton(kind, {{"idle", 1.0f, {}}, {"shot", 0.25f, {}}});
    }
    skeleton("button", {{"idle", 1.0f, {}}, {"push", 0.25f, {}}, {"off", 0.3f, {}}});
}

// Expects an instance whose constructor has filled the tables, and creates a parent before its
// children because each child is given its parent on creation.
void DemoScene::Build(Scene& scene) {
    Engine& engine = scene.engine();
    engine.time.vSyncCount = 1;
    const int uiLayer = scene.layers().Register("UI");

    // The director exists before the objects it drives; the rest of Build fills in its pointers.
    DemoDirector& director = scene.CreateGameObject("demoDirector").AddComponent<DemoDirector>();

    GameObject& pivot = scene.CreateGameObject("cameraPivot");
    pivot.transform().localPosition = {0.0f, 0.0f, -10.0f};
    // As a child of a pivot at x = y = 0, the camera rolls about the arena's centre.
    GameObject& cameraObject = scene.CreateGameObject("gameCamera", &pivot);
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 14.0f;
    camera.backgroundColor = {0.05f, 0.04f, 0.08f, 1.0f};
    // The two cameras split the scene by layer: this mask has every bit but the UI one, and the UI
    // camera's has that bit alone. Were UI layer 5, the UI mask would be 0x20.
    camera.cullingMask = ~(1u << uiLayer);
    WaveEffect& waves = cameraObject.AddComponent<WaveEffect>();
    waves.waveMaterial = &wave;
    director.pivot = &pivot.transform();
    director.waves = &waves;

    // Not under the pivot, so the UI stays level while the arena view rolls.
    GameObject& uiCameraObject = scene.CreateGameObject("uiCamera");
    uiCameraObject.SetLayer("UI");
    uiCameraObject.transform().localPosition = {0.0f, 0.0f, -10.0f};
    Camera& uiCamera = uiCameraObject.AddComponent<Camera>();
    uiCamera.orthographicSize = 14.0f;
    uiCamera.cullingMask = 1u << uiLayer;
    // Clearing the colour here would wipe out the arena picture beneath the UI.
    uiCamera.clearColor = false;
    uiCamera.depth = 1.0f;

    GameObject& arena = scene.CreateGameObject("arena");
    AddSprite(scene.CreateGameObject("arenaFloor", &arena), fx, "arena_floor", -30);
    AddSprite(scene.CreateGameObject("arenaRing", &arena), fx, "arena_ring", -29, {1.0f, 1.0f, 1.0f, 0.4f});
    GameObject& splat = scene.CreateGameObject("bloodSplat", &arena);
    splat.transform().localPosition = {7.0f, -7.5f, 0.0f};
    AddSprite(splat, fx, "blood_1", -20, {0.75f, 0.05f, 0.08f, 0.8f});

    director.target = &AddCharacter(scene, "target", skeletons[1], {0.0f, 0.0f, 0.0f}, 12, &arena);
    // Left first, to match Fire, where side 0 shoots to the left.
    director.shooters = {&AddCharacter(scene, "playerOne", skeletons[0], {-4.0f, 0.0f, 0.0f}, 12, &arena, true),
                         &AddCharacter(scene, "playerTwo", skeletons[0], {4.0f, 0.0f, 0.0f}, 12, &arena)};
    const char* const kinds[] = {"grunt", "brute", "teleporter", "chameleon", "spinner"};
    for (int i = 0; i < 5; ++i) {
        // The enemies stand at 30, 105, 180, 255 and 330 degrees; the middle three have a negative
        // x and are flipped.
        const float angle = (30.0f + 75.0f * static_cast<float>(i)) * math::kDeg2Rad;
        const Vector3 at{std::cos(angle) * kArenaRadius, std::sin(angle) * kArenaRadius, 0.0f};
        // The names in kinds must keep the order in which the constructor added the enemy
        // skeletons, because the index here is simply 2 + i.
        SkeletonAnimation& enemy = AddCharacter(scene, std::string(kinds[i]) + "Enemy", skeletons[2 + static_cast<std::size_t>(i)],
                                                at, 10, &arena, at.x < 0.0f);
        if (i == 2) enemy.gameObject().GetComponent<MeshRenderer>()->material = &flash;
        director.enemies.push_back(&enemy);
    }
    GameObject& pickup = scene.CreateGameObject("pickup", &arena);
    pickup.transform().localPosition = {-8.0f, -6.0f, 0.0f};
    AddSprite(pickup, fx, "pickup_weapon", 5);
    GameObject& pickupIcon = scene.CreateGameObject("pickupIcon", &pickup);
    AddSprite(pickupIcon, ui, "icon_rocket", 6);
    GameObject& signal = scene.CreateGameObject("warningSignal", &arena);
    signal.transform().localPosition = {2.0f, 1.5f, 0.0f};
    AddSprite(signal, fx, "signal_front", 26, {1.0f, 0.3f, 0.2f, 1.0f});

    for (int i = 0; i < 6; ++i) {
        GameObject& shot = scene.CreateGameObject("shot" + std::to_string(i), &arena);
        Shot entry;
        entry.sprite = &AddSprite(shot, fx, "shot_player", 20);
        // A child of the shot, so it moves with it and needs no handling in MoveShots.
        GameObject& glow = scene.CreateGameObject("shotGlow" + std::to_string(i), &shot);
        entry.glow = &AddSprite(glow, fx, "glow", 19, {0.6f, 0.9f, 1.0f, 0.8f});
        // Pooled shots wait inactive until Fire places and activates them.
        shot.SetActive(false);
        director.shots.push_back(entry);
    }
    for (int i = 0; i < 4; ++i) {
        ParticleSystem& burst = scene.CreateGameObject("sparks" + std::to_string(i), &arena).AddComponent<ParticleSystem>();
        burst.lifetime = 0.45f;
        burst.burstCount = 18;
        burst.startSpeed = 6.0f;
        burst.startSize = 0.3f;
        burst.sortingOrder = 22;
        director.sparks.push_back(&burst);
    }

    // Creates a top-level object on the UI layer, which the UI camera draws and the game camera
    // skips.
    auto uiObject = [&](std::string name, Vector3 position) -> GameObject& {
        GameObject& object = scene.CreateGameObject(std::move(name));
        object.SetLayer("UI");
        object.transform().localPosition = position;
        return object;
    };
    for (int i = 0; i < 2; ++i) {
        SkeletonAnimation& button = AddCharacter(scene, i == 0 ? "options" : "retry", skeletons[7],
                                                 {-19.0f, -9.5f + 2.6f * static_cast<float>(i), 0.0f}, 2, nullptr);
        // AddCharacter sets no layer, so the button has to be moved to the UI layer here, or the
        // wrong camera would draw it.
        button.gameObject().SetLayer("UI");
        // The label shares the button's position and is drawn one order above it, 3 over 2.
        AddSprite(uiObject(std::string(i == 0 ? "options" : "retry") + "Label", button.transform().localPosition), ui,
                  i == 0 ? "label_options" : "label_retry", 3);
        director.buttons.push_back(&button);
    }
    AddSprite(uiObject("switchOn", {19.0f, -9.5f, 0.0f}), ui, "menu_options_on", 3);
    AddSprite(uiObject("switchOff", {19.0f, -7.8f, 0.0f}), ui, "menu_options_off", 3);
    AddSprite(uiObject("pauseIcon", {-22.0f, 11.5f, 0.0f}), ui, "pause_icon", 3, {1.0f, 1.0f, 1.0f, 0.6f});
    AddSprite(uiObject("weaponIcon", {-4.0f, -8.0f, 0.0f}), ui, "icon_rocket", 31);
    Sprite& gaugeSprite = AddSprite(uiObject("gauge", {-4.0f, -9.2f, 0.0f}), ui, "gauge", 30);
    // The colour and texture are set once here; Animate changes only the cutoff, every frame.
    gaugeSprite.material = &gauge;
    gaugeSprite.MutablePropertyBlock().SetColor(Shader::PropertyToID("_Color"), {0.2f, 0.9f, 1.0f, 1.0f});
    gaugeSprite.MutablePropertyBlock().SetTexture(Shader::PropertyToID("_TransitionTex"), 1);
    director.gauge = &gaugeSprite;
    for (int i = 0; i < 6; ++i) {
        // The digits are added from left to right, as ShowTime expects, 1.1 units apart to match
        // the width of the digit frames.
        Sprite& digit = AddSprite(uiObject("digit" + std::to_string(i), {15.0f + 1.1f * static_cast<float>(i), 11.5f, 0.0f}), ui,
                                  "0", 3);
        director.digits.push_back(&digit);
    }
    TextMesh& title = uiObject("title", {0.0f, 12.8f, 0.0f}).AddComponent<TextMesh>();
    title.text = "TWINTILT  RENDERER DEMO";
    title.characterSize = 0.9f;
    title.color = {0.3f, 0.95f, 1.0f, 1.0f};
    title.sortingOrder = 3;
    TextMesh& status = uiObject("status", {0.0f, -12.9f, 0.0f}).AddComponent<TextMesh>();
    status.characterSize = 0.55f;
    status.color = {1.0f, 0.85f, 0.3f, 1.0f};
    status.sortingOrder = 3;
    // ShowTime writes this text every frame, so it gets none here.
    director.status = &status;

    // Order 110 is above every other order used in this scene, the next being 31, so the overlay
    // covers the UI as well.
    Sprite& overlay = AddSprite(uiObject("spiralTransition", {0.0f, 0.0f, 0.0f}), ui, "fullscreen", 110);
    overlay.material = &transition;
    overlay.MutablePropertyBlock().SetColor(Shader::PropertyToID("_Color"), {0.08f, 0.05f, 0.12f, 1.0f});
    overlay.MutablePropertyBlock().SetTexture(Shader::PropertyToID("_TransitionTex"), 2);
    // The value Animate starts from, so the overlay does not jump on the first update.
    overlay.MutablePropertyBlock().SetFloat(Shader::PropertyToID("_Cutoff"), 1.0f);
    director.transition = &overlay;
}

}  // namespace twintilt
