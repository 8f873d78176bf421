#pragma once

#include <deque>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "content/DataFile.h"
#include "content/DataLimits.h"
#include "content/DataNode.h"
#include "core/Vector2.h"
#include "platform/Ease.h"

namespace twintilt {

class AssetLibrary;
class GameObject;
class ParticleSystem;
class PoolOfPFX;
class Scene;
class SkeletonData;
class Sprite;
class SpriteCollection;

// What the scene builders share: the data files (kept open while building), objects on named
// layers, sprites read from data, the named particle pools, and the checks that stop start-up on
// bad data with a ContentError naming the file, the field and what was expected.
class SceneMaker {
public:
    SceneMaker(Scene& scene, AssetLibrary& assets, std::filesystem::path dataDirectory);

    [[nodiscard]] Scene& scene() const { return *target; }
    [[nodiscard]] AssetLibrary& assets() const { return *library; }
    // The root of a data file of the data directory; valid while the maker lives.
    [[nodiscard]] DataNode File(const std::string& fileName);

    GameObject& Object(std::string name, GameObject* parent, Vector2 localPosition = {});
    // An object on the layer "UI", drawn by the interface camera.
    GameObject& UIObject(std::string name, GameObject* parent, Vector2 localPosition = {});
    // Adds a sprite described by {"collection", "frame", "order"?, "color"?, "scale"?}.
    Sprite& AddSprite(GameObject& object, const DataNode& node);
    // A child object at {"position"} carrying the sprite of {"sprite"}, on its parent's layer.
    Sprite& ChildSprite(std::string name, GameObject& parent, const DataNode& node);
    // Adds a particle system described by its lifetime, counts, speed, size and colour.
    ParticleSystem& AddParticles(GameObject& object, const DataNode& node);

    [[nodiscard]] SpriteCollection& Collection(const DataNode& node, std::string_view key) const;
    // The named skeleton, which must hold every clip the game plays on it.
    [[nodiscard]] SkeletonData& Skeleton(const DataNode& node, std::string_view key,
                                         std::initializer_list<std::string_view> requiredClips) const;
    void RequireClip(const SkeletonData& skeleton, std::string_view clip, const DataNode& where) const;
    void RequireFrame(const SpriteCollection& collection, std::string_view frame,
                      const DataNode& where) const;
    // A sound group name that sounds.json defines.
    [[nodiscard]] std::string SoundGroup(const DataNode& node, std::string_view key) const;
    [[nodiscard]] static Ease EaseOf(const DataNode& node, std::string_view key);
    // A texture handle named in scene.json's "textures".
    [[nodiscard]] int Texture(const DataNode& node, std::string_view key);

    void AddPfxPool(const std::string& name, PoolOfPFX& pool, const DataNode& where);
    [[nodiscard]] PoolOfPFX& Pfx(const DataNode& node, std::string_view key) const;

    // Numbers with a range check.
    [[nodiscard]] static float Positive(const DataNode& node, std::string_view key);
    [[nodiscard]] static float NonNegative(const DataNode& node, std::string_view key);
    // A whole number from `minimum` to `maximum` (see DataLimits.h).
    [[nodiscard]] static int Count(const DataNode& node, std::string_view key, int minimum = 1,
                                   int maximum = limits::kCount);
    // Both components positive.
    [[nodiscard]] static Vector2 Size(const DataNode& node, std::string_view key);

private:
    Scene* target;
    AssetLibrary* library;
    std::filesystem::path directory;
    std::deque<DataFile> files;
    std::map<std::string, PoolOfPFX*, std::less<>> pfxPools;
};

}  // namespace twintilt
