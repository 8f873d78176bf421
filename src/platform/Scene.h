#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/LayerTable.h"
#include "platform/Physics2D.h"

namespace twintilt {

class Engine;
class GameObject;
class Component;
class Camera;
class SkeletonAnimation;

// Owns every GameObject (stable addresses, none destroyed before the scene) and runs frames.
//
// One frame, in this order:
//  1. the Device delivers input (touches, sensors, keys, screen size); the game-services answers
//     that arrived since the last frame run their callbacks; then focus changes reach
//     OnApplicationFocus of every component on an active object;
//  2. time advances (deltaTime = raw frame time x timeScale; real time regardless);
//  3. Awake for components added since the last frame, in creation order; then the session set-up
//     asked for in the frame before (Engine::SetUpRequestedSession);
//  4. Start for components on active objects that have not started, in creation order;
//  5. Update for enabled components on active objects, in creation order;
//  6. tweens advance on scaled time, then delayed calls;
//  7. skeletal animations advance on scaled time;
//  8. 2D triggers report new overlaps (OnTriggerEnter2D on both objects);
//  9. every enabled camera (by depth) adds its drawing to the frame's draw list, then
//     OnPostRender of the components on that camera's object runs; the Device is handed the
//     list (built only when it asks for one) and ends the frame.
// Each pass fixes its list of components when it begins: one activated during a pass joins from
// the next frame; one deactivated during a pass is skipped when its turn comes.
class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] Engine& engine() const { return *owner; }
    [[nodiscard]] LayerTable& layers() { return layerTable; }
    [[nodiscard]] Physics2D& physics() { return physics2D; }

    GameObject& CreateGameObject(std::string name, GameObject* parent = nullptr);
    [[nodiscard]] GameObject* Find(std::string_view name) const;
    [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }
    [[nodiscard]] const std::vector<Component*>& ComponentsInCreationOrder() const { return components; }
    [[nodiscard]] const std::vector<Camera*>& Cameras() const { return cameras; }
    [[nodiscard]] const std::vector<SkeletonAnimation*>& Skeletons() const { return skeletons; }

    void RunFrame();

    // Registration done by components when they are attached.
    void Register(Component& component);
    void RegisterCamera(Camera& camera);
    void RegisterSkeleton(SkeletonAnimation& skeleton);
    [[nodiscard]] int NextInstanceId() { return ++lastInstanceId; }

private:
    void DeliverFocus();
    void AwakeNew();
    void StartPass();
    void UpdatePass();
    // The updaters that run this pass, to the front of `updateList`; both give the same list.
    [[nodiscard]] std::size_t GatherUpdatersPredicted();
    [[nodiscard]] std::size_t GatherUpdatersMixed();
    void AdvanceSkeletons(float deltaTime);
    void Render();

    Engine* owner;
    LayerTable layerTable;
    Physics2D physics2D;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> components;
    std::vector<Component*> passList;
    std::vector<Component*> unstarted;     // awoken but not started, in creation order
    std::vector<Component*> updaters;      // those that override Update, in creation order
    std::size_t awokenUpdaters = 0;        // the first this many of `updaters` are awoken
    std::vector<Component*> updateList;    // the update pass's list, at its front
    bool everyUpdaterRan = true;           // in the last update pass
    std::vector<std::uint8_t> updateRuns;  // update pass scratch: 1 for each updater that runs
    std::vector<Camera*> cameras;
    std::vector<Camera*> cameraOrder;
    std::vector<SkeletonAnimation*> skeletons;
    std::size_t awokenCount = 0;
    int lastInstanceId = 0;
};

}  // namespace twintilt
