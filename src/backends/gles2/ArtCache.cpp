#include "backends/gles2/ArtCache.h"

#include <algorithm>
#include <chrono>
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

}  // namespace

void ArtCache::BeginFrame(long frame) {
    currentFrame = frame;
    spentThisFrame = 0.0;
}

const ArtCache::Entry& ArtCache::Sprite(std::string_view collectionName, std::string_view frame,
                                        Vector2 size) {
    const std::uint64_t key = KeyHash().Add(collectionName).Add(frame).Add(size.x).Add(size.y).Value();
    auto found = sprites.find(key);
    if (found == sprites.end()) {
        Entry entry;
        if (const auto sketch = SpriteArt::Shapes(frame, size)) {
            entry.shapes = SketchMesh::Of(*sketch);
            entry.size = sketch->size;
            if (entry.shapes) {
                entry.own.Upload(entry.shapes->Profiles());
                entry.texture = entry.own.Id();
            }
        }
        if (!entry.shapes) {
            const Art art = SpriteArt::Draw(collectionName, frame, size);
            if (const auto place = atlas.Add(art.image)) {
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
        if (spentThisFrame >= kPoseBudgetSeconds) {
            const auto previous = lastPose.find(owner);
            if (previous == lastPose.end()) return nullptr;
            const auto shown = poses.find(previous->second);
            return shown == poses.end() ? nullptr : &shown->second;
        }
        const auto start = std::chrono::steady_clock::now();
        const Art art = CharacterArt::Draw(pose);
        Entry entry;
        entry.own.Upload(art.image);
        entry.texture = entry.own.Id();
        entry.size = art.size;
        entry.visible = VisibleRegion::Of(art.image);
        found = poses.emplace(key, std::move(entry)).first;
        spentThisFrame += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (poses.size() > kMaxPoses) {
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
    const long cutoff = *middle;
    for (auto it = poses.begin(); it != poses.end();) {
        it = (it->second.lastUsed < cutoff) ? poses.erase(it) : std::next(it);
    }
}

}  // namespace twintilt
