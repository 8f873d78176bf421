/*
 * Flashes four tinted strips along the view's edges and fades them linearly. Both target handlers
 * lead to Flash, which stamps the start time, places the strips and shows them at full strength;
 * Update then works out the opacity from the elapsed time until Hide ends it. Placement happens
 * once per flash, not per frame.
 */
#include "effects/HitVignette.h"

#include <algorithm>

#include "core/Quaternion.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"

namespace twintilt {

namespace {

// Degrees that turn a strip's bright side (its local -y) to the bottom, top, left and right edge.
constexpr std::array<float, 4> kEdgeTurns{0.0f, 180.0f, -90.0f, 90.0f};

}  // namespace

void HitVignette::Awake() { Hide(); }

void HitVignette::Update() {
    if (!showing) return;
    // Subtracted in double, so a long-running clock does not cost precision; only the small
    // difference is narrowed to float.
    const double elapsed = engine().time.realtimeSinceStartupPrecise() - startTime;
    // Tested before the division below, so a showTime of 0 hides the strips instead of dividing by
    // zero.
    if (elapsed >= static_cast<double>(showTime)) {
        Hide();
        return;
    }
    Show(1.0f - static_cast<float>(elapsed) / showTime);
}

void HitVignette::Flash() {
    startTime = engine().time.realtimeSinceStartupPrecise();
    showing = true;
    Place();
    Show(1.0f);
}

void HitVignette::Target_OnHurt(Object* /*sender*/, const HurtEventArgs* /*args*/) { Flash(); }

void HitVignette::Target_OnKill(Object* /*sender*/, const KillEventArgs* /*args*/) { Flash(); }

void HitVignette::Place() {
    if (!uiCamera) return;
    const Vector3 centre = uiCamera->transform().position();
    const float halfHeight = uiCamera->orthographicSize;
    const float halfWidth = halfHeight * uiCamera->aspect();
    const float bottom = ShownEdge(centre.x, centre.y - halfHeight, false) - centre.y;
    const float top = ShownEdge(centre.x, centre.y + halfHeight, true) - centre.y;
    // Offsets from the view's centre, in the same order as edges and kEdgeTurns.
    const std::array<Vector2, 4> edgeCentres{Vector2{0.0f, bottom}, Vector2{0.0f, top},
                                             Vector2{-halfWidth, 0.0f}, Vector2{halfWidth, 0.0f}};
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (!edges[i]) continue;
        // Half the strip's scaled height puts its outer side on the edge: a strip 2 high at a top
        // offset of 5 is centred at 4.
        const float inset = 0.5f * edges[i]->FrameSize().y * edges[i]->scale.y;
        const Vector2 inwards = edgeCentres[i].Normalized() * -inset;
        Transform& edge = edges[i]->transform();
        edge.SetPosition({centre.x + edgeCentres[i].x + inwards.x, centre.y + edgeCentres[i].y + inwards.y,
                          edge.position().z});
        edge.SetRotation(Quaternion::Euler({0.0f, 0.0f, kEdgeTurns[i]}));
    }
}

// Only one point, just inside the edge at x, is tested against each visible cover. With the top at
// 5 and a cover from 4 to 6, the point at 4.99 is covered and the result is 4.
float HitVignette::ShownEdge(float x, float edge, bool top) const {
    const Vector2 justInside{x, top ? edge - 0.01f : edge + 0.01f};
    for (const Sprite* cover : covers) {
        if (!cover || !cover->IsVisible()) continue;
        const Box2 bounds = cover->GetBounds();
        if (bounds.Contains(justInside))
            edge = top ? std::min(edge, bounds.Min().y) : std::max(edge, bounds.Max().y);
    }
    return edge;
}

void HitVignette::Show(float opacity) {
    for (Sprite* edge : edges) {
        if (!edge) continue;
        edge->enabled = true;
        edge->color = color.WithAlpha(color.a * opacity);
    }
}

void HitVignette::Hide() {
    showing = false;
    for (Sprite* edge : edges) {
        if (edge) edge->enabled = false;
    }
}

}  // namespace twintilt
