#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "combat/Actor.h"
#include "core/Event.h"
#include "core/EventArgs.h"

namespace twintilt {

class CamShakeManager;
class GameObject;
class Health;
class Hurtbox;
class ParticleSystem;
class TrackEntry;

// The player's body in the centre. Every hit that reaches its hurtbox costs exactly one point
// (unless invincible; nothing at all happens while invulnerable) and plays the hit clip of the
// level it falls from; a survived hit raises OnHurt, the last point kills it (OnKill). Heals add a
// point up to full. Looks follow the level: "idle<n>", "hit<n>", "heal<n>" and "pfx<n>" children.
class PlayerTarget : public Actor {
public:
    Hurtbox* hurtbox = nullptr;  // hurt by enemy projectiles
    std::string hitSFX;
    std::string healSFX;
    std::string killSFX;
    GameObject* healSign = nullptr;
    CamShakeManager* camShake = nullptr;

    Event<HurtEventArgs> OnHurt;

    [[nodiscard]] int CurrentHealth() const;
    [[nodiscard]] int MaxHealth() const;

    // Full health, idle of the full level, hurtbox on. Leaves immunities, particles and sign alone.
    void Activate() override;
    void Deactivate() override;
    void OnAwake() override;

    void SetInvicibility(bool _invincible);
    void SetInvulnerablity(bool _invulnerability) { isInvulnerable = _invulnerability; }
    // One point back, up to full; nothing when dead or full.
    void RecoverHealthPoint();

private:
    [[nodiscard]] static std::string GetHealthAnimationName(std::string_view _animationName, int _health);
    void Hurtbox_OnHurt(Object* sender, const HurtBoxEventArgs* args);
    void OnHitAnimComplete(Object* sender, const TrackEntry* entry);
    void OnRecoverAnimComplete(Object* sender, const TrackEntry* entry);
    void PlayIdleAnimation();
    void PlayHitAnimation();
    // True when a heal clip was played.
    bool PlayHealAnimation();
    void ClearAnimEvents();
    void PlayHealthParticles();
    void StopHealthParticles();
    void ShowHealSign();
    void HideHealSign();
    [[nodiscard]] std::string GetEventName(const std::string& _name) const;
    [[nodiscard]] static bool CompletedClipIs(const TrackEntry* entry, std::string_view prefix, int level);

    const std::string pfxPrefix = "pfx";
    const std::string hitPrefix = "hit";
    const std::string healPrefix = "heal";
    const std::string idlePrefix = "idle";
    const std::string showHealEvent = "showHealEvent";
    const std::string hideHealEvent = "hideHealEvent";
    std::string showHealTag;
    std::string hideHealTag;
    Health* health = nullptr;
    std::map<std::string, std::vector<ParticleSystem*>, std::less<>> particles;
    static constexpr int hitShakeBounces = 10;
    static constexpr float hitShakeTime = 0.025f;  // seconds per bounce
    static constexpr float hitShakeRadius = 0.3f;
    static constexpr float signTweenTime = 0.5f;  // seconds of each sign step
    bool isInvulnerable = false;
    int hitAnimationLevel = 0;  // level whose hit clip was played last
};

}  // namespace twintilt
