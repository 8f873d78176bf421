/*
 * Places a text mesh on the safe UI viewport and shows or hides it through its renderer. Start
 * looks that renderer up and then hides the text, so Activate has to come after Start to last.
 */
#include "widgets/TouchUIText.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/Box.h"
#include "flow/RatioAdjust.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/TextMesh.h"
#include "platform/Transform.h"

namespace twintilt {

void TouchUIText::Start() {
    if (textMesh != nullptr) textRenderer = textMesh->gameObject().GetComponent<Renderer>();
    SetPosition();
    Deactivate();
}

void TouchUIText::SetText(std::string_view text) {
    if (textMesh == nullptr) return;
    std::string& shown = textMesh->text;
    shown.assign(text);
    // The parameter is unsigned because std::toupper is undefined for negative values other than
    // EOF, which a plain char may hold.
    std::transform(shown.begin(), shown.end(), shown.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
}

void TouchUIText::Activate() {
    isActive = true;
    // Placed anew at each activation, so a viewport or offset changed since Start is taken up
    // here.
    SetPosition();
    if (textRenderer != nullptr) textRenderer->enabled = true;
}

void TouchUIText::Deactivate() {
    isActive = false;
    if (textRenderer != nullptr) textRenderer->enabled = false;
}

void TouchUIText::SetPosition() {
    const Box3& viewport = RatioAdjust::SafeUIViewport();
    const Vector3 c = viewport.center;
    const Vector3 e = viewport.extents;
    const float x = 2.0f * e.x * positionPercentageOffset.x - e.x;
    const float y = 2.0f * e.y * positionPercentageOffset.y - e.y;
    transform().SetPosition({std::clamp(x, c.x - e.x, c.x + e.x), std::clamp(y, c.y - e.y, c.y + e.y), 0.0f});
}

}  // namespace twintilt
