#pragma once

#include <string>
#include <vector>

#include "core/Vector2.h"
#include "platform/Component.h"

namespace twintilt {

class Gib;
class GameObject;
class SpriteCollection;
struct SpriteFrame;

// Scatters an actor's body parts when it dies. The gibs are made once (GenerateGibs); each death
// may give them new frames from the actor's collection, every frame used up for good.
class Gibber : public Component {
public:
    SpriteCollection* spriteCollectionData = nullptr;  // set by the owning actor when created
    std::string prefix;                                // scene-set: gib frames start with it
    int numberGibs = 3;
    float delayInSeconds = 2.5f;  // fully visible this long
    float fadeInSeconds = 1.0f;   // then fading out this long
    std::vector<Gib*> gibs;
    std::vector<const SpriteFrame*> spriteList;  // candidate frames not yet used

    // Creates the gib objects under gibObject (the scene root when null). Call once.
    void GenerateGibs(GameObject* gibObject);
    // Gives the gibs unused frames while at least 2 remain.
    void FindRandomGibs();
    // Every frame of the prefix is a candidate again: the frames a session's gibs draw from do not
    // depend on what earlier sessions used.
    void RefillSpriteList();
    // Scatters the gibs from a world point; they fade out on their own.
    void ShowGibs(Vector2 position);
};

}  // namespace twintilt
