/*
 * Copies the target renderer's enabled flag to the caption in Awake and every Update, unless
 * either is null.
 */
#include "widgets/RendererCaption.h"

#include "platform/Renderer.h"

namespace twintilt {

void RendererCaption::Awake() { Follow(); }

void RendererCaption::Update() { Follow(); }

void RendererCaption::Follow() {
    if (target != nullptr && caption != nullptr) caption->enabled = target->enabled;
}

}  // namespace twintilt
