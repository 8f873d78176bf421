/*
 * Puts a WebGL 1 context on the page's canvas and keeps the drawing buffer at the canvas's
 * displayed size in device pixels. Open creates the context, listens for its loss and sizes the
 * buffer once; later FollowPage calls track the page. A loss only sets a flag, which turns
 * Drawable false for good.
 */
#include "backends/web/WebCanvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace twintilt {

WebCanvas::~WebCanvas() {
    // The callback holds `this`, so it is removed before the object goes.
    emscripten_set_webglcontextlost_callback(kSelector, nullptr, false, nullptr);
    if (context != 0) emscripten_webgl_destroy_context(context);
}

bool WebCanvas::Open(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.alpha = false;  // the game covers every pixel; the page behind never shows through
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    // A software renderer is better than no game.
    attributes.failIfMajorPerformanceCaveat = false;
    context = emscripten_webgl_create_context(kSelector, &attributes);
    // Errors come back as zero or negative; storing 0 keeps Drawable and the destructor from
    // taking one for a context.
    if (context <= 0) {
        context = 0;
        error = "this browser offers no WebGL";
        return false;
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "the WebGL context cannot be made current";
        return false;
    }
    emscripten_set_webglcontextlost_callback(kSelector, this, false, &WebCanvas::OnContextLost);
    FollowPage();
    return true;
}

int WebCanvas::OnContextLost(int, const void*, void* self) {
    static_cast<WebCanvas*>(self)->lost = true;
    return 1;
}

void WebCanvas::FollowPage() {
    double width = 0.0;
    double height = 0.0;
    if (emscripten_get_element_css_size(kSelector, &width, &height) != EMSCRIPTEN_RESULT_SUCCESS) return;
    cssWidth = std::max(width, 1.0);
    cssHeight = std::max(height, 1.0);
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.25);
    // A CSS width of 800.5 at ratio 1.5 gives 1200.75, so 1201 pixels; a canvas without size still
    // gets one pixel.
    const int wantedWidth = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int wantedHeight = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    // Setting a canvas's size clears it even when the size is unchanged.
    if (wantedWidth == pixelWidth && wantedHeight == pixelHeight) return;
    if (emscripten_set_canvas_element_size(kSelector, wantedWidth, wantedHeight) != EMSCRIPTEN_RESULT_SUCCESS)
        return;
    // Recorded only after success, so a failed resize is tried again on the next call.
    pixelWidth = wantedWidth;
    pixelHeight = wantedHeight;
}

}  // namespace twintilt
