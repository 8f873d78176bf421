/*
 * Builds a framebuffer whose only attachment is a colour texture and makes it the drawing target;
 * a failed build leaves no framebuffer behind, and id 0 means none is held.
 */
#include "backends/gles2/GlRenderTarget.h"

#include <GLES2/gl2.h>

namespace twintilt {

GlRenderTarget::~GlRenderTarget() { Release(); }

void GlRenderTarget::Release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    // Zeroed so that a second Release, from Create or the destructor, deletes nothing.
    framebuffer = 0;
}

bool GlRenderTarget::Create(int width, int height, std::string& error) {
    Release();
    color.Allocate(width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.Id(), 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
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
