#pragma once

#include <string_view>

#include "core/Vector2.h"
#include "platform/Component.h"

namespace twintilt {

class TextMesh;
class Renderer;

// A text element placed at a fraction of the safe UI viewport (x from the left edge, y from the
// bottom edge, clamped to the viewport) and shown in upper case. Hidden from its first frame
// until Activate().
class TouchUIText : public Component {
public:
    Vector2 positionPercentageOffset;
    TextMesh* textMesh = nullptr;
    bool isActive = false;
    Renderer* textRenderer = nullptr;  // the text mesh's renderer, looked up on the first frame

    void SetText(std::string_view text);
    void Activate();
    void Deactivate();

    void Start() override;

private:
    void SetPosition();
};

}  // namespace twintilt
