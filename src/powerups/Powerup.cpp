/*
 * Plays one life of a pooled pickup as a chain of tweens. Activate() starts the glide, whose
 * completion starts the idle timer and the delayed flash; the timer's completion starts the
 * shrink, and the end of that calls Deactivate() and raises OnDeactivated. A lethal hit cuts the
 * chain short and raises OnDestroyed. The flash tween only changes fillPhase, which Update()
 * passes to both renderers while isGoingToDeactivate is set. Awake() must run first, as it finds
 * the components and builds the tween tags.
 */
#include "powerups/Powerup.h"

#include "combat/Health.h"
#include "combat/Hurtbox.h"
#include "combat/Projectile.h"
#include "core/Quaternion.h"
#include "effects/CamShakeManager.h"
#include "effects/PFX.h"
#include "effects/PoolOfPFX.h"
#include "effects/WaveEffect.h"
#include "enemies/EnemyManager.h"
#include "enemies/WarningSignal.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Shader.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"

namespace twintilt {

// The instance number keeps pickups apart, so killing a tag ends only this pickup's tween: stem
// "scaling" and instance 42 give "scaling_42".
std::string Powerup::GetEventName(std::string_view name) const {
    std::string tag(name);
    tag += '_';
    tag += std::to_string(GetInstanceID());
    return tag;
}

void Powerup::Awake() {
    health = gameObject().GetComponent<Health>();
    hurtBox = gameObject().GetComponent<Hurtbox>();
    mainRenderer = mainSprite;
    iconRenderer = iconSprite;

    fillPhaseID = Shader::PropertyToID("_FillPhase");
    fillColorID = Shader::PropertyToID("_FillColor");

    mainRenderer->GetPropertyBlock(mainPropertyBlock);
    iconRenderer->GetPropertyBlock(iconPropertyBlock);
    mainPropertyBlock.SetColor(fillColorID, flashColor);
    iconPropertyBlock.SetColor(fillColorID, flashColor);
    fillPhase = 0.0f;
    ApplyFillPhase();

    normalScale = transform().localScale.XY();

    goToPositionTag = GetEventName(goToPositionEventName);
    deactivateTag = GetEventName(deactivateEventName);
    aboutToDeactivateTag = GetEventName(aboutToDeactivateEventName);
    scalingTag = GetEventName(scalingEventName);
}

void Powerup::Activate(int angle) {
    isActive = true;
    spawnAngle = angle;
    hurtBox->Activate();
    // Removing the handler first keeps a repeated Activate() from counting one hit twice.
    hurtBox->OnHurt.Unsubscribe<&Powerup::HurtBox_OnHurt>(this);
    hurtBox->OnHurt.Subscribe<&Powerup::HurtBox_OnHurt>(this);

    const Vector3 spawnPosition = enemyManager->GetSpawnPosition(angle);
    transform().SetPosition({spawnPosition.x, spawnPosition.y, 0.0f});
    // The stop point lies in the same direction from the origin as the spawn point: spawning at
    // (6, 8) gives direction (0.6, 0.8), and a gameAreaRadius of 5 ends the glide at (3, 4).
    const Vector2 direction = spawnPosition.XY().Normalized();
    GoToPosition(Vector3(direction * enemyManager->gameAreaRadius));

    if (spriteCollectionData) iconSprite->SetSprite(*spriteCollectionData, iconName);
    ShowRenderers(true);
    isGoingToDeactivate = false;
    // The last life may have ended mid-flash or fully flashed; a fresh pickup starts unflashed.
    fillPhase = 0.0f;
    ApplyFillPhase();
    // A life that ended by shrinking left the x scale at 0, so the size is restored here.
    transform().localScale = {normalScale.x, normalScale.y, 0.0f};

    health->ReplenishHealth();

    if (signal) {
        signal->Activate(Vector3(direction * enemyManager->warningRadius),
                         {0.0f, 0.0f, static_cast<float>(angle)});
    }

    const Quaternion rotation = Quaternion::Euler(0.0f, 0.0f, static_cast<float>(angle));
    mainSprite->transform().SetRotation(rotation);
    iconSprite->transform().SetRotation(rotation);
}

void Powerup::GoToPosition(Vector3 point) {
    engine()
        .tweens.Move(transform(), point, goToPositionTime)
        .SetEase(Ease::OutCubic)
        .SetId(goToPositionTag)
        .OnComplete([this] { StartWaitingToDeactivate(); });
}

void Powerup::StartWaitingToDeactivate() {
    engine().tweens.Timer(idleTime).SetId(deactivateTag).OnComplete([this] { DoDeactivate(); });
    ShowAboutToDeactivate();
}

// Starts together with the idle timer and is delayed so that both end at the same time: 3 flashes
// of 0.5 s take 1.5 s, so with an idleTime of 5 s they begin after 3.5 s. Setting fillPhase to 1
// shows nothing yet, because Update() draws it only after ShowFlash() has run.
void Powerup::ShowAboutToDeactivate() {
    fillPhase = 1.0f;
    const float flashesTime = aboutToDeactivateFlashTime * static_cast<float>(aboutToDeactivateFlashes);
    engine()
        .tweens
        .To([this] { return fillPhase; }, [this](float value) { fillPhase = value; }, 0.0f,
            aboutToDeactivateFlashTime)
        .SetEase(Ease::InQuad)
        .SetDelay(idleTime - flashesTime)
        .SetLoops(aboutToDeactivateFlashes, LoopType::Restart)
        .SetId(aboutToDeactivateTag)
        .OnStart([this] { ShowFlash(); })
        .OnComplete([this] { ResetFlash(); });
}

void Powerup::ShowFlash() { isGoingToDeactivate = true; }

// isGoingToDeactivate stays set, so Update() keeps the pickup fully in flashColor while it
// shrinks.
void Powerup::ResetFlash() { fillPhase = 1.0f; }

void Powerup::Update() {
    if (isGoingToDeactivate) ApplyFillPhase();
}

void Powerup::DoDeactivate() {
    transform().localScale = Vector3::One();
    engine()
        .tweens.ScaleX(transform(), 0.0f, scalingTime)
        .SetEase(Ease::InCubic)
        .SetId(scalingTag)
        .OnComplete([this] { EndDeactivate(); });
}

// Deactivating before the raise means handlers see a pickup that is already free. The call kills
// the scaling tag from within that tween's own completion, which Tweens permits.
void Powerup::EndDeactivate() {
    Deactivate();
    const PowerupDeactivatedEventArgs args{this};
    OnDeactivated.Raise(this, &args);
}

// Can run twice in one life, since WeaponPowerup_OnDeactivated() calls it again after
// EndDeactivate(); the signal is null by then and is skipped.
void Powerup::Deactivate() {
    isActive = false;
    ShowRenderers(false);
    isGoingToDeactivate = false;
    hurtBox->DeActivate();
    hurtBox->OnHurt.Unsubscribe<&Powerup::HurtBox_OnHurt>(this);
    if (signal) {
        signal->DeActivate();
        signal = nullptr;
    }
    // Left running, these would end a later life of this pooled pickup early.
    Tweens& tweens = engine().tweens;
    tweens.Kill(goToPositionTag);
    tweens.Kill(deactivateTag);
    tweens.Kill(aboutToDeactivateTag);
    tweens.Kill(scalingTag);
}

void Powerup::HurtBox_OnHurt(Object* /*sender*/, const HurtBoxEventArgs* e) {
    if (!isActive) return;
    const Projectile& projectile = *e->projectile;
    health->DiminishHealth(projectile.hitPoints);
    if (health->IsDead()) {
        const PowerupDestroyedEventArgs args{this, projectile.actor};
        // Raised while isActive is still true, so a handler drawing from the pool cannot get this
        // pickup and start a life that the Deactivate() below would end.
        OnDestroyed.Raise(this, &args);
        if (destroyedPfx) {
            if (PFX* pfx = destroyedPfx->GetPFX()) pfx->Activate(transform().position().XY());
        }
        Deactivate();
        engine().sfx.Play(destroyedSfx);
        return;
    }
    const Vector2 hitPosition = projectile.transform().position().XY();
    if (hitPfx) {
        if (PFX* pfx = hitPfx->GetPFX()) pfx->Activate(hitPosition);
    }
    engine().sfx.Play(hitSfx, 1.0f);
    if (waves) waves->SetWave(hitWaveTime, hitWaveSize, hitPosition);
    if (camShake) camShake->Shake(hitShakeBounces, hitShakeRadius, hitShakeTime, 1);
}

void Powerup::ApplyFillPhase() {
    mainPropertyBlock.SetFloat(fillPhaseID, fillPhase);
    iconPropertyBlock.SetFloat(fillPhaseID, fillPhase);
    mainRenderer->SetPropertyBlock(mainPropertyBlock);
    iconRenderer->SetPropertyBlock(iconPropertyBlock);
}

void Powerup::ShowRenderers(bool shown) {
    mainRenderer->enabled = shown;
    iconRenderer->enabled = shown;
}

}  // namespace twintilt
