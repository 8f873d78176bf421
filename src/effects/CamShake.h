#pragma once

#include "core/Vector2.h"

namespace twintilt {

class Random;

// One camera shake: straight moves between random points 0.5 to 1 times `radius` away from rest,
// each direction turned 90 to 180 degrees (one way for the whole shake) from the previous one;
// the last bounce returns to rest. Offsets are relative to the camera's rest position.
class CamShake {
public:
    int minAngleJump = 90;   // degrees
    int maxAngleJump = 180;  // degrees
    int bounces = 0;
    float radius = 0.0f;  // world units
    float bounceTimeInSeconds = 0.0f;
    int priority = -1;  // -1 while no shake runs

    // Starts the shake from the current offset with the values above.
    void DoShake(Random& random);
    // Advances a running shake; the time beyond a finished bounce is dropped.
    void UpdateShake(float deltaTime, Random& random);

    [[nodiscard]] bool IsBouncing() const { return isBouncing; }
    [[nodiscard]] Vector2 BouncePosition() const { return currentBouncePosition; }
    // Never below 0.001 s, so a zero bounce time completes one bounce per frame.
    [[nodiscard]] float BounceTimeInSeconds() const;

private:
    void DoNextBounce(Random& random);
    [[nodiscard]] Vector2 GetBounceDestination(Random& random);
    void EndBouncing();

    int bounceFactor = 1;  // +1 or -1: the turning direction
    bool isBouncing = false;
    int currentShakeAngle = 0;  // degrees
    int totalBouncesDone = 0;
    float currentBounceTime = 0.0f;  // seconds into the current bounce
    Vector2 currentBounceOrigin;
    Vector2 currentBounceDestination;
    Vector2 currentBouncePosition;
};

}  // namespace twintilt
