/*
 * Drives a repeating teleport with tweens: wait, shrink, move, grow back, wait again. OnPosition
 * starts the cycle and the completion callback of each step starts the next. The flash runs
 * alongside the wait: a tween changes fillPhase, and UpdateCustomLogic copies it to the renderer's
 * property block while isGoingToTeleport is set. Clear ends the cycle by killing the tweens by
 * tag, on death or deactivation.
 */
#include "enemies/EnemyTeleport.h"

#include "enemies/EnemyManager.h"
#include "enemies/SpawnAngleManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/Shader.h"
#include "platform/Transform.h"

namespace twintilt {

namespace {
constexpr float kShrinkTime = 0.2f;  // seconds
constexpr float kGlowDelay = 0.05f;  // seconds before the glow's wait starts
constexpr float kGlowTime = 0.1f;    // seconds
}  // namespace

void EnemyTeleport::OnAwake() {
    Enemy::OnAwake();
    // The tags contain this object's instance ID, so Clear kills the tweens of this enemy and not
    // those of another teleporter.
    teleportTag = GetEventName(teleportEventName);
    aboutToTeleportTag = GetEventName(aboutToTeleportEventName);
    scalingTag = GetEventName(scalingEventName);
    glowTag = GetEventName(glowEventName);
    fillPhaseID = Shader::PropertyToID("_FillPhase");
    fillColorID = Shader::PropertyToID("_FillColor");
    if (!teleportRenderer) teleportRenderer = gameObject().GetComponent<Renderer>();
    // Made here with both values, so that spawns only overwrite them and never allocate.
    if (teleportRenderer) {
        teleportRenderer->GetPropertyBlock(propertyBlock.emplace());
        propertyBlock->SetColor(fillColorID, flashColor);
        propertyBlock->SetFloat(fillPhaseID, 0.0f);
        teleportRenderer->SetPropertyBlock(*propertyBlock);
    }
}

std::string EnemyTeleport::GetEventName(const std::string& name) const {
    return std::to_string(gameObject().GetInstanceID()) + name;
}

void EnemyTeleport::OnBeforeSpawn() {
    // Removing the handler first keeps it subscribed once, even if a spawn follows a life that did
    // not end in Clear.
    OnKill.Unsubscribe<&EnemyTeleport::EnemyTeleport_OnKill>(this);
    OnKill.Subscribe<&EnemyTeleport::EnemyTeleport_OnKill>(this);
    if (glowRenderer) glowRenderer->enabled = false;
    if (propertyBlock && teleportRenderer) {
        propertyBlock->SetColor(fillColorID, flashColor);
        propertyBlock->SetFloat(fillPhaseID, 0.0f);
        teleportRenderer->SetPropertyBlock(*propertyBlock);
    }
}

void EnemyTeleport::OnPosition() {
    // Must be set before the next call, which returns at once while it is false.
    canTeleport = true;
    StartWaitingToTeleport();
    Enemy::OnPosition();
}

void EnemyTeleport::StartWaitingToTeleport() {
    if (!canTeleport) return;
    const float wait = engine().random.Range(teleportMinTime, teleportMaxTime);
    engine().tweens.Timer(wait).SetId(teleportTag).OnComplete([this] { Teleport(); });
    ShowAboutToTeleport(wait);
}

void EnemyTeleport::ShowAboutToTeleport(float time) {
    fillPhase = 1.0f;
    // The delay makes the last flash end together with the wait: for a wait of 2.5 s it is 2.5 -
    // 0.5 * 3 = 1 s, followed by 1.5 s of flashes. Each loop falls from 1 to 0.
    engine()
        .tweens
        .To([this] { return fillPhase; }, [this](float value) { fillPhase = value; }, 0.0f,
            aboutToTeleportFlashTime)
        .SetEase(Ease::InQuad)
        .SetDelay(time - aboutToTeleportFlashTime * static_cast<float>(aboutToTeleportFlashes))
        .SetLoops(aboutToTeleportFlashes, LoopType::Restart)
        .SetId(aboutToTeleportTag)
        .OnStart([this] { ShowFlash(); })
        .OnComplete([this] { ResetFlash(); });
}

void EnemyTeleport::Teleport() {
    Tweens& tweens = engine().tweens;
    transform().localScale = Vector3::One();
    tweens.ScaleX(transform(), 0.0f, kShrinkTime).SetEase(Ease::InCubic).SetId(scalingTag).OnComplete([this] {
        MoveToTeleportPosition();
    });
    if (!glowRenderer) return;
    glowRenderer->enabled = true;
    // The glow goes out after 0.05 + 0.1 = 0.15 s, before the 0.2 s shrink has finished.
    tweens.Timer(kGlowTime).SetDelay(kGlowDelay).SetId(glowTag).OnComplete([this] {
        glowRenderer->enabled = false;
    });
}

void EnemyTeleport::MoveToTeleportPosition() {
    // The new angle is drawn before the old one is returned, so falling back to the enemy's own
    // half cannot pick the place it just left. With a restriction of 30, an enemy at 180 is on the
    // left and tries the right half first; if both draws give -1, it keeps 180.
    if (SpawnAngleManager* angles = manager ? manager->spawnAngleManager : nullptr) {
        int angle = -1;
        if (angles->IsAngleOnLeft(spawnAngle)) {
            angle = angles->GetRandomRightAngle();
            if (angle < 0) angle = angles->GetRandomLeftAngle();
        } else {
            angle = angles->GetRandomLeftAngle();
            if (angle < 0) angle = angles->GetRandomRightAngle();
        }
        if (angle >= 0) {
            angles->ReturnAngleToSpawnPool(spawnAngle);
            spawnAngle = angle;
        }
    }
    if (manager)
        transform().localPosition = GetGamePositionFromSpawnPosition(manager->GetSpawnPosition(spawnAngle));
    engine()
        .tweens.ScaleX(transform(), 1.0f, teleportScaleTime)
        .SetEase(Ease::OutCubic)
        .SetId(scalingTag)
        .OnComplete([this] { FinishTeleport(); });
}

void EnemyTeleport::FinishTeleport() {
    // Starting the next wait puts fillPhase back to 1, which must not show yet. Clearing the flag
    // and writing 0 keeps the sprite plain until ShowFlash sets the flag again.
    StartWaitingToTeleport();
    isGoingToTeleport = false;
    ApplyFillPhase(0.0f);
}

void EnemyTeleport::UpdateCustomLogic() {
    if (isGoingToTeleport) ApplyFillPhase(fillPhase);
}

void EnemyTeleport::ApplyFillPhase(float value) {
    if (!propertyBlock || !teleportRenderer) return;
    propertyBlock->SetFloat(fillPhaseID, value);
    teleportRenderer->SetPropertyBlock(*propertyBlock);
}

void EnemyTeleport::Clear() {
    canTeleport = false;
    isGoingToTeleport = false;
    OnKill.Unsubscribe<&EnemyTeleport::EnemyTeleport_OnKill>(this);
    Tweens& tweens = engine().tweens;
    // Killing the tweens also drops their callbacks, which would otherwise start the next step.
    // The looks are reset afterwards, so no running tween can overwrite them.
    tweens.Kill(teleportTag);
    tweens.Kill(aboutToTeleportTag);
    tweens.Kill(scalingTag);
    tweens.Kill(glowTag);
    transform().localScale = Vector3::One();
    ApplyFillPhase(0.0f);
    if (glowRenderer) glowRenderer->enabled = false;
}

void EnemyTeleport::EnemyTeleport_OnKill(Object* /*sender*/, const KillEventArgs* /*e*/) { Clear(); }

}  // namespace twintilt
