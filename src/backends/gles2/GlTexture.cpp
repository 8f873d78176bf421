/*
 * Manages one GL texture name and its storage. Upload, Allocate and AllocateBlank share a path:
 * select unit 0, remember its binding, let Create make the name if needed and set its sampling,
 * then define the storage. UploadPart only fills storage that already exists. Bind and
 * SetLinearFiltering, by contrast, leave the texture bound.
 */
#include "backends/gles2/GlTexture.h"

#include <GLES2/gl2.h>

#include <string_view>
#include <utility>

#include "backends/procedural/Image.h"

namespace twintilt {

GlTexture::~GlTexture() { Release(); }

// The source is left with name 0, so its destructor deletes nothing and the texture has one owner.
GlTexture::GlTexture(GlTexture&& other) noexcept
    : texture(std::exchange(other.texture, 0u)), width(other.width), height(other.height) {}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
    // Without this test a self-move would delete the texture it is meant to keep.
    if (this != &other) {
        Release();
        texture = std::exchange(other.texture, 0u);
        width = other.width;
        height = other.height;
    }
    return *this;
}

// Resetting the name to 0 lets a later Create generate a new one instead of binding a deleted
// name.
void GlTexture::Release() {
    if (texture) glDeleteTextures(1, &texture);
    texture = 0;
}

void GlTexture::Create() {
    // An existing name is kept, so uploading again replaces the contents without changing Id().
    if (!texture) glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL's default minifying filter expects mipmaps, and none are made here, so the texture would
    // be incomplete without this. ES 2.0 also requires edge clamping for sizes that are not powers
    // of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

namespace {

// GL_BGRA_EXT. Windows keep their pixels in this order, and llvmpipe draws into and copies from
// a texture in the window's order faster: a tenth of a busy frame's rasterising.
constexpr GLenum kBgra = 0x80E1;

// glGetString can return null, for example without a current context; that counts as not offered
// and leads to plain RGBA.
bool OffersBgra() {
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::string_view(extensions).find("GL_EXT_texture_format_BGRA8888") != std::string_view::npos;
}

// Textures are made in the middle of drawing: the texture the pending batch uses must stay bound.
class KeepBinding {
public:
    KeepBinding() { glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous); }
    // Rebinds on whichever unit is active now, so the unit must not change during the object's
    // life.
    ~KeepBinding() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous)); }
    KeepBinding(const KeepBinding&) = delete;
    KeepBinding& operator=(const KeepBinding&) = delete;

private:
    GLint previous = 0;
};

}  // namespace

void GlTexture::Upload(const Image& image) {
    // Comes before KeepBinding, which reads the binding of the active unit only.
    glActiveTexture(GL_TEXTURE0);
    const KeepBinding keep;
    Create();
    width = image.Width();
    height = image.Height();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.Data());
}

void GlTexture::Allocate(int w, int h) {
    glActiveTexture(GL_TEXTURE0);
    const KeepBinding keep;
    Create();
    width = w;
    height = h;
    // ES 2.0 wants the internal format and the pixel format to match, so one value serves for
    // both.
    const GLenum format = OffersBgra() ? kBgra : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE, nullptr);
}

void GlTexture::AllocateBlank(int w, int h) {
    glActiveTexture(GL_TEXTURE0);
    const KeepBinding keep;
    Create();
    width = w;
    height = h;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

void GlTexture::UploadPart(int x, int y, const Image& image) {
    glActiveTexture(GL_TEXTURE0);
    const KeepBinding keep;
    // The storage must already exist and be RGBA, as Upload and AllocateBlank make it, since the
    // part is sent as RGBA.
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, image.Width(), image.Height(), GL_RGBA, GL_UNSIGNED_BYTE, image.Data());
}

void GlTexture::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

void GlTexture::SetLinearFiltering(bool linear) const {
    // Replaces the binding of unit 0 for good, so quads batched for another texture must be
    // flushed first. The filter stays with the texture until set again.
    Bind(0);
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

}  // namespace twintilt
