#pragma once

#include <string>
#include <string_view>

#include "core/Box.h"
#include "core/Color.h"
#include "core/Vector2.h"
#include "platform/Renderer.h"
#include "platform/SpriteArtKind.h"

namespace twintilt {

class SpriteCollection;
struct SpriteFrame;

// Shows one frame of a collection, tinted by `color` (alpha is the opacity) and scaled by its own
// `scale` on top of the transform; frames are centred on the object. Asking for a frame the
// collection lacks (or asking with no collection) logs a warning once per name and collection
// and leaves the sprite as it was.
class Sprite : public Renderer {
public:
    SpriteCollection* collection = nullptr;
    Color color = Color::White();
    Vector2 scale{1.0f, 1.0f};

    // Returns false (and keeps the current frame) when the name is unknown.
    bool SetSprite(std::string_view frameName);
    bool SetSprite(SpriteCollection& newCollection, std::string_view frameName);
    [[nodiscard]] const std::string& CurrentFrame() const { return frame; }
    [[nodiscard]] Vector2 FrameSize() const;       // world units at scale 1, zero without a frame
    [[nodiscard]] SpriteArtKind FrameArt() const;  // Empty without a frame

    [[nodiscard]] float alpha() const { return color.a; }
    void SetAlpha(float value) { color.a = value; }

    // World-space bounds of the frame (axis aligned, after the object's transform and `scale`).
    [[nodiscard]] Box2 GetBounds() const;

private:
    [[nodiscard]] const SpriteFrame* Current() const;
    void ReportMissing(const SpriteCollection& in, std::string_view frameName) const;

    std::string frame;
    int frameIndex = -1;  // into collection->frames, checked against `frame` before use
    bool warnedNoCollection = false;
};

}  // namespace twintilt
