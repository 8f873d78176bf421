// One frame with every effect busy: eight wave rings, a camera shake, particle bursts, gibs
// drifting, warning signals pulsing and a screen transition fading.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "backends/headless/HeadlessDevice.h"
#include "combat/PoolOfSprites.h"
#include "effects/CamShakeManager.h"
#include "effects/Gib.h"
#include "effects/Gibber.h"
#include "effects/PFX.h"
#include "effects/PoolOfPFX.h"
#include "effects/Transition.h"
#include "effects/WaveEffect.h"
#include "enemies/WarningSignal.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"

namespace twintilt {
namespace {

// The member order matters: the engine is built on the device and the scene on the engine, and
// they are destroyed in reverse. The raw pointers refer to components of the scene and are not
// deleted here.
struct EffectsRig {
    HeadlessDevice device;
    Engine engine{device};
    Scene scene{engine};
    Material waveMaterial{ShaderId::Wave};
    SpriteCollection collection;
    CamShakeManager* shake = nullptr;
    WaveEffect* wave = nullptr;
    PoolOfPFX* bursts = nullptr;
    std::vector<Gibber*> gibbers;
    std::vector<WarningSignal*> signals;
    Transition* transition = nullptr;

    EffectsRig() {
        device.keepRecords = false;
        // The names share the prefix that the gibbers are given below.
        for (const char* name : {"gib_a", "gib_b", "gib_c", "gib_d", "gib_e", "gib_f", "gib_g", "gib_h"}) {
            collection.frames.push_back({name, {1, 1}});
        }
        GameObject& pivot = scene.CreateGameObject("pivot");
        GameObject& cameraObject = scene.CreateGameObject("Main Camera", &pivot);
        auto& camera = cameraObject.AddComponent<Camera>();
        camera.orthographicSize = 14.0f;
        wave = &cameraObject.AddComponent<WaveEffect>();
        wave->waveMaterial = &waveMaterial;
        shake = &scene.CreateGameObject("shake").AddComponent<CamShakeManager>();
        // The shake works on the camera's own transform, which sits under the pivot object.
        shake->cameraTransform = &cameraObject.transform();

        GameObject& burstPool = scene.CreateGameObject("bursts");
        bursts = &burstPool.AddComponent<PoolOfPFX>();
        for (int i = 0; i < 6; ++i) {
            GameObject& object = scene.CreateGameObject("burst", &burstPool);
            auto& system = object.AddComponent<ParticleSystem>();
            system.lifetime = 0.6f;
            system.burstCount = 24;
            // Reserve comes after the lifetime and burst count are set. Six systems with bursts of
            // 24 make 144 particles when each has burst once.
            system.Reserve();
            bursts->pfx.push_back(&object.AddComponent<PFX>());
        }

        GameObject& gibs = scene.CreateGameObject("Gibs");
        for (int i = 0; i < 8; ++i) {
            auto& gibber = scene.CreateGameObject("actor").AddComponent<Gibber>();
            gibber.spriteCollectionData = &collection;
            gibber.prefix = "gib_";
            // GenerateGibs is passed only the parent object, so the collection and prefix must be
            // set before the call.
            gibber.GenerateGibs(&gibs);
            gibbers.push_back(&gibber);
        }

        GameObject& signalPool = scene.CreateGameObject("signals");
        auto& pool = signalPool.AddComponent<PoolOfSprites>();
        for (int i = 0; i < 6; ++i) {
            GameObject& object = scene.CreateGameObject("signal", &signalPool);
            object.AddComponent<Sprite>();
            auto& back = scene.CreateGameObject("back", &object).AddComponent<Sprite>();
            auto& signal = object.AddComponent<WarningSignal>();
            signal.back = &back;
            // The pool and the rig list the same six signals; the rig's list is the one used to
            // activate them below.
            pool.pooledSprites.push_back(&signal);
            signals.push_back(&signal);
        }

        GameObject& overlay = scene.CreateGameObject("spiral");
        overlay.AddComponent<MeshRenderer>();
        transition = &overlay.AddComponent<Transition>();

        scene.RunFrame();
        scene.RunFrame();  // the signal pool's clearing runs on its first frame
        // Activation waits until both set-up frames have run, since the pool's clearing would
        // otherwise hit signals that had just been switched on.
        wave->Activate();
        shake->Activate();
        // Six signals at steps of 60 degrees: 0, 60 and so on up to 300.
        for (std::size_t i = 0; i < signals.size(); ++i) {
            signals[i]->Activate({2.5f, 0, 0}, {0, 0, 60.0f * static_cast<float>(i)});
        }
        for (Gibber* gibber : gibbers) gibber->ShowGibs({0, 0});
    }

    // Tops every effect up so that none is idle in the measured frame.
    void KeepBusy() {
        for (int i = 0; i < WaveEffect::maxWaves; ++i) wave->SetWave(0.4f, 3.0f, {1.0f, 2.0f});
        // The shake and the transition start again only once the last one has ended, so a running
        // one plays on instead of restarting each frame.
        if (!shake->currentShake.IsBouncing()) shake->Shake(6, 0.5f, 0.05f, 3);
        while (PFX* burst = bursts->GetPFX()) burst->Activate({0, 0}, Color::White(), 30.0f);
        if (!transition->IsTransitioning()) transition->FadeIn(0.8f, nullptr, 0.0f);
        // The first gib of the first gibber stands for them all, because all the gibbers are shown
        // together.
        if (!gibbers.front()->gibs.front()->meshRenderer->enabled) {
            for (Gibber* gibber : gibbers) gibber->ShowGibs({0, 0});
        }
    }
};

// KeepBusy runs inside the timed loop, so the figure includes the cost of topping up.
void BM_FrameWithEveryEffectBusy(benchmark::State& state) {
    EffectsRig rig;
    for (auto _ : state) {
        rig.KeepBusy();
        rig.scene.RunFrame();
    }
}
BENCHMARK(BM_FrameWithEveryEffectBusy);

}  // namespace
}  // namespace twintilt
