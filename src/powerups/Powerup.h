#pragma once

#include <string>
#include <string_view>

#include "core/Color.h"
#include "core/Event.h"
#include "core/EventArgs.h"
#include "core/Vector2.h"
#include "core/Vector3.h"
#include "platform/Component.h"
#include "platform/PropertyBlock.h"

namespace twintilt {

class CamShakeManager;
class EnemyManager;
class Health;
class Hurtbox;
class PoolOfPFX;
class Renderer;
class Sprite;
class SpriteCollection;
class WarningSignal;
class WaveEffect;

// A floating pickup: enters at a spawn angle, glides 2 s to the arena circle, idles `idleTime`
// seconds (flashing during the last 1.5 s), then shrinks away in 0.2 s and raises OnDeactivated.
// Shot down (its Health runs out) it raises OnDestroyed instead. It knows nothing of what it grants.
// Needs a Health and a Hurtbox on its object; the scheduler sets `enemyManager` before the first
// Activate(). Every timer of a life ends with the life, so a reused pickup always lives its full time.
class Powerup : public Component {
public:
    // Tween tag stems.
    std::string goToPositionEventName = "GoToPosition_Powerup";
    std::string deactivateEventName = "Deactivate_Powerup";
    std::string aboutToDeactivateEventName = "AboutToDeactivate_Powerup";
    std::string scalingEventName = "scaling";

    int aboutToDeactivateFlashes = 3;
    float aboutToDeactivateFlashTime = 0.5f;  // seconds per flash

    bool isGoingToDeactivate = false;  // the flash is being drawn
    Vector2 normalScale;               // local scale at creation

    EnemyManager* enemyManager = nullptr;              // set by the scheduler
    SpriteCollection* spriteCollectionData = nullptr;  // icon frames, set by the scheduler
    std::string iconName;
    twintilt::Sprite* mainSprite = nullptr;  // scene-set: the body
    twintilt::Sprite* iconSprite = nullptr;  // scene-set: the icon
    PoolOfPFX* hitPfx = nullptr;
    PoolOfPFX* destroyedPfx = nullptr;
    std::string hitSfx;
    std::string destroyedSfx;
    float idleTime = 5.0f;                // seconds it stays after arriving
    WarningSignal* signal = nullptr;      // set by the scheduler before activation; cleared when it goes
    int spawnAngle = -1;                  // degrees
    WaveEffect* waves = nullptr;          // optional
    CamShakeManager* camShake = nullptr;  // optional

    Event<PowerupDestroyedEventArgs> OnDestroyed;
    Event<PowerupDeactivatedEventArgs> OnDeactivated;

    Color flashColor = Color::White();

    [[nodiscard]] bool IsActive() const { return isActive; }
    [[nodiscard]] float FillPhase() const { return fillPhase; }

    // Starts a life at a spawn angle (integer degrees).
    void Activate(int angle);
    // Ends the life at once, without events; the object itself stays enabled.
    void Deactivate();

    void GoToPosition(Vector3 point);
    void StartWaitingToDeactivate();
    void ShowAboutToDeactivate();
    void DoDeactivate();
    void EndDeactivate();
    void ShowFlash();
    void ResetFlash();
    void HurtBox_OnHurt(Object* sender, const HurtBoxEventArgs* e);

    // Tween tag of this pickup: stem, "_", instance number.
    [[nodiscard]] std::string GetEventName(std::string_view name) const;

    void Awake() override;
    void Update() override;

private:
    void ApplyFillPhase();
    void ShowRenderers(bool shown);

    static constexpr int hitShakeBounces = 5;
    static constexpr float hitShakeTime = 0.02f;  // seconds per bounce
    static constexpr float hitShakeRadius = 0.12f;
    static constexpr float goToPositionTime = 2.0f;  // seconds
    static constexpr float scalingTime = 0.2f;       // seconds
    static constexpr float hitWaveTime = 0.1f;       // seconds
    static constexpr float hitWaveSize = 0.25f;

    Health* health = nullptr;
    Hurtbox* hurtBox = nullptr;
    bool isActive = false;
    float fillPhase = 0.0f;  // 0 none .. 1 fully `flashColor`
    int fillColorID = 0;
    int fillPhaseID = 0;
    Renderer* mainRenderer = nullptr;
    Renderer* iconRenderer = nullptr;
    PropertyBlock mainPropertyBlock;
    PropertyBlock iconPropertyBlock;

    std::string goToPositionTag;
    std::string deactivateTag;
    std::string aboutToDeactivateTag;
    std::string scalingTag;
};

}  // namespace twintilt
