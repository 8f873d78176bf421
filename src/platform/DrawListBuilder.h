#pragma once

#include <cstddef>

#include "platform/DrawList.h"
#include "platform/RenderList.h"

namespace twintilt {

class Camera;
class Material;
class Renderer;
class Scene;
struct RenderTexture;

// Turns the scene into the frame's draw list as its cameras render, for a Device that asks for
// one. Render targets get their ids here when first drawn into; one made at the screen's size
// keeps to it when the screen changes size.
class DrawListBuilder {
public:
    void Begin(const Scene& scene, int screenWidth, int screenHeight);
    void AddCamera(Camera& camera);
    // A post effect: `source` drawn to the screen through `material`. Nothing while no list is
    // being built.
    void CopyToScreen(RenderTexture& source, const Material& material);
    // Ends the frame's list; it stays readable until the next Begin.
    void End() { building = false; }

    [[nodiscard]] bool Building() const { return building; }
    [[nodiscard]] const DrawList& List() const { return list; }

private:
    void NameTarget(RenderTexture& target);
    void RefreshSheets();
    // Room for the most the scene's renderers can add through every camera, so that the list
    // stops allocating once the game's own buffers have.
    void Reserve();
    void Add(const RenderList::Entry& entry);

    DrawList list;
    RenderList renderers;
    const Scene* scene = nullptr;
    std::size_t componentsSeen = 0;
    bool building = false;
    int lastTargetId = 0;
};

}  // namespace twintilt
