#pragma once

#include <string>

namespace twintilt {

// The page's canvas with a WebGL 1 context on it. Its drawing buffer follows the canvas's size on
// the page times the device pixel ratio, so the picture stays sharp as the page resizes or turns.
// A lost context is reported and never drawn to again: the page offers a reload.
class WebCanvas {
public:
    static constexpr const char* kSelector = "#canvas";

    WebCanvas() = default;
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Creates the context and makes it current; false with a reason when the browser offers none.
    [[nodiscard]] bool Open(std::string& error);
    // Resizes the drawing buffer to the canvas's size on the page, when that changed.
    void FollowPage();

    [[nodiscard]] int PixelWidth() const { return pixelWidth; }
    [[nodiscard]] int PixelHeight() const { return pixelHeight; }
    // The canvas's size in CSS pixels, as pointer events measure it.
    [[nodiscard]] double CssWidth() const { return cssWidth; }
    [[nodiscard]] double CssHeight() const { return cssHeight; }
    [[nodiscard]] bool Drawable() const { return context != 0 && !lost; }
    [[nodiscard]] bool ContextLost() const { return lost; }

private:
    static int OnContextLost(int eventType, const void* reserved, void* self);

    int context = 0;
    int pixelWidth = 1;
    int pixelHeight = 1;
    double cssWidth = 1.0;
    double cssHeight = 1.0;
    bool lost = false;
};

}  // namespace twintilt
