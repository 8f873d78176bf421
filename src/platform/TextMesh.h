#pragma once

#include <string>

#include "core/Color.h"
#include "platform/Renderer.h"

namespace twintilt {

enum class TextAnchor { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter, LowerLeft, LowerCenter };

// A line (or lines, split on '\n') of text drawn in world units.
class TextMesh : public Renderer {
public:
    std::string text;
    Color color = Color::White();
    float characterSize = 1.0f;  // world units of a capital letter's height
    TextAnchor anchor = TextAnchor::MiddleCenter;
};

}  // namespace twintilt
