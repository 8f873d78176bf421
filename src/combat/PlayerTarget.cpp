/*
 * Keeps the central target's looks in step with its health. Clips and particle sets are found by
 * name, a prefix followed by the health level. Activate() refills the health and listens to the
 * hurtbox; each hit then plays a clip, takes a point and either kills the target or raises OnHurt.
 * Hit and heal clips play once, and their completion handlers return to the idle clip of the level
 * reached; ClearAnimEvents() drops those handlers before the next reaction.
 */
#include "combat/PlayerTarget.h"

#include "combat/Health.h"
#include "combat/Hurtbox.h"
#include "effects/CamShakeManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/SkeletonAnimation.h"
#include "platform/TrackEntry.h"

namespace twintilt {

// Joins prefix and level without a separator, so "idle" and 3 give "idle3"; clips and particle
// objects must be named to match.
std::string PlayerTarget::GetHealthAnimationName(std::string_view _animationName, int _health) {
    std::string name(_animationName);
    name += std::to_string(_health);
    return name;
}

std::string PlayerTarget::GetEventName(const std::string& _name) const {
    return _name + "_" + std::to_string(GetInstanceID());
}

// A target without Health reads as level 0, the same as a dead one.
int PlayerTarget::CurrentHealth() const { return health ? health->CurrentHealth() : 0; }

int PlayerTarget::MaxHealth() const { return health ? health->healthPoints : 0; }

void PlayerTarget::OnAwake() {
    showHealTag = GetEventName(showHealEvent);
    hideHealTag = GetEventName(hideHealEvent);
    particles.clear();
    for (Transform* child : transform().Children()) {
        GameObject& childObject = child->Owner();
        if (!childObject.name.starts_with(pfxPrefix)) continue;
        std::vector<ParticleSystem*> systems;
        childObject.GetComponentsInChildren(systems, true);
        // Keyed by the child's full name, which PlayHealthParticles() rebuilds from prefix and
        // level. A level without an entry simply shows no particles.
        if (!systems.empty()) particles.emplace(childObject.name, std::move(systems));
    }
    if (healSign) healSign->SetActive(false);
}

void PlayerTarget::Activate() {
    // Must come first, because PlayAnimation() ignores an inactive actor and the idle clip below
    // would be lost.
    Actor::Activate();
    if (!health) health = gameObject().GetComponent<Health>();
    // The idle clip is named after the current level, so the refill has to precede it: with
    // healthPoints at 3, level 3's clip plays.
    if (health) health->ReplenishHealth();
    if (hurtbox) {
        hurtbox->OnHurt.Unsubscribe<&PlayerTarget::Hurtbox_OnHurt>(this);
        hurtbox->OnHurt.Subscribe<&PlayerTarget::Hurtbox_OnHurt>(this);
    }
    PlayIdleAnimation();
    // Opened last, so the first hit finds full health and the handler attached.
    if (hurtbox) hurtbox->Activate();
}

void PlayerTarget::Deactivate() {
    Actor::Deactivate();
    if (hurtbox) hurtbox->OnHurt.Unsubscribe<&PlayerTarget::Hurtbox_OnHurt>(this);
}

void PlayerTarget::SetInvicibility(bool _invincible) {
    // The lookup is repeated here because this may be called before the first Activate().
    if (!health) health = gameObject().GetComponent<Health>();
    if (health) health->isInvincible = _invincible;
}

void PlayerTarget::PlayIdleAnimation() {
    PlayAnimation(GetHealthAnimationName(idlePrefix, CurrentHealth()), true);
}

void PlayerTarget::PlayHitAnimation() {
    // Kept for OnHitAnimComplete(), which must recognise this clip after the health has changed.
    // Level 1 has no hit clip, as a hit there normally kills.
    hitAnimationLevel = CurrentHealth();
    if (hitAnimationLevel >= 2) PlayAnimation(GetHealthAnimationName(hitPrefix, hitAnimationLevel), false);
}

bool PlayerTarget::PlayHealAnimation() {
    if (CurrentHealth() < 2) return false;
    PlayAnimation(GetHealthAnimationName(healPrefix, CurrentHealth()), false);
    return true;
}

void PlayerTarget::ClearAnimEvents() {
    if (!animation) return;
    animation->state().Complete.Unsubscribe<&PlayerTarget::OnHitAnimComplete>(this);
    animation->state().Complete.Unsubscribe<&PlayerTarget::OnRecoverAnimComplete>(this);
}

void PlayerTarget::PlayHealthParticles() {
    const auto found = particles.find(GetHealthAnimationName(pfxPrefix, CurrentHealth()));
    if (found == particles.end()) return;
    for (ParticleSystem* system : found->second) system->Play(false);
}

void PlayerTarget::StopHealthParticles() {
    for (auto& entry : particles) {
        for (ParticleSystem* system : entry.second) system->Stop(false);
    }
}

void PlayerTarget::Hurtbox_OnHurt(Object* /*sender*/, const HurtBoxEventArgs* /*args*/) {
    // isInvulnerable ignores the hit altogether, whereas isInvincible on Health still lets the
    // reaction play and only saves the point.
    if (isInvulnerable || !health) return;
    ClearAnimEvents();
    // Runs before the point is taken, so a hit from 3 to 2 plays level 3's hit clip, while the
    // particles started below are those of level 2.
    PlayHitAnimation();
    // One point per hit, whatever the projectile's hit points.
    health->DiminishHealth(1);
    if (health->CurrentHealth() <= 0) {
        // OnKill is raised inside this call, so its handlers, the game-over sequence among them,
        // have finished before the kill sound starts.
        Kill();
        engine().sfx.Play(killSFX);
        StopHealthParticles();
    } else {
        if (animation) animation->state().Complete.Subscribe<&PlayerTarget::OnHitAnimComplete>(this);
        engine().sfx.Play(hitSFX);
        if (camShake) camShake->Shake(hitShakeBounces, hitShakeRadius, hitShakeTime, 4);
        PlayHealthParticles();
        const HurtEventArgs hurt{this};
        OnHurt.Raise(this, &hurt);
    }
    HideHealSign();
}

bool PlayerTarget::CompletedClipIs(const TrackEntry* entry, std::string_view prefix, int level) {
    return entry && entry->Animation() && entry->Animation()->name == GetHealthAnimationName(prefix, level);
}

void PlayerTarget::OnHitAnimComplete(Object* /*sender*/, const TrackEntry* entry) {
    // The clip played by this hit: under invincibility the level has not dropped.
    if (!CompletedClipIs(entry, hitPrefix, hitAnimationLevel)) return;
    if (animation) animation->state().Complete.Unsubscribe<&PlayerTarget::OnHitAnimComplete>(this);
    PlayIdleAnimation();
}

void PlayerTarget::OnRecoverAnimComplete(Object* /*sender*/, const TrackEntry* entry) {
    // The point was added just after the clip started, so the clip's level is one lower: healing
    // from 2 to 3 plays clip 2 and completes at health 3.
    if (!CompletedClipIs(entry, healPrefix, CurrentHealth() - 1)) return;
    if (animation) animation->state().Complete.Unsubscribe<&PlayerTarget::OnRecoverAnimComplete>(this);
    PlayIdleAnimation();
}

void PlayerTarget::RecoverHealthPoint() {
    // Healing works from 1 up to one below the maximum, so it neither revives a dead target nor
    // overfills a full one.
    if (!health || health->CurrentHealth() <= 0 || health->CurrentHealth() >= health->healthPoints) return;
    ClearAnimEvents();
    const bool healClipPlayed = PlayHealAnimation();
    health->AddHealth(1);
    if (healClipPlayed) {
        if (animation) animation->state().Complete.Subscribe<&PlayerTarget::OnRecoverAnimComplete>(this);
    } else {
        // No heal clip below level 2: the new level's idle starts at once.
        PlayIdleAnimation();
    }
    engine().sfx.Play(healSFX);
    // Stops the sets of all levels, so it has to come before the new level's set is started.
    StopHealthParticles();
    PlayHealthParticles();
    ShowHealSign();
}

void PlayerTarget::ShowHealSign() {
    if (!healSign) return;
    Tweens& tweens = engine().tweens;
    // Otherwise a pending hide would finish by deactivating the sign during its new appearance.
    tweens.Kill(hideHealTag);
    healSign->transform().localScale = Vector3::Zero();
    healSign->SetActive(true);
    tweens.Scale(healSign->transform(), {1.0f, 1.0f, 0.0f}, signTweenTime)
        .SetEase(Ease::OutBounce)
        .SetId(showHealTag)
        .OnComplete([this] { HideHealSign(); });
}

void PlayerTarget::HideHealSign() {
    if (!healSign || !healSign->activeSelf()) return;
    Tweens& tweens = engine().tweens;
    // A hit also leads here and cuts off a sign that is still growing; it then shrinks from the
    // size it had reached.
    tweens.Kill(showHealTag);
    tweens.Scale(healSign->transform(), Vector3::Zero(), signTweenTime)
        .SetDelay(signTweenTime)
        .SetEase(Ease::InBounce)
        .SetId(hideHealTag)
        .OnComplete([this] { healSign->SetActive(false); });
}

}  // namespace twintilt
