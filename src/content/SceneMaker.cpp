/*
 * Gives the scene builders one place to open data files, create objects and turn data fields into
 * checked values. A builder asks for a file's root, walks down its nodes and hands them to these
 * methods, which resolve names through the asset library or the registered particle pools. A
 * failed check calls Fail on the offending node, and the code after it counts on Fail not
 * returning. Opened files and particle pools are the state that builds up between calls, so pools
 * must be added before anything looks them up.
 */
#include "content/SceneMaker.h"

#include <array>
#include <utility>

#include "content/AssetLibrary.h"
#include "core/Vector3.h"
#include "effects/PoolOfPFX.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "platform/SkeletonData.h"
#include "platform/SoundEffects.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"

namespace twintilt {

SceneMaker::SceneMaker(Scene& scene, AssetLibrary& assets, std::filesystem::path dataDirectory)
    : target(&scene), library(&assets), directory(std::move(dataDirectory)) {}

// Loads a file on first request and hands out the same one afterwards, matching by name. The files
// sit in a deque because adding at its end leaves existing elements where they are, so roots given
// out earlier survive the opening of further files; a vector could move them.
DataNode SceneMaker::File(const std::string& fileName) {
    for (const DataFile& file : files) {
        if (file.Name() == fileName) return file.Root();
    }
    return files.emplace_back(DataFile::Load(directory, fileName)).Root();
}

// Depth is fixed at 0, so what covers what is left to the sorting orders. A null parent is passed
// on for objects that stand on their own.
GameObject& SceneMaker::Object(std::string name, GameObject* parent, Vector2 localPosition) {
    GameObject& object = target->CreateGameObject(std::move(name), parent);
    object.transform().localPosition = Vector3{localPosition.x, localPosition.y, 0.0f};
    return object;
}

GameObject& SceneMaker::UIObject(std::string name, GameObject* parent, Vector2 localPosition) {
    GameObject& object = Object(std::move(name), parent, localPosition);
    object.SetLayer("UI");
    return object;
}

// The collection and frame are resolved before the component is added, so bad data fails before
// the object gains a sprite. The collection is assigned ahead of SetSprite because the frame name
// belongs to it.
Sprite& SceneMaker::AddSprite(GameObject& object, const DataNode& node) {
    SpriteCollection& collection = Collection(node, "collection");
    const std::string frame = node.String("frame");
    RequireFrame(collection, frame, node.Child("frame"));
    Sprite& sprite = object.AddComponent<Sprite>();
    sprite.collection = &collection;
    sprite.SetSprite(frame);
    sprite.sortingOrder = node.Int("order", 0);
    sprite.color = node.Colour("color", Color::White());
    sprite.scale = node.Vec2("scale", Vector2{1.0f, 1.0f});
    return sprite;
}

Sprite& SceneMaker::ChildSprite(std::string name, GameObject& parent, const DataNode& node) {
    GameObject& child = Object(std::move(name), &parent, node.Vec2("position"));
    // Object does not set a layer, so the parent's is copied here. The parent holds it as a number
    // while SetLayer takes a name, hence the lookup.
    child.SetLayer(target->layers().LayerToName(parent.layer()));
    return AddSprite(child, node.Child("sprite"));
}

ParticleSystem& SceneMaker::AddParticles(GameObject& object, const DataNode& node) {
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
    system.lifetime = Positive(node, "lifetime");
    // A burst of 0 is allowed, for systems that only emit over time.
    system.burstCount = Count(node, "burstCount", 0, limits::kParticlesPerBurst);
    system.emissionRate = node.Has("emissionRate") ? NonNegative(node, "emissionRate") : 0.0f;
    system.duration = node.Has("duration") ? NonNegative(node, "duration") : 0.0f;
    system.looping = node.Bool("looping", false);
    system.startSpeed = NonNegative(node, "startSpeed");
    system.startSize = Positive(node, "startSize");
    system.startColor = node.Colour("color");
    system.sortingOrder = node.Int("order", 0);
    // Each value may be 0 alone but not both: burstCount 0 with emissionRate 5 passes, 0 with 0
    // fails.
    if (system.burstCount == 0 && system.emissionRate <= 0.0f) {
        node.Fail("expected a burstCount or an emissionRate above 0 (the system would emit nothing)");
    }
    return system;
}

SpriteCollection& SceneMaker::Collection(const DataNode& node, std::string_view key) const {
    return library->Collection(node.String(key), node.Child(key));
}

// Clips are checked while building, so a missing one shows up at start-up and not when the
// animation is first played.
SkeletonData& SceneMaker::Skeleton(const DataNode& node, std::string_view key,
                                   std::initializer_list<std::string_view> requiredClips) const {
    SkeletonData& skeleton = library->Skeleton(node.String(key), node.Child(key));
    for (std::string_view clip : requiredClips) RequireClip(skeleton, clip, node.Child(key));
    return skeleton;
}

void SceneMaker::RequireClip(const SkeletonData& skeleton, std::string_view clip,
                             const DataNode& where) const {
    if (skeleton.FindClip(clip) != nullptr) return;
    where.Fail("skeleton \"" + skeleton.name + "\" of animations.json has no clip \"" + std::string(clip) +
               "\", which the game plays on it");
}

void SceneMaker::RequireFrame(const SpriteCollection& collection, std::string_view frame,
                              const DataNode& where) const {
    if (collection.Find(frame) != nullptr) return;
    where.Fail("collection \"" + collection.name + "\" of sprites.json has no frame \"" + std::string(frame) +
               "\"");
}

// Returns the name itself, not the group, once it is known to exist. Inside the loop the type
// needs its namespace, because this method's name hides it.
std::string SceneMaker::SoundGroup(const DataNode& node, std::string_view key) const {
    std::string name = node.String(key);
    for (const twintilt::SoundGroup& group : library->SoundGroups()) {
        if (group.name == name) return name;
    }
    node.Child(key).Fail("unknown sound group \"" + name + "\" (sounds.json defines the groups)");
}

// Names must match exactly, including case: "InQuad" is found, "inquad" fails. A new easing needs
// an entry in the table, a larger array size and a mention in the error text.
Ease SceneMaker::EaseOf(const DataNode& node, std::string_view key) {
    static constexpr std::array<std::pair<std::string_view, Ease>, 8> kEases{
        {{"Linear", Ease::Linear},
         {"InQuad", Ease::InQuad},
         {"OutQuad", Ease::OutQuad},
         {"InCubic", Ease::InCubic},
         {"OutCubic", Ease::OutCubic},
         {"InOutExpo", Ease::InOutExpo},
         {"InBounce", Ease::InBounce},
         {"OutBounce", Ease::OutBounce}}};
    const std::string name = node.String(key);
    for (const auto& [easeName, ease] : kEases) {
        if (easeName == name) return ease;
    }
    node.Child(key).Fail(
        "unknown easing \"" + name +
        "\", expected Linear, InQuad, OutQuad, InCubic, OutCubic, InOutExpo, InBounce or OutBounce");
}

// Goes through two steps: the field holds a name, and scene.json maps that name to a number.
// Count's default minimum applies, so a handle of 0 is rejected.
int SceneMaker::Texture(const DataNode& node, std::string_view key) {
    const std::string name = node.String(key);
    const DataNode textures = File("scene.json").Child("textures");
    if (!textures.Has(name))
        node.Child(key).Fail("unknown texture \"" + name + "\" (scene.json names the textures)");
    return Count(textures, name);
}

// Stores a pointer without taking ownership, so the pool must outlive its use through the maker.
// For a name already taken, emplace keeps the first pool and reports false, which becomes the
// error.
void SceneMaker::AddPfxPool(const std::string& name, PoolOfPFX& pool, const DataNode& where) {
    if (!pfxPools.emplace(name, &pool).second) where.Fail("duplicate name \"" + name + "\"");
}

PoolOfPFX& SceneMaker::Pfx(const DataNode& node, std::string_view key) const {
    const std::string name = node.String(key);
    const auto it = pfxPools.find(name);
    if (it == pfxPools.end())
        node.Child(key).Fail("unknown particle pool \"" + name + "\" (effects.json names them)");
    return *it->second;
}

float SceneMaker::Positive(const DataNode& node, std::string_view key) {
    const float value = node.Float(key);
    if (value <= 0.0f) node.Child(key).Fail("expected a number above 0");
    return value;
}

float SceneMaker::NonNegative(const DataNode& node, std::string_view key) {
    const float value = node.Float(key);
    if (value < 0.0f) node.Child(key).Fail("expected a number of 0 or more");
    return value;
}

// Both limits are included: with a minimum of 1 and a maximum of 8, the values 1 and 8 pass while
// 0 and 9 fail.
int SceneMaker::Count(const DataNode& node, std::string_view key, int minimum, int maximum) {
    const int value = node.Int(key);
    if (value < minimum)
        node.Child(key).Fail("expected a whole number of at least " + std::to_string(minimum));
    if (value > maximum)
        node.Child(key).Fail("expected a whole number of at most " + std::to_string(maximum));
    return value;
}

Vector2 SceneMaker::Size(const DataNode& node, std::string_view key) {
    const Vector2 value = node.Vec2(key);
    if (value.x <= 0.0f || value.y <= 0.0f) node.Child(key).Fail("expected two sizes above 0");
    return value;
}

}  // namespace twintilt
