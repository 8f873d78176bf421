/*
 * Builds the object of a skeletal character from one data node. The skeleton, its atlas and the
 * gib prefix are checked before the object is made; the renderer, animation and gibber are then
 * added in that order and filled in.
 */
#include "content/ActorBuilder.h"

#include "content/DataLimits.h"
#include "content/SceneMaker.h"
#include "effects/Gibber.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SkeletonData.h"
#include "platform/SpriteCollection.h"

namespace twintilt {

GameObject& MakeActorObject(SceneMaker& maker, std::string name, GameObject* parent, const DataNode& node,
                            std::initializer_list<std::string_view> clips) {
    SkeletonData& skeleton = maker.Skeleton(node, "skeleton", clips);
    // An atlas is optional in the skeleton data, but the frame count below reads through this
    // pointer.
    if (skeleton.atlas == nullptr) {
        node.Child("skeleton").Fail("skeleton \"" + skeleton.name + "\" needs an atlas to cut its gibs from");
    }
    const std::string prefix = node.String("gibPrefix");
    int gibFrames = 0;
    for (const SpriteFrame& frame : skeleton.atlas->frames)
        gibFrames += frame.name.starts_with(prefix) ? 1 : 0;
    // With the prefix "gib", an atlas holding "gib1", "gib2" and "body" counts 2 and passes. The
    // match is case-sensitive.
    if (gibFrames < 2) {
        node.Child("gibPrefix")
            .Fail("expected at least 2 frames starting with \"" + prefix + "\" in collection \"" +
                  skeleton.atlas->name + "\"");
    }

    GameObject& object = maker.Object(std::move(name), parent);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.sortingOrder = node.Int("order", 0);
    renderer.art = node.String("art");
    renderer.figureSize = skeleton.figureSize;
    SkeletonAnimation& animation = object.AddComponent<SkeletonAnimation>();
    animation.skeletonDataAsset = &skeleton;
    animation.flipX = node.Bool("flipX", false);
    // Count and timings come from the shared effects file, so characters built here differ only in
    // their gib prefix.
    const DataNode gibs = maker.File("effects.json").Child("gibs");
    Gibber& gibber = object.AddComponent<Gibber>();
    gibber.prefix = prefix;
    gibber.numberGibs = SceneMaker::Count(gibs, "numberGibs", 0, limits::kGibs);
    gibber.delayInSeconds = SceneMaker::NonNegative(gibs, "delayInSeconds");
    gibber.fadeInSeconds = SceneMaker::NonNegative(gibs, "fadeInSeconds");
    return object;
}

}  // namespace twintilt
