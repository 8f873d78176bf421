#pragma once

#include <string>

#include "core/Vector2.h"
#include "core/Vector3.h"
#include "flow/RatioAdjust.h"
#include "platform/BoxCollider2D.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SkeletonData.h"
#include "support/TestWorld.h"
#include "widgets/TouchUIButton.h"

namespace twintilt::testing {

// The pieces every button test needs: the safe UI viewport of the 1280 x 720 design, the play
// camera at (0, 0, -10) showing 14 units of half-height, and the buttons' "idle"/"push"/"off"
// clips. Build it before the components under test, as the content does.
struct ButtonRig {
    explicit ButtonRig(TestWorld& testWorld) : world(testWorld) {
        GameObject& adjust = world.Create("ratioAdjust");
        RatioAdjust& ratio = adjust.AddComponent<RatioAdjust>();
        RatioAdjust::SetTargetResolution({1280.0f, 720.0f});
        ratio.DoAdjustment();

        GameObject& cameraObject = world.Create("mainCamera");
        cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = &cameraObject.AddComponent<Camera>();
        camera->orthographicSize = 14.0f;

        buttonClips.name = "button";
        buttonClips.clips = {{"idle", 1.0f, {}}, {"push", 0.25f, {}}, {"off", 0.3f, {}}};
    }

    // A screen button at a world position with a collider box of `size` world units; animated
    // unless `animated` is false. The camera is assigned, as an owning screen would.
    TouchUIButton& AddButton(const std::string& name, Vector3 position, Vector2 size, bool animated = true,
                             GameObject* parent = nullptr) {
        GameObject& object = world.Create(name, parent);
        object.transform().SetPosition(position);
        BoxCollider2D& box = object.AddComponent<BoxCollider2D>();
        box.size = size;
        SkeletonAnimation* skeleton = nullptr;
        if (animated) {
            skeleton = &object.AddComponent<SkeletonAnimation>();
            skeleton->skeletonDataAsset = &buttonClips;
        }
        TouchUIButton& button = object.AddComponent<TouchUIButton>();
        button.mainCamera = camera;
        button.box = &box;
        button.animation = skeleton;
        return button;
    }

    // Screen pixels of a world point seen through the camera.
    [[nodiscard]] Vector2 Screen(Vector3 worldPoint) const {
        const Vector3 p = camera->WorldToScreenPoint(worldPoint);
        return {p.x, p.y};
    }

    // Screen pixels of a viewport point.
    [[nodiscard]] Vector2 ScreenOfViewport(float x, float y) const {
        const Vector3 p = camera->ViewportToScreenPoint({x, y, 0.0f});
        return {p.x, p.y};
    }

    void Touch(int finger, TouchPhase phase, Vector2 screen) {
        world.Touch(finger, phase, screen.x, screen.y);
    }

    [[nodiscard]] static std::string Clip(const TouchUIButton& button) {
        return std::string(button.animation->AnimationName());
    }

    TestWorld& world;
    Camera* camera = nullptr;
    SkeletonData buttonClips;
};

// Counts the raises of an event it is subscribed to.
struct RaiseCounter {
    int count = 0;
    Object* lastSender = nullptr;
    template <typename Args>
    void Count(Object* sender, const Args* /*args*/) {
        ++count;
        lastSender = sender;
    }
};

}  // namespace twintilt::testing
