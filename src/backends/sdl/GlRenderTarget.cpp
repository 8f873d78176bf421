/*
 * Builds an offscreen framebuffer around the `color` texture, with an optional 16-bit depth
 * buffer. Create starts by releasing the previous framebuffer and depth buffer, so it can be
 * called again for a new size, and Bind directs drawing to the result.
 */
#include "backends/sdl/GlRenderTarget.h"

#include <GLES2/gl2.h>

namespace twintilt {

GlRenderTarget::~GlRenderTarget() { Release(); }

void GlRenderTarget::Release() {
    if (depth) glDeleteRenderbuffers(1, &depth);
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    depth = 0;
    framebuffer = 0;
}

bool GlRenderTarget::Create(int width, int height, int depthBits, std::string& error) {
    Release();
    color.Allocate(width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.Id(), 0);
    // Any positive depthBits gives the same 16-bit buffer; 0 or less leaves depth out.
    if (depthBits > 0) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Unbound before the status is judged, so success and failure both leave the default
    // framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "render texture " + std::to_string(width) + "x" + std::to_string(height) + " is incomplete";
        Release();
        return false;
    }
    return true;
}

void GlRenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer); }

}  // namespace twintilt
