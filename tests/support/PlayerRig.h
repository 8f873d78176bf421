/*
 * Builds the player's half of a scene on top of a CombatWorld, for suites with or without a game
 * controller. The constructor creates the camera, effects and managers, then the target and two
 * shooters as children of the player manager, and last connects them through pointers. The gyro,
 * wave effect and shake are shared by the manager and whatever scene is built around the rig.
 * Without a controller, a test steps the world once and then calls StartSession().
 */
#pragma once

#include <string>

#include "combat/Gyro.h"
#include "combat/PlayerActor.h"
#include "combat/PlayerManager.h"
#include "combat/PlayerTarget.h"
#include "combat/ShootingManager.h"
#include "combat/WeaponUI.h"
#include "effects/BloodSplatter.h"
#include "effects/CamShakeManager.h"
#include "effects/PFX.h"
#include "effects/PoolOfPFX.h"
#include "effects/WaveEffect.h"
#include "platform/Camera.h"
#include "platform/ParticleSystem.h"
#include "support/CharacterParts.h"
#include "support/CombatRig.h"
#include "support/ScenePools.h"

namespace twintilt::testing {

// The player's side of the scene as the content builds it: camera pivot with the wave effect and
// shake, the gyro, particle pools, the blood splatter, and the rig (target in the centre, shooters
// at -4 and +4 with their own pools, bodies on the layer "Player", weapon displays and signs).
// Step() once after construction to run creation and first frames.
struct PlayerRig {
    // The references are bound in the order of declaration, whatever the order in the initialiser
    // list. `manager` must stay above `target`, `left` and `right`, whose makers use it as parent,
    // and `pivot` above `camera`.
    CombatWorld& combat;
    GameObject& pivot;
    Camera& camera;
    WaveEffect& waves;
    CamShakeManager& camShake;
    Gyro& gyro;
    PoolOfPFX& hitPfx;
    PoolOfPFX& explosionPfx;
    BloodSplatter& bloodSplatter;
    PlayerManager& manager;
    ShootingManager& shooting;
    PlayerTarget& target;
    PlayerActor& left;
    PlayerActor& right;

    // The CombatWorld has to outlive the rig, which only refers to objects living in that world.
    explicit PlayerRig(CombatWorld& world)
        : combat(world),
          pivot(world.world.Create("cameraPivot")),
          camera(world.world.Create("camera", &pivot).AddComponent<Camera>()),
          waves(camera.gameObject().AddComponent<WaveEffect>()),
          camShake(world.world.Create("camShake").AddComponent<CamShakeManager>()),
          gyro(world.world.Create("gyro").AddComponent<Gyro>()),
          hitPfx(MakePfxPool(world.world, "hitPfx", 4)),
          explosionPfx(MakePfxPool(world.world, "explosionPfx", 2)),
          bloodSplatter(MakeBloodSplatter(world.world, 4)),
          manager(world.world.Create("playerManager").AddComponent<PlayerManager>()),
          shooting(world.world.Create("shootingManager").AddComponent<ShootingManager>()),
          target(MakeTarget()),
          left(MakeShooter("playerOne", -12.0f, {0.0f, 1.0f, 1.0f, 1.0f})),
          right(MakeShooter("playerTwo", 12.0f, {1.0f, 0.0f, 1.0f, 1.0f})) {
        camera.orthographicSize = 14.0f;
        pivot.transform().SetPosition({0.0f, 0.0f, -10.0f});
        // Shake moves the camera itself while the gyro drives its parent, the pivot. Keeping the
        // two on separate transforms lets them add up instead of overwriting each other.
        camShake.cameraTransform = &camera.transform();
        gyro.cameraTransform = &pivot.transform();
        manager.distanceFromCenter = 4.0f;
        manager.heightOffset = 0.0f;
        manager.playerOne = &left;
        manager.playerTwo = &right;
        manager.target = &target;
        manager.gyro = &gyro;
        manager.waves = &waves;
        manager.camShake = &camShake;
        manager.explosionPfxPool = &explosionPfx;
        manager.projectileHitPfxPool = &hitPfx;
        manager.shootingManager = &shooting;
        manager.bloodSplatter = &bloodSplatter;
    }

    // Effects on, gyro on, rig placed and touches open: the state of a running session.
    void StartSession() {
        // The effects and gyro come before the manager, which uses them, and touches are opened
        // last, when the rig is in place. GameSceneRig does not call this, as its controller
        // starts the session.
        waves.Activate();
        camShake.Activate();
        gyro.Activate(true);
        manager.Activate();
        manager.CanStartShooting();
    }

private:
    PlayerTarget& MakeTarget() {
        TestWorld& w = combat.world;
        PlayerTarget& body = combat.MakeActor<PlayerTarget>("target", &manager.gameObject());
        // Three points, against one for an enemy, so that a test can see the target hurt and
        // healed without its dying at the first hit.
        body.gameObject().AddComponent<Health>().healthPoints = 3;
        body.hurtbox = &AddHurtbox(w, body.gameObject(), ProjectileType_t::Enemy);
        // No field of the target receives these particle systems, so their names and their place
        // as children are the only link to them; keep both when changing this.
        for (const char* level : {"pfx2", "pfx1"}) {
            w.Create(level, &body.gameObject()).AddComponent<ParticleSystem>().looping = true;
        }
        body.healSign = &w.Create("healSign", &body.gameObject());
        body.hitSFX = "targetHit";
        body.healSFX = "targetHeal";
        body.killSFX = "targetKill";
        return body;
    }

    // Speed carries the direction: -12 sends the left shooter's shots to the left and 12 the right
    // one's to the right. A shooter gets a body collider but no Health or hurtbox, so only the
    // target can be hurt.
    PlayerActor& MakeShooter(const std::string& name, float speed, Color colour) {
        TestWorld& w = combat.world;
        PlayerActor& shooter = combat.MakeActor<PlayerActor>(name, &manager.gameObject());
        // CombatWorld lets the layer "Player" meet "Hurtbox", which is how a body touches enemy
        // shots. On another layer this pairing would not apply.
        shooter.gameObject().SetLayer("Player");
        shooter.gameObject().AddComponent<BoxCollider2D>().size = {1.6f, 2.4f};
        shooter.projectileShootingPosition = &w.Create(name + "_muzzle", &shooter.gameObject()).transform();
        shooter.projectileSpeed = speed;
        // Each shooter has just three shots of its own, so one side using up its pool does not
        // affect the other.
        shooter.projectilePool = &combat.MakePool(name + "_shots", ProjectileType_t::Player, 3, false);
        shooter.shootSFX = "shoot";
        shooter.blockProjectileType = ProjectileType_t::Player;
        shooter.projectileColor = colour;
        // Half of each colour channel at full opacity: cyan (0, 1, 1) gives blood of (0, 0.5,
        // 0.5).
        shooter.bloodColor = {colour.r * 0.5f, colour.g * 0.5f, colour.b * 0.5f, 1.0f};
        shooter.weaponSign = &w.Create(name + "_weaponSign", &shooter.gameObject());

        // The display hangs on the manager, not on the shooter like the muzzle and weapon sign, so
        // it does not follow the shooter's own movements.
        GameObject& display = w.Create(name + "_weaponUI", &manager.gameObject());
        WeaponUI& ui = display.AddComponent<WeaponUI>();
        ui.spriteCollectionData = &combat.content.atlas;
        ui.icon = &w.Create(name + "_icon", &display).AddComponent<Sprite>();
        ui.gaugeRenderer = &w.Create(name + "_gauge", &display).AddComponent<MeshRenderer>();
        ui.gaugeTexture = 7;
        shooter.weaponUI = &ui;
        return shooter;
    }
};

}  // namespace twintilt::testing
