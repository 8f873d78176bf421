/*
 * Walks the objects of the content's scene and checks that each mesh renderer's art name is one
 * that CharacterArt::KindOf recognises, enemies having to come out as the enemy kind. Two counters
 * kept during the walk then show that it really met both enemies and other characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "backends/procedural/CharacterArt.h"
#include "enemies/Enemy.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "support/ContentWorld.h"
#include "tutorial/TutorialManager.h"

namespace twintilt {
namespace {

using Kind = CharacterArt::Kind;

// An empty result means either no renderer or an art name that KindOf does not know; the scene
// walk skips objects without a renderer first, so there it means the name.
std::optional<Kind> ArtKindOf(const GameObject& object) {
    const auto* renderer = object.GetComponent<MeshRenderer>();
    return renderer ? CharacterArt::KindOf(renderer->art) : std::nullopt;
}

TEST(SceneArt, EveryCharacterNamesAKnownArtAndEveryEnemyAnEnemysOwn) {
    testing::ContentWorld content;
    int characters = 0, enemies = 0;
    for (const auto& object : content.world.scene.Objects()) {
        if (object->GetComponent<MeshRenderer>() == nullptr) continue;
        ++characters;
        EXPECT_TRUE(ArtKindOf(*object))
            << object->name << " draws as \"" << object->GetComponent<MeshRenderer>()->art << "\"";
        if (object->GetComponent<Enemy>() != nullptr) {
            ++enemies;
            EXPECT_EQ(ArtKindOf(*object), Kind::Enemy) << object->name;
        }
    }
    // Fails on an empty scene too, where the loop would have checked nothing.
    EXPECT_GT(characters, enemies);
    // The tutorial's own two are among them, drawn as the grunts they play.
    const TutorialManager& tutorial = *content.refs.tutorialManager;
    for (const Enemy* enemy : {tutorial.enemy1, tutorial.enemy2}) {
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->gameObject().GetComponent<MeshRenderer>()->art, "grunt") << enemy->gameObject().name;
    }
    EXPECT_GT(enemies, 2);  // the pool's enemies besides the tutorial's
}

}  // namespace
}  // namespace twintilt
