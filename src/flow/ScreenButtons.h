#pragma once

#include "platform/GameObject.h"
#include "platform/Sprite.h"

namespace twintilt::screens {

// Shared steps of the passive screens, for screen and world buttons alike (anything with an
// OnTouch event, Activate and Deactivate). Missing scene references are skipped.

// Makes the button live with `Method` of `receiver` on its OnTouch. The handler is removed
// first, so activating a screen twice never doubles a press.
template <auto Method, typename Button, typename Receiver>
void Listen(Button* button, Receiver* receiver) {
    if (button == nullptr) return;
    button->OnTouch.template Unsubscribe<Method>(receiver);
    button->OnTouch.template Subscribe<Method>(receiver);
    button->Activate();
}

// Makes the button dead and removes `Method` of `receiver` from its OnTouch.
template <auto Method, typename Button, typename Receiver>
void StopListening(Button* button, Receiver* receiver) {
    if (button == nullptr) return;
    button->Deactivate();
    button->OnTouch.template Unsubscribe<Method>(receiver);
}

// Shows or hides the scene object of a backdrop sprite.
inline void ShowObject(Sprite* sprite, bool show) {
    if (sprite != nullptr) sprite->gameObject().SetActive(show);
}

}  // namespace twintilt::screens
