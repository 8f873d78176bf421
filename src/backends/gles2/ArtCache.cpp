/*
 * Turns procedural art into textures on demand and hands back cached entries, found by a 64-bit
 * hash of what was asked for. Expect queues a sheet's frames and reserves atlas room, DrawExpected
 * works through that queue by calling Sprite, and Sprite draws what is missing, using up the room
 * reserved for it. BeginFrame must come first in a frame: it resets the texel and pose counts that
 * the limits are checked against, and sets the stamp that eviction goes by.
 */
#include "backends/gles2/ArtCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "backends/procedural/CharacterArt.h"
#include "backends/procedural/SpriteArt.h"

namespace twintilt {

namespace {

// FNV-1a over the parts of a key.
class KeyHash {
public:
    KeyHash& Add(std::string_view text) {
        for (const char c : text) Byte(static_cast<unsigned char>(c));
        // The zero byte marks where a text ends, so "ab" then "c" hashes differently from "a" then
        // "bc".
        Byte(0);
        return *this;
    }
    KeyHash& Add(float value) {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (const unsigned char b : bytes) Byte(b);
        return *this;
    }
    [[nodiscard]] std::uint64_t Value() const { return hash; }

private:
    void Byte(unsigned char b) {
        hash ^= b;
        hash *= 1099511628211ull;
    }
    std::uint64_t hash = 14695981039346656037ull;
};

long Texels(const Image& image) { return static_cast<long>(image.Width()) * image.Height(); }

// The art kind is not part of the key, so a given collection, frame name and size must go with one
// kind.
std::uint64_t SpriteKey(std::string_view collectionName, std::string_view frame, Vector2 size) {
    return KeyHash().Add(collectionName).Add(frame).Add(size.x).Add(size.y).Value();
}

}  // namespace

void ArtCache::BeginFrame(long frame) {
    currentFrame = frame;
    texelsThisFrame = 0;
    posesThisFrame = 0;
}

void ArtCache::Expect(const DrawSheet& sheet) {
    for (const DrawSheet::Frame& frame : sheet.frames) {
        expected.push_back({sheet.name, frame.name, frame.size, frame.art});
        const std::uint64_t key = SpriteKey(sheet.name, frame.name, frame.size);
        // Such frames need no new room but stay queued: Sprite returns at once for those already
        // drawn.
        if (sprites.contains(key) || kept.contains(key) || SpriteArt::Shapes(frame.art, frame.size)) continue;
        const SpriteArt::Pixels pixels = SpriteArt::PictureSize(frame.art, frame.size);
        if (const auto place = atlas.Reserve(pixels.width, pixels.height)) kept.emplace(key, *place);
    }
}

void ArtCache::DrawExpected() {
    // The budget is checked between pictures, so one begun at 249,999 of 250,000 texels is still
    // drawn whole. Frames cached meanwhile add no texels and are passed over quickly.
    while (nextExpected < expected.size() && texelsThisFrame < kTexelsPerFrame) {
        const ExpectedFrame& next = expected[nextExpected++];
        (void)Sprite(next.collectionName, next.art, next.frame, next.size);
    }
    if (nextExpected == expected.size()) {
        expected.clear();
        nextExpected = 0;
    }
}

const ArtCache::Entry& ArtCache::Sprite(std::string_view collectionName, SpriteArtKind kind,
                                        std::string_view frame, Vector2 size) {
    const std::uint64_t key = SpriteKey(collectionName, frame, size);
    auto found = sprites.find(key);
    if (found == sprites.end()) {
        Entry entry;
        if (const auto sketch = SpriteArt::Shapes(kind, size)) {
            entry.shapes = SketchMesh::Of(*sketch);
            entry.size = sketch->size;
            if (entry.shapes) {
                entry.own.Upload(entry.shapes->Profiles());
                entry.texture = entry.own.Id();
                texelsThisFrame += Texels(entry.shapes->Profiles());
            }
        }
        // Reached when the frame has no sketch, or when its sketch gave no mesh; the size set
        // above is then replaced by the picture's.
        if (!entry.shapes) {
            const Art art = SpriteArt::Draw(collectionName, kind, frame, size);
            texelsThisFrame += Texels(art.image);
            std::optional<TextureAtlas::Place> place;
            if (const auto room = kept.find(key); room != kept.end()) {
                // A picture of one colour draws the same from a texture of its own. The first
                // frame's only small picture is one (the letterbox bars), which would otherwise
                // make a whole atlas page before the splash shows; its room stays kept, so the
                // others lie where they would.
                if (kind != SpriteArtKind::Solid && atlas.Fill(room->second, art.image)) place = room->second;
                kept.erase(room);
            } else {
                place = atlas.Add(art.image);
            }
            // Without a place in the atlas, the picture gets a texture of its own and `area` keeps
            // its default.
            if (place) {
                entry.texture = place->texture;
                entry.area = place->area;
            } else {
                entry.own.Upload(art.image);
                entry.texture = entry.own.Id();
            }
            entry.size = art.size;
            entry.visible = VisibleRegion::Of(art.image);
        }
        found = sprites.emplace(key, std::move(entry)).first;
    }
    found->second.lastUsed = currentFrame;
    // Sprites are not erased and unordered_map keeps references through rehashing, so the entry
    // stays valid as long as the cache.
    return found->second;
}

const ArtCache::Entry* ArtCache::Pose(int owner, const CharacterPose& pose) {
    const std::uint64_t key = KeyHash()
                                  .Add(pose.art)
                                  .Add(pose.clip)
                                  .Add(pose.time)
                                  .Add(pose.duration)
                                  .Add(pose.size.x)
                                  .Add(pose.size.y)
                                  .Value();
    auto found = poses.find(key);
    if (found == poses.end()) {
        // Only poses not in the cache count against the limit. Once it is reached nothing is drawn
        // or evicted until the next BeginFrame, so the older pose returned here stays valid for
        // the rest of the frame.
        if (posesThisFrame >= kNewPosesPerFrame) {
            const auto previous = lastPose.find(owner);
            if (previous == lastPose.end()) return nullptr;
            // Eviction leaves `lastPose` alone, so the remembered key may name a pose that is
            // gone.
            const auto shown = poses.find(previous->second);
            return shown == poses.end() ? nullptr : &shown->second;
        }
        ++posesThisFrame;
        const Art art = CharacterArt::Draw(pose);
        Entry entry;
        entry.own.Upload(art.image);
        entry.texture = entry.own.Id();
        entry.size = art.size;
        entry.visible = VisibleRegion::Of(art.image);
        found = poses.emplace(key, std::move(entry)).first;
        if (poses.size() > kMaxPoses) {
            // A new entry's stamp is 0, which would make it the first to go; stamped with the
            // current frame it is not below the cutoff.
            found->second.lastUsed = currentFrame;
            EvictOldPoses();
            found = poses.find(key);
        }
    }
    found->second.lastUsed = currentFrame;
    lastPose[owner] = key;
    return &found->second;
}

void ArtCache::EvictOldPoses() {
    // Keeps the most recently shown half.
    std::vector<long> ages;
    ages.reserve(poses.size());
    for (const auto& [key, entry] : poses) ages.push_back(entry.lastUsed);
    auto middle = ages.begin() + static_cast<std::ptrdiff_t>(ages.size() / 2);
    std::nth_element(ages.begin(), middle, ages.end());
    // Stamps 1, 2, 3, 4 give a cutoff of 3, so 1 and 2 go. Poses at the cutoff itself stay, so if
    // all were shown in the same frame none go and the map remains over its limit.
    const long cutoff = *middle;
    for (auto it = poses.begin(); it != poses.end();) {
        it = (it->second.lastUsed < cutoff) ? poses.erase(it) : std::next(it);
    }
}

}  // namespace twintilt
