/*
 * Chooses a frame from a sprite collection by name and answers questions about it. SetSprite
 * stores both the name and the index; Current resolves them on each read, and FrameSize, FrameArt
 * and GetBounds build on its answer. A failed choice leaves the current frame in place.
 */
#include "platform/Sprite.h"

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/SpriteCollection.h"
#include "platform/Transform.h"

namespace twintilt {

bool Sprite::SetSprite(std::string_view frameName) {
    if (collection == nullptr) {
        // One flag serves the whole sprite: only the first such call logs, whatever frame names
        // follow.
        if (!warnedNoCollection) {
            warnedNoCollection = true;
            engine().log.Warning("Sprite: no collection to take frame \"" + std::string(frameName) +
                                 "\" from");
        }
        return false;
    }
    const int index = collection->FrameIndex(frameName);
    if (index < 0) {
        ReportMissing(*collection, frameName);
        return false;
    }
    frame.assign(frameName);
    frameIndex = index;
    return true;
}

bool Sprite::SetSprite(SpriteCollection& newCollection, std::string_view frameName) {
    if (newCollection.FrameIndex(frameName) < 0) {
        // Report against the collection asked for, and keep the current one with its frame.
        ReportMissing(newCollection, frameName);
        return false;
    }
    // The name is known to exist by now, so the collection and its frame change together.
    collection = &newCollection;
    return SetSprite(frameName);
}

void Sprite::ReportMissing(const SpriteCollection& in, std::string_view frameName) const {
    // The collection decides whether this name still needs a warning, so sprites sharing it share
    // that decision.
    if (!in.NoteMissing(frameName)) return;
    engine().log.Warning("Sprite: frame \"" + std::string(frameName) + "\" not found in collection \"" +
                         in.name + "\"");
}

const SpriteFrame* Sprite::Current() const {
    if (collection == nullptr || frameIndex < 0) return nullptr;
    const auto index = static_cast<std::size_t>(frameIndex);
    // Content may have edited the collection since the frame was chosen: fall back to the name.
    if (index < collection->frames.size() && collection->frames[index].name == frame) {
        return &collection->frames[index];
    }
    // The stale frameIndex is not updated here, so the name search runs again on each call until
    // SetSprite stores a new index.
    return collection->Find(frame);
}

Vector2 Sprite::FrameSize() const {
    const SpriteFrame* current = Current();
    // Without a current frame the size is zero, which shrinks GetBounds to a point at the sprite's
    // position.
    return current ? current->size : Vector2{0.0f, 0.0f};
}

SpriteArtKind Sprite::FrameArt() const {
    const SpriteFrame* current = Current();
    return current ? current->art : SpriteArtKind::Empty;
}

Box2 Sprite::GetBounds() const {
    const Transform& t = transform();
    const Vector3 lossy = t.lossyScale();
    const Vector2 size = FrameSize();
    const float halfWidth = 0.5f * size.x * lossy.x * scale.x;
    const float halfHeight = 0.5f * size.y * lossy.y * scale.y;
    // Axis-aligned box around the rotated frame.
    const Quaternion rotation = t.rotation();
    // Half extents along the frame's own axes, turned into world directions.
    const Vector3 across = rotation * Vector3{halfWidth, 0.0f, 0.0f};
    const Vector3 up = rotation * Vector3{0.0f, halfHeight, 0.0f};
    const Vector3 centre = t.position();
    // Absolute values keep the extents positive under rotation or negative scale. Half sizes 2 and
    // 1 turned by 90 degrees give across (0, 2) and up (-1, 0), so the extents are 1 and 2.
    return Box2{{centre.x, centre.y},
                {std::fabs(across.x) + std::fabs(up.x), std::fabs(across.y) + std::fabs(up.y)}};
}

}  // namespace twintilt
