/*
 * Builds the effects of the game scene from effects.json and wires them to the cameras, the game
 * screen and the target that earlier builders left in the refs. BuildEffects makes the gibs root,
 * the particle pools, the blood splatter and the transitions; it has to run before builders that
 * look up a particle pool by name or copy the splatter pointer. BuildHitVignette reads the same
 * file but is a separate call, because the target it listens to is made after the effects. Pools
 * are filled once, to a count given in the data.
 */
#include "content/EffectsBuilder.h"

#include <array>
#include <string>
#include <vector>

#include "combat/PlayerTarget.h"
#include "combat/PoolOfSprites.h"
#include "combat/PooledSprite.h"
#include "content/AssetLibrary.h"
#include "content/DataLimits.h"
#include "content/GameScene.h"
#include "content/SceneMaker.h"
#include "effects/BlackTransition.h"
#include "effects/BloodSplatter.h"
#include "effects/HitVignette.h"
#include "effects/PFX.h"
#include "effects/PoolOfPFX.h"
#include "effects/Transition.h"
#include "effects/TransitionManager.h"
#include "flow/RatioAdjust.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"
#include "platform/Transform.h"

namespace twintilt {

namespace {

// Each entry becomes a pool object with `count` effects under it, and each effect may carry
// further particle systems on child objects. An entry named "spark" with a count of 2 and one
// child gives spark_0, spark_0_0, spark_1 and spark_1_0.
void BuildPfxPools(SceneMaker& maker, GameObject& parent, const DataNode& pools) {
    for (const DataNode& node : pools.Items()) {
        const std::string name = node.String("name");
        PoolOfPFX& pool = maker.Object(name, &parent).AddComponent<PoolOfPFX>();
        // Registers the pool under its data name, so that other builders can ask the maker for it.
        // The name's own node goes along so that an error can point at that line of the data.
        maker.AddPfxPool(name, pool, node.Child("name"));
        const int count = SceneMaker::Count(node, "count", 1, limits::kPoolSize);
        for (int i = 0; i < count; ++i) {
            GameObject& effect = maker.Object(name + "_" + std::to_string(i), &pool.gameObject());
            maker.AddParticles(effect, node.Child("particles"));
            if (node.Has("children")) {
                int childIndex = 0;
                for (const DataNode& child : node.Array("children")) {
                    GameObject& childObject =
                        maker.Object(effect.name + "_" + std::to_string(childIndex++), &effect);
                    maker.AddParticles(childObject, child);
                }
            }
            // The pool holds one PFX per effect, on the effect's root; the child systems are
            // reached through that root and are not pooled themselves.
            pool.pfx.push_back(&effect.AddComponent<PFX>());
        }
    }
}

// Copies both camera pointers as they stand in the refs, so the cameras must have been built by
// now.
void BuildBloodSplatter(SceneMaker& maker, GameSceneRefs& refs, const DataNode& node) {
    BloodSplatter& splatter = maker.Object("bloodSplatter", nullptr).AddComponent<BloodSplatter>();
    splatter.mainCamera = refs.gameCamera;
    splatter.uiCamera = refs.uiCamera;
    splatter.showTime = SceneMaker::Positive(node, "showTime");
    splatter.positionRandomOffsetRadius = SceneMaker::NonNegative(node, "positionRandomOffsetRadius");

    SpriteCollection& collection = maker.Collection(node, "collection");
    std::vector<std::string> frames;
    for (const DataNode& frame : node.Array("frames")) {
        frames.push_back(frame.AsString());
        // Checking each frame with its own node makes an error name the exact entry of the list,
        // not the list as a whole.
        maker.RequireFrame(collection, frames.back(), frame);
    }
    // The loop below takes a remainder by the number of frames, so an empty list has to stop here
    // or it would divide by zero.
    if (frames.empty()) node.Child("frames").Fail("expected at least one frame");
    PoolOfSprites& pool = maker.UIObject("bloodPool", nullptr).AddComponent<PoolOfSprites>();
    const int count = SceneMaker::Count(node, "count", 1, limits::kPoolSize);
    const int order = node.Int("order", 0);
    for (int i = 0; i < count; ++i) {
        GameObject& splat = maker.UIObject("bloodSplat_" + std::to_string(i), &pool.gameObject());
        Sprite& sprite = splat.AddComponent<Sprite>();
        sprite.collection = &collection;
        // Frames are dealt out in turn: with 3 frames and a count of 5 the splats get frames 0, 1,
        // 2, 0, 1. A count below the number of frames leaves the later ones unused.
        sprite.SetSprite(frames[static_cast<std::size_t>(i) % frames.size()]);
        sprite.sortingOrder = order;
        pool.pooledSprites.push_back(&splat.AddComponent<PooledSprite>());
    }
    splatter.bloodPool = &pool;
    refs.bloodSplatter = &splatter;
}

void BuildTransitions(SceneMaker& maker, GameSceneRefs& refs, const DataNode& node) {
    TransitionManager& manager = maker.Object("transitionManager", nullptr).AddComponent<TransitionManager>();

    const DataNode black = node.Child("black");
    GameObject& blackObject = maker.UIObject("blackTransition", nullptr);
    // The overlay's looks come from the data, but its material is replaced here by the one for the
    // fade's shader. The sprite keeps a pointer to it, so the asset library must outlive the
    // sprite.
    maker.AddSprite(blackObject, black.Child("overlay")).material =
        &maker.assets().MaterialFor(ShaderId::BlackFade);
    BlackTransition& toBlack = blackObject.AddComponent<BlackTransition>();
    toBlack.color = black.Colour("color");
    toBlack.fadeInEase = SceneMaker::EaseOf(black, "fadeInEase");
    toBlack.fadeOutEase = SceneMaker::EaseOf(black, "fadeOutEase");

    const DataNode spiral = node.Child("spiral");
    GameObject& spiralObject = maker.UIObject("spiralTransition", nullptr);
    maker.AddSprite(spiralObject, spiral.Child("overlay")).material =
        &maker.assets().MaterialFor(ShaderId::PatternTransition);
    Transition& pattern = spiralObject.AddComponent<Transition>();
    pattern.color = spiral.Colour("color");
    pattern.texture = maker.Texture(spiral, "texture");
    pattern.fadeInEase = SceneMaker::EaseOf(spiral, "fadeInEase");
    pattern.fadeOutEase = SceneMaker::EaseOf(spiral, "fadeOutEase");

    manager.toBlackTransition = &toBlack;
    manager.spiralTransition = &pattern;
    // The durations sit in each transition's block of the data but are kept by the manager, not by
    // the transitions.
    manager.blackTransitionTime = SceneMaker::Positive(black, "time");
    manager.spiralTransitionTime = SceneMaker::Positive(spiral, "time");
    refs.transitionManager = &manager;
}

}  // namespace

void BuildEffects(SceneMaker& maker, GameSceneRefs& refs) {
    const DataNode effects = maker.File("effects.json");
    GameObject& gibs = maker.Object("Gibs", refs.gameScreen);
    gibs.tag = "Gibs";
    refs.gibs = &gibs;
    BuildPfxPools(maker, maker.Object("particles", refs.gameScreen), effects.Child("pfxPools"));
    BuildBloodSplatter(maker, refs, effects.Child("bloodSplats"));
    BuildTransitions(maker, refs, effects.Child("transitions"));
}

void BuildHitVignette(SceneMaker& maker, GameSceneRefs& refs) {
    const DataNode node = maker.File("effects.json").Child("hitVignette");
    GameObject& object = maker.UIObject("hitVignette", nullptr);
    HitVignette& vignette = object.AddComponent<HitVignette>();
    vignette.uiCamera = refs.uiCamera;
    // A ratio block's own sprite is its unseen anchor; the child sprite is what covers the screen.
    auto shownPart = [](const Sprite* block) -> const Sprite* {
        if (!block) return nullptr;
        // Takes the first child that has a Sprite. A block without such a child gives null, just
        // as a missing block does, so `covers` may hold null entries.
        for (const Transform* child : block->transform().Children()) {
            if (const auto* fill = child->Owner().GetComponent<Sprite>()) return fill;
        }
        return nullptr;
    };
    if (refs.ratioAdjust) {
        vignette.covers = {shownPart(refs.ratioAdjust->upperBlock), shownPart(refs.ratioAdjust->lowerBlock)};
    }
    vignette.showTime = SceneMaker::Positive(node, "showTime");
    vignette.color = node.Colour("color");
    // The position in this list is the index into `edges`: 0 bottom, 1 top, 2 left, 3 right. The
    // four sprites share one "edge" block and differ here only in object name and index, so
    // reordering the list changes which object each index means.
    const std::array<const char*, 4> sides{"bottom", "top", "left", "right"};
    for (std::size_t i = 0; i < sides.size(); ++i) {
        vignette.edges[i] = &maker.AddSprite(maker.UIObject(std::string("hitVignette_") + sides[i], &object),
                                             node.Child("edge"));
    }
    // The events keep a pointer to the vignette, so it must live as long as the target can raise
    // them. Without a target the vignette is still built, but nothing here sets it off.
    if (refs.target) {
        refs.target->OnHurt.Subscribe<&HitVignette::Target_OnHurt>(&vignette);
        refs.target->OnKill.Subscribe<&HitVignette::Target_OnKill>(&vignette);
    }
}

}  // namespace twintilt
