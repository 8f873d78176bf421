#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/Curve.h"
#include "platform/Material.h"
#include "platform/SkeletonData.h"
#include "platform/SoundEffects.h"
#include "platform/SpriteCollection.h"

namespace twintilt {

class DataNode;

// The engine-level content of data/: sprite collections, skeletal models, sound groups, music
// clips and named curves. Addresses stay stable for the library's lifetime (scene objects point
// into it). Loading throws ContentError naming the file and field.
class AssetLibrary {
public:
    void Load(const std::filesystem::path& dataDirectory);

    void LoadSprites(const DataNode& root);
    void LoadSkeletons(const DataNode& root);
    void LoadSounds(const DataNode& root);
    void LoadCurves(const DataNode& root);

    // Lookups throw ContentError naming `where` when the name is unknown.
    [[nodiscard]] SpriteCollection& Collection(std::string_view name, const DataNode& where);
    [[nodiscard]] SkeletonData& Skeleton(std::string_view name, const DataNode& where);
    [[nodiscard]] AudioClip& Music(std::string_view name, const DataNode& where);
    [[nodiscard]] const Curve& CurveNamed(std::string_view name, const DataNode& where) const;

    [[nodiscard]] SpriteCollection* FindCollection(std::string_view name);
    [[nodiscard]] SkeletonData* FindSkeleton(std::string_view name);
    [[nodiscard]] AudioClip* FindMusic(std::string_view name);
    [[nodiscard]] const std::vector<SoundGroup>& SoundGroups() const { return soundGroups; }
    [[nodiscard]] const std::deque<SpriteCollection>& Collections() const { return collections; }
    [[nodiscard]] const std::deque<SkeletonData>& Skeletons() const { return skeletons; }
    [[nodiscard]] const std::deque<AudioClip>& MusicClips() const { return music; }
    // The one material of a content shader, made on first use; renderers share it and keep their
    // own values in their property blocks.
    [[nodiscard]] Material& MaterialFor(ShaderId shader);

    // A curve read from data: [[time, value], ...] (straight segments) or
    // [{"time", "value", "in", "out"}, ...] (tangents given).
    [[nodiscard]] static Curve ReadCurve(const DataNode& node);

private:
    std::deque<SpriteCollection> collections;
    std::deque<SkeletonData> skeletons;
    std::deque<AudioClip> music;
    std::vector<SoundGroup> soundGroups;
    std::map<std::string, Curve, std::less<>> curves;
    std::deque<Material> materials;
};

}  // namespace twintilt
