#pragma once

#include "core/Event.h"
#include "core/EventArgs.h"
#include "platform/Component.h"

namespace twintilt {

class BloodSplatter;
class CamShakeManager;
class Gyro;
class PlayerActor;
class PlayerTarget;
class PoolOfPFX;
class ShootingManager;
class TextMesh;
class Weapon;
class WaveEffect;

// The player rig: the target in the centre and the two shooters beside it, turned by the gyro every
// frame while active. Routes touch shots to the shooters once shooting is open, wires the shooters'
// own projectiles to the screen effects, and turns the target's death into exactly one game-over
// sequence ending in OnGameOver.
class PlayerManager : public Component {
public:
    float distanceFromCenter = 0.0f;   // world units from the centre to each shooter
    float heightOffset = 0.0f;         // world units; the shooters' y
    PlayerActor* playerOne = nullptr;  // left
    PlayerActor* playerTwo = nullptr;  // right
    PlayerTarget* target = nullptr;
    Gyro* gyro = nullptr;
    WaveEffect* waves = nullptr;  // given by the game flow when it is created
    CamShakeManager* camShake = nullptr;
    PoolOfPFX* explosionPfxPool = nullptr;
    PoolOfPFX* projectileHitPfxPool = nullptr;
    int killShakeBounces = 10;
    float killShakeTime = 1.0f;  // seconds per bounce
    float killShakeRadius = 10.0f;
    float waveTime = 0.75f;  // seconds
    float waveSize = 20.0f;
    ShootingManager* shootingManager = nullptr;
    BloodSplatter* bloodSplatter = nullptr;
    Weapon* debugWeapon = nullptr;
    TextMesh* debugFirePlayerOne = nullptr;
    TextMesh* debugFirePlayerTwo = nullptr;

    Event<GameOverEventArgs> OnGameOver;

    [[nodiscard]] bool IsActive() const { return isActive; }

    // Places and activates the rig for a session or a tutorial run; touches still ignored.
    void Activate();
    // Opens touch shooting.
    void CanStartShooting();
    void StopShooting();
    void ResumeShooting();
    // Ends touch shooting and the gyro following; shooters and target stay as they are.
    void DeActivate();
    void KillPlayers();
    void SetDebugWeapon();
    // The game-over sequence as if the target had died: the flow's debug key, which knows when
    // a session may end.
    void GameOverAsIfKilled();

    void Start() override;
    void Update() override;

private:
    void ActivatePlayer(PlayerActor* _player, float _distanceFactor);
    void SetProjectileWave(PlayerActor* _player);
    void SetProjectileHitPfx(PlayerActor* _player);
    void SetProjectileShake(PlayerActor* _player);
    void Target_OnKill(Object* sender, const KillEventArgs* args);
    void ShootingManager_OnShotLeft(Object* sender, const ShootEventArgs* args);
    void ShootingManager_OnShotRight(Object* sender, const ShootEventArgs* args);
    void ExplodePlayers();
    [[nodiscard]] float AimAngle() const;

    bool isActive = false;
};

}  // namespace twintilt
