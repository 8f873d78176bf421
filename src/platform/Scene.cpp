#include "platform/Scene.h"

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SkeletonAnimation.h"

namespace twintilt {

namespace {

bool Runs(const Component& component) { return component.EnabledAndActive(); }

}  // namespace

Scene::Scene(Engine& engine) : owner(&engine), physics2D(layerTable) {}

Scene::~Scene() = default;

GameObject& Scene::CreateGameObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name), NextInstanceId());
    GameObject& ref = *object;
    objects.push_back(std::move(object));
    if (parent) ref.transform().SetParent(&parent->transform());
    return ref;
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& object : objects) {
        if (object->name == name) return object.get();
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& object : objects) {
        if (object->tag == tag) return object.get();
    }
    return nullptr;
}

void Scene::Register(Component& component) {
    components.push_back(&component);
    if (component.updates) updaters.push_back(&component);
}
void Scene::RegisterCamera(Camera& camera) { cameras.push_back(&camera); }
void Scene::RegisterSkeleton(SkeletonAnimation& skeleton) { skeletons.push_back(&skeleton); }

void Scene::RunFrame() {
    Engine& e = *owner;
    std::vector<bool>& focusChanges = e.input.PendingFocusChanges();
    focusChanges.clear();
    const float rawFrameTime = e.device().BeginFrame(e.input, focusChanges);
    e.gameServices.DeliverAnswers(rawFrameTime);
    DeliverFocus();
    e.time.Advance(rawFrameTime, e.device().RealTimeSinceStartup());
    AwakeNew();
    e.SetUpRequestedSession();
    StartPass();
    UpdatePass();
    const float deltaTime = e.time.deltaTime();
    e.tweens.Advance(deltaTime);
    e.delayedCalls.Advance(deltaTime);
    AdvanceSkeletons(deltaTime);
    physics2D.Step();
    Render();
}

void Scene::DeliverFocus() {
    for (const bool hasFocus : owner->input.PendingFocusChanges()) {
        passList.assign(components.begin(), components.begin() + static_cast<std::ptrdiff_t>(awokenCount));
        for (Component* component : passList) {
            if (Runs(*component)) component->OnApplicationFocus(hasFocus);
        }
    }
}

void Scene::AwakeNew() {
    // Awake may add components; they wait for the next frame like any other addition.
    const std::size_t end = components.size();
    for (std::size_t i = awokenCount; i < end; ++i) {
        Component* component = components[i];
        component->awoken = true;
        component->Awake();
        unstarted.push_back(component);
        // Awoken in creation order, so the awoken updaters stay a prefix of `updaters`.
        if (component->updates) ++awokenUpdaters;
    }
    awokenCount = end;
}

void Scene::StartPass() {
    // Only the components still waiting are looked at: after the first frames they are few.
    passList.clear();
    for (Component* component : unstarted) {
        if (Runs(*component)) passList.push_back(component);
    }
    for (Component* component : passList) {
        if (component->started || !Runs(*component)) continue;
        component->started = true;
        component->Start();
    }
    if (!passList.empty())
        std::erase_if(unstarted, [](const Component* component) { return component->started; });
}

void Scene::UpdatePass() {
    // Components that keep Component's empty Update are not visited: calling them does nothing.
    if (updateList.size() < awokenUpdaters) {
        updateList.resize(awokenUpdaters);
        updateRuns.resize(awokenUpdaters);
    }
    const std::size_t count = everyUpdaterRan ? GatherUpdatersPredicted() : GatherUpdatersMixed();
    everyUpdaterRan = count == awokenUpdaters;
    Component** const running = updateList.data();
    for (std::size_t i = 0; i < count; ++i) {
        Component* const component = running[i];
        if (Runs(*component)) component->Update();
    }
}

std::size_t Scene::GatherUpdatersPredicted() {
    // While everything runs, the test's branch is always taken and costs nothing.
    Component* const* const waiting = updaters.data();
    Component** const running = updateList.data();
    std::size_t count = 0;
    for (std::size_t i = 0; i < awokenUpdaters; ++i) {
        Component* const component = waiting[i];
        if (component->started && Runs(*component)) running[count++] = component;
    }
    return count;
}

std::size_t Scene::GatherUpdatersMixed() {
    // Whether a pooled object is active follows no pattern, so this does not branch: it notes
    // first who runs and then gathers them, and the loads of the components do not wait for each
    // other's results.
    Component* const* const waiting = updaters.data();
    std::uint8_t* const runs = updateRuns.data();
    for (std::size_t i = 0; i < awokenUpdaters; ++i) {
        const Component& component = *waiting[i];
        runs[i] = static_cast<std::uint8_t>(component.started & component.enabled & component.objectActive);
    }
    Component** const running = updateList.data();
    std::size_t count = 0;
    for (std::size_t i = 0; i < awokenUpdaters; ++i) {
        running[count] = waiting[i];
        count += runs[i];
    }
    return count;
}

void Scene::AdvanceSkeletons(float deltaTime) {
    const std::size_t count = skeletons.size();
    for (std::size_t i = 0; i < count; ++i) {
        SkeletonAnimation* skeleton = skeletons[i];
        if (Runs(*skeleton)) skeleton->Advance(deltaTime);
    }
}

void Scene::Render() {
    // By depth, equal depths in registration order. An insertion sort: std::stable_sort would take
    // a temporary buffer from the heap every frame.
    cameraOrder.assign(cameras.begin(), cameras.end());
    for (std::size_t i = 1; i < cameraOrder.size(); ++i) {
        Camera* const moving = cameraOrder[i];
        std::size_t j = i;
        for (; j > 0 && cameraOrder[j - 1]->depth > moving->depth; --j) cameraOrder[j] = cameraOrder[j - 1];
        cameraOrder[j] = moving;
    }
    Device& device = owner->device();
    DrawListBuilder& draws = owner->draws;
    const bool drawing = device.WantsDrawList();
    if (drawing) draws.Begin(*this, owner->input.screenWidth(), owner->input.screenHeight());
    for (Camera* camera : cameraOrder) {
        if (!Runs(*camera)) continue;
        draws.AddCamera(*camera);
        for (const auto& component : camera->gameObject().Components()) {
            if (Runs(*component)) component->OnPostRender(*camera);
        }
    }
    if (drawing) {
        draws.End();
        device.Render(draws.List());
    }
    device.EndFrame();
}

}  // namespace twintilt
