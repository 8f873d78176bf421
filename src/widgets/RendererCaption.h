#pragma once

#include "platform/Component.h"

namespace twintilt {

class Renderer;

// Shows a caption exactly while the renderer it belongs to is switched on, for pictures whose
// owners switch only their own renderer (the tutorial's signs). Follows it in every Update.
class RendererCaption : public Component {
public:
    Renderer* target = nullptr;   // the captioned picture
    Renderer* caption = nullptr;  // usually a text mesh

    void Awake() override;
    void Update() override;

private:
    void Follow();
};

}  // namespace twintilt
