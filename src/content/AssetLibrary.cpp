/*
 * Reads sprites, skeletons, sounds and curves from four JSON files, checks them, and then answers
 * lookups by name. Sprites must load before skeletons, because a skeleton's atlas is resolved at
 * once to a pointer into the loaded collections. Collections, skeletons, music clips and materials
 * sit in deques that only grow at the end, which keeps pointers to earlier entries valid. Bad data
 * ends in DataNode::Fail, which throws and abandons the load at that point.
 */
#include "content/AssetLibrary.h"

#include <cstdio>
#include <set>

#include "content/ContentError.h"
#include "content/DataFile.h"
#include "content/DataLimits.h"
#include "content/DataNode.h"

namespace twintilt {

namespace {

// Linear search that returns a pointer to the stored item itself, or null when no name matches.
// Switching the container to a vector would let later additions invalidate such pointers.
template <typename T>
T* FindByName(std::deque<T>& items, std::string_view name) {
    for (T& item : items) {
        if (item.name == name) return &item;
    }
    return nullptr;
}

// Names must be unique within a list: a duplicate would silently shadow the other entry.
void RequireUnique(std::set<std::string>& seen, const std::string& name, const DataNode& where) {
    if (name.empty()) where.Fail("name must not be empty");
    // insert() reports false when the name was already present, so one call both tests and records
    // it.
    if (!seen.insert(name).second) where.Fail("duplicate name \"" + name + "\"");
}

// Joins the names as "a, b, c" for error messages; the separator is left out before the first one.
std::string KnownArts() {
    std::string known;
    for (const std::string_view name : SpriteArtKindNames())
        known += (known.empty() ? "" : ", ") + std::string(name);
    return known;
}

// The picture is named in data, so renaming a frame never changes what it shows.
SpriteArtKind ArtOf(const DataNode& frameNode, const std::string& frameName) {
    if (!frameNode.Has("art"))
        frameNode.Fail("frame \"" + frameName + "\" names no \"art\" (one of " + KnownArts() + ")");
    const std::string art = frameNode.String("art");
    if (const auto kind = SpriteArtKindNamed(art)) return *kind;
    // No return follows, because Fail() always throws.
    frameNode.Child("art").Fail("frame \"" + frameName + "\": unknown art \"" + art + "\" (expected one of " +
                                KnownArts() + ")");
}

}  // namespace

// Each parsed document is a temporary that lasts until its loader returns, so the loaders copy out
// the strings and numbers they keep.
void AssetLibrary::Load(const std::filesystem::path& dataDirectory) {
    LoadSprites(DataFile::Load(dataDirectory, "sprites.json").Root());
    LoadSkeletons(DataFile::Load(dataDirectory, "animations.json").Root());
    LoadSounds(DataFile::Load(dataDirectory, "sounds.json").Root());
    LoadCurves(DataFile::Load(dataDirectory, "curves.json").Root());
}

void AssetLibrary::LoadSprites(const DataNode& root) {
    std::set<std::string> names;
    for (const DataNode& node : root.Array("collections")) {
        SpriteCollection& collection = collections.emplace_back();
        collection.name = node.String("name");
        RequireUnique(names, collection.name, node);
        // Declared per collection, so two collections may use the same frame name while one
        // collection may not repeat it.
        std::set<std::string> frameNames;
        for (const DataNode& frameNode : node.Array("frames")) {
            SpriteFrame frame;
            frame.name = frameNode.String("name");
            RequireUnique(frameNames, frame.name, frameNode);
            frame.size = frameNode.Vec2("size");
            if (frame.size.x <= 0.0f || frame.size.y <= 0.0f)
                frameNode.Child("size").Fail("expected positive sizes");
            frame.art = ArtOf(frameNode, frame.name);
            collection.frames.push_back(std::move(frame));
        }
    }
}

void AssetLibrary::LoadSkeletons(const DataNode& root) {
    std::set<std::string> names;
    for (const DataNode& node : root.Array("skeletons")) {
        SkeletonData& skeleton = skeletons.emplace_back();
        skeleton.name = node.String("name");
        RequireUnique(names, skeleton.name, node);
        // Fails at the "atlas" field when the collection is unknown. Without the field the atlas
        // stays null, and only a skeleton that names a figure is rejected for it below.
        if (node.Has("atlas")) skeleton.atlas = &Collection(node.String("atlas"), node.Child("atlas"));
        if (node.Has("figure")) {
            const std::string figure = node.String("figure");
            // A missing atlas and an unknown frame both end up as null here and share one error
            // message.
            const SpriteFrame* frame = skeleton.atlas ? skeleton.atlas->Find(figure) : nullptr;
            if (!frame) {
                node.Child("figure").Fail("expected a frame of the skeleton's atlas, not \"" + figure + "\"");
            }
            skeleton.figureSize = frame->size;
        }
        std::set<std::string> clipNames;
        for (const DataNode& clipNode : node.Array("clips")) {
            AnimationClip clip;
            clip.name = clipNode.String("name");
            RequireUnique(clipNames, clip.name, clipNode);
            clip.duration = clipNode.Float("duration");
            // Written as a negated comparison so that NaN would fail too; a plain less-than test
            // would let it through.
            if (!(clip.duration >= limits::kShortestClip)) {
                char shortest[16];
                // %g prints the limit as 0.01, where std::to_string would give 0.010000.
                std::snprintf(shortest, sizeof shortest, "%g", static_cast<double>(limits::kShortestClip));
                clipNode.Child("duration")
                    .Fail(std::string("expected a duration of at least ") + shortest + " seconds");
            }
            // Starting at zero makes a negative first time fail. Equal times are allowed: in a
            // clip of 0.5 seconds, events at 0.1, 0.1 and 0.5 pass, while 0.3 followed by 0.2
            // fails.
            float previous = 0.0f;
            if (clipNode.Has("events")) {
                for (const DataNode& eventNode : clipNode.Array("events")) {
                    AnimationEventKey key{eventNode.String("name"), eventNode.Float("time")};
                    if (key.time < previous || key.time > clip.duration) {
                        eventNode.Child("time").Fail("expected a time in order within the clip's duration");
                    }
                    previous = key.time;
                    clip.events.push_back(std::move(key));
                }
            }
            skeleton.clips.push_back(std::move(clip));
        }
    }
}

void AssetLibrary::LoadSounds(const DataNode& root) {
    std::set<std::string> names;
    // Groups are stored in a vector, which may move them as it grows, so each one is completed
    // locally and then moved in.
    for (const DataNode& node : root.Array("groups")) {
        SoundGroup group;
        group.name = node.String("name");
        RequireUnique(names, group.name, node);
        // An absent volume becomes 1, which passes the check, so the "volume" child named in the
        // error is sure to exist. Both 0 and 1 are accepted.
        group.defaultVolume = node.Float("volume", 1.0f);
        if (group.defaultVolume < 0.0f || group.defaultVolume > 1.0f)
            node.Child("volume").Fail("expected 0 to 1");
        for (const DataNode& clip : node.Array("clips")) group.clips.push_back(clip.AsString());
        if (group.clips.empty()) node.Child("clips").Fail("expected at least one clip");
        soundGroups.push_back(std::move(group));
    }
    // Separate from the group names, so a music clip and a sound group may share a name.
    std::set<std::string> musicNames;
    for (const DataNode& node : root.Array("music")) {
        AudioClip& clip = music.emplace_back();
        clip.name = node.String("name");
        RequireUnique(musicNames, clip.name, node);
        clip.length = node.Float("length");
        if (clip.length <= 0.0f) node.Child("length").Fail("expected a positive length in seconds");
    }
}

// Decides the form item by item: an object with "time" is a key whose missing tangents become 0,
// and anything else must be a [time, value] array. [[0, 1], [0.5, 2]] therefore gives two points
// and a linear curve. Both lists are collected first, so a mixture can be reported as such.
Curve AssetLibrary::ReadCurve(const DataNode& node) {
    std::vector<CurveKey> keys;
    std::vector<std::pair<float, float>> points;
    for (const DataNode& item : node.Items()) {
        if (item.Has("time")) {
            keys.push_back(
                {item.Float("time"), item.Float("value"), item.Float("in", 0.0f), item.Float("out", 0.0f)});
        } else {
            const std::vector<DataNode> pair = item.Items();
            if (pair.size() != 2) item.Fail("expected [time, value]");
            points.emplace_back(pair[0].AsFloat(), pair[1].AsFloat());
        }
    }
    if (!keys.empty() && !points.empty()) node.Fail("mixes [time, value] pairs and keys with tangents");
    if (keys.empty() && points.empty()) node.Fail("expected at least one key");
    // At most one of these two loops has work to do, since mixed input has already failed. Times
    // must rise strictly, so a repeated time is rejected; a single key passes.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (keys[i].time <= keys[i - 1].time) node.Fail("key times must increase");
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (points[i].first <= points[i - 1].first) node.Fail("key times must increase");
    }
    // Exactly one list is filled by now, so an empty key list means the points describe the curve.
    return keys.empty() ? Curve::Linear(points) : Curve(std::move(keys));
}

void AssetLibrary::LoadCurves(const DataNode& root) {
    // Keys of a parsed JSON object are already unique, so no duplicate check is needed. Loading a
    // name again replaces its curve.
    for (const std::string& name : root.Keys()) curves[name] = ReadCurve(root.Child(name));
}

// The Find functions return null for an unknown name, for callers that can do without the item;
// the throwing lookups below are built on them.
SpriteCollection* AssetLibrary::FindCollection(std::string_view name) {
    return FindByName(collections, name);
}
SkeletonData* AssetLibrary::FindSkeleton(std::string_view name) { return FindByName(skeletons, name); }
AudioClip* AssetLibrary::FindMusic(std::string_view name) { return FindByName(music, name); }

// Returns the existing material of the shader or appends a new one. Appending leaves references
// handed out earlier valid, so callers may hold on to them.
Material& AssetLibrary::MaterialFor(ShaderId shader) {
    for (Material& material : materials) {
        if (material.shader() == shader) return material;
    }
    return materials.emplace_back(shader);
}

SpriteCollection& AssetLibrary::Collection(std::string_view name, const DataNode& where) {
    if (SpriteCollection* found = FindCollection(name)) return *found;
    where.Fail("unknown sprite collection \"" + std::string(name) + "\"");
}

SkeletonData& AssetLibrary::Skeleton(std::string_view name, const DataNode& where) {
    if (SkeletonData* found = FindSkeleton(name)) return *found;
    where.Fail("unknown skeleton \"" + std::string(name) + "\"");
}

AudioClip& AssetLibrary::Music(std::string_view name, const DataNode& where) {
    if (AudioClip* found = FindMusic(name)) return *found;
    where.Fail("unknown music clip \"" + std::string(name) + "\"");
}

const Curve& AssetLibrary::CurveNamed(std::string_view name, const DataNode& where) const {
    // The map's transparent comparison, std::less<>, lets a string_view be looked up without
    // building a string.
    const auto it = curves.find(name);
    if (it == curves.end()) where.Fail("unknown curve \"" + std::string(name) + "\"");
    return it->second;
}

}  // namespace twintilt
