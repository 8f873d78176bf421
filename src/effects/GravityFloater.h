#pragma once

#include "core/Vector2.h"
#include "platform/Component.h"

namespace twintilt {

// Kinematic drift of its object while active: a constant spin, a straight travel and a bob along
// world y, each switched on separately. Runs on frame time, so it freezes while paused.
class GravityFloater : public Component {
public:
    bool isActive = false;
    bool rotationActive = false;
    float rotationSpeed = 0.0f;  // degrees per second
    bool movementActive = false;
    Vector2 movementVector;      // direction of travel; its length is ignored
    float movementSpeed = 0.0f;  // world units per second
    bool yoyoActive = false;
    float yoyoLength = 0.0f;           // bob amplitude, world units
    float yoyoSpeed = 0.0f;            // world units per second; the sign is the current bob direction
    float currentRotation = 0.0f;      // degrees
    float currentYoyoDistance = 0.0f;  // world units travelled on the current bob leg
    Vector2 movement;                  // this frame's displacement, world units
    float rotationFactor = 1.0f;       // +1 or -1: the spin direction

    void Activate();
    // Freezes the object where it is; the spin restarts from 0 next time, the bob continues.
    void DeActivate();

    // Which way it spins, drawn when it starts and again for each session.
    void DrawSpinDirection();

    void Start() override;
    void Update() override;

private:
    void HandleRotation(float deltaTime);
    void HandleMovement(float deltaTime);
    void HandleYoyo(float deltaTime);
};

}  // namespace twintilt
