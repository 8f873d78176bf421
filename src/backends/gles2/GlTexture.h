#pragma once

namespace twintilt {

class Image;

// A 2D RGBA texture owned by this object, uploaded from an Image (premultiplied, rows from the
// top: v = 0 is the image's top row). Linear filtering, clamped edges. Making one leaves the
// texture bound before it bound, so it can happen mid-batch. Needs a current GL context.
class GlTexture {
public:
    GlTexture() = default;
    ~GlTexture();
    GlTexture(GlTexture&& other) noexcept;
    GlTexture& operator=(GlTexture&& other) noexcept;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    void Upload(const Image& image);
    // An empty texture of this size to render into, in the window's byte order when the driver
    // offers it.
    void Allocate(int width, int height);
    // An RGBA texture of this size whose texels are given afterwards, part by part.
    void AllocateBlank(int width, int height);
    // Writes the image's texels with their top left at (x, y).
    void UploadPart(int x, int y, const Image& image);
    void Bind(int unit) const;
    // Binds it to unit 0 and samples it linearly or, for copies texel for texel, the nearest texel.
    void SetLinearFiltering(bool linear) const;
    [[nodiscard]] unsigned Id() const { return texture; }
    [[nodiscard]] int Width() const { return width; }
    [[nodiscard]] int Height() const { return height; }

private:
    void Release();
    void Create();

    unsigned texture = 0;
    int width = 0;
    int height = 0;
};

}  // namespace twintilt
