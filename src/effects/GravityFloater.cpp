/*
 * Moves its object each frame while active. Update gathers travel and bob into one displacement
 * and writes the position once, while the spin is written separately as an absolute angle.
 */
#include "effects/GravityFloater.h"

#include <algorithm>
#include <cmath>

#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "platform/Engine.h"
#include "platform/Transform.h"

namespace twintilt {

void GravityFloater::Activate() { isActive = true; }

void GravityFloater::DeActivate() {
    isActive = false;
    currentRotation = 0.0f;
    movement = Vector2{0.0f, 0.0f};
}

void GravityFloater::Start() {
    yoyoLength = std::max(yoyoLength, 0.0f);
    DrawSpinDirection();
}

void GravityFloater::DrawSpinDirection() { rotationFactor = engine().random.Range(0, 2) != 0 ? -1.0f : 1.0f; }

void GravityFloater::Update() {
    if (!isActive) return;
    const float deltaTime = engine().time.deltaTime();
    HandleRotation(deltaTime);
    movement = Vector2{0.0f, 0.0f};
    HandleMovement(deltaTime);
    HandleYoyo(deltaTime);
    transform().SetPosition(transform().position() + Vector3{movement.x, movement.y, 0.0f});
}

void GravityFloater::HandleRotation(float deltaTime) {
    if (!rotationActive) return;
    currentRotation += rotationSpeed * deltaTime * rotationFactor;
    // Replaces the object's whole rotation, so a tilt set elsewhere is lost while spinning.
    transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, currentRotation));
}

void GravityFloater::HandleMovement(float deltaTime) {
    if (!movementActive) return;
    movement += movementVector.Normalized() * movementSpeed * deltaTime;
}

// The first leg runs from the middle, later ones from end to end. With length 1 and steps of 0.25,
// it turns at 1.25; the counter restarts at -1.25, so the next leg covers 2.5 back. The turning
// frame adds no bob.
void GravityFloater::HandleYoyo(float deltaTime) {
    if (!yoyoActive) return;
    if (currentYoyoDistance > yoyoLength) {
        currentYoyoDistance = -std::fabs(currentYoyoDistance);
        yoyoSpeed = -yoyoSpeed;
        return;
    }
    const float step = yoyoSpeed * deltaTime;
    currentYoyoDistance += std::fabs(step);
    movement.y += step;
}

}  // namespace twintilt
