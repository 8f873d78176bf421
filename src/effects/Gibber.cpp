/*
 * Builds an actor's gibs, deals them sprite frames and launches them. GenerateGibs comes first,
 * since it fills both the gib list and the pool of frames that FindRandomGibs draws from.
 */
#include "effects/Gibber.h"

#include "effects/Gib.h"
#include "effects/GravityFloater.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"

namespace twintilt {

void Gibber::GenerateGibs(GameObject* gibObject) {
    gibs.clear();
    RefillSpriteList();
    const std::string gibName = "Gib_" + gameObject().name;
    for (int i = 0; i < numberGibs; ++i) {
        GameObject& object = gameObject().scene().CreateGameObject(gibName, gibObject);
        object.transform().localPosition = Vector3{0.0f, 0.0f, 0.0f};
        object.AddComponent<Sprite>();
        object.AddComponent<GravityFloater>();
        // Gib is added last because its Awake looks up the other two components.
        gibs.push_back(&object.AddComponent<Gib>());
    }
}

void Gibber::RefillSpriteList() {
    spriteList.clear();
    if (!spriteCollectionData) return;
    for (const SpriteFrame& frame : spriteCollectionData->frames) {
        if (frame.name.starts_with(prefix)) spriteList.push_back(&frame);
    }
}

void Gibber::FindRandomGibs() {
    if (!spriteCollectionData) return;
    // With 5 frames and 3 gibs, the first call leaves 2 frames; the next changes one gib and
    // stops.
    for (Gib* gib : gibs) {
        // The list is never refilled: once fewer than two frames remain the gibs keep theirs.
        if (spriteList.size() < 2) return;
        const int index = engine().random.Range(0, static_cast<int>(spriteList.size()));
        const auto pick = spriteList.begin() + index;
        gib->SetSprite(*spriteCollectionData, (*pick)->name);
        spriteList.erase(pick);
    }
}

void Gibber::ShowGibs(Vector2 position) {
    for (Gib* gib : gibs) {
        // Placed before Activate, which scatters from wherever the gib stands; the fade is queued
        // last because Activate kills a pending one.
        gib->transform().SetPosition({position.x, position.y, 0.0f});
        gib->Activate();
        gib->DeActivate(delayInSeconds, fadeInSeconds);
    }
}

}  // namespace twintilt
