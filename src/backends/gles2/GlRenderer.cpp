#include "backends/gles2/GlRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "backends/procedural/Canvas.h"
#include "backends/procedural/CharacterArt.h"
#include "backends/procedural/PatternArt.h"
#include "backends/procedural/StrokeFont.h"
#include "backends/gles2/GlShaders.h"
#include "backends/gles2/MaterialValues.h"
#include "backends/gles2/WaveReach.h"
#include "platform/BoxCollider2D.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/RenderTexture.h"
#include "platform/Scene.h"
#include "platform/Shader.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SkeletonData.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"
#include "platform/TextMesh.h"
#include "platform/Transform.h"

namespace twintilt {

namespace {

struct Ids {
    int fillPhase = Shader::PropertyToID("_FillPhase");
    int fillColor = Shader::PropertyToID("_FillColor");
    int cutoff = Shader::PropertyToID("_Cutoff");
    int color = Shader::PropertyToID("_Color");
    int alpha = Shader::PropertyToID("_Alpha");
    int transitionTex = Shader::PropertyToID("_TransitionTex");
};

const Ids& PropertyIds() {
    static const Ids ids;
    return ids;
}

constexpr Color kTransitionEdge{0.3f, 0.95f, 1.0f, 1.0f};

Color Premultiplied(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

// The full-screen overlays, drawn by their shader whatever the renderer.
bool IsOverlay(const std::string& shader) { return shader == "black fade" || shader == "pattern transition"; }

// Premultiplied, nothing of it reaches the screen.
bool Invisible(Color c) { return c.r == 0.0f && c.g == 0.0f && c.b == 0.0f && c.a == 0.0f; }

}  // namespace

// Where an object's local x and y axes land in the world.
struct Placement {
    Vector2 origin, ex, ey;

    explicit Placement(const Transform& t) {
        const Vector3 o = t.TransformPoint(Vector3::Zero());
        origin = o.XY();
        ex = (t.TransformPoint({1.0f, 0.0f, 0.0f}) - o).XY();
        ey = (t.TransformPoint({0.0f, 1.0f, 0.0f}) - o).XY();
    }
    [[nodiscard]] Vector2 At(float x, float y) const { return origin + ex * x + ey * y; }
};

namespace {

// A quad from (x0, y0) to (x1, y1) in the object's space, v = 0 along the top edge.
std::array<QuadVertex, 4> Quad(const Placement& p, float x0, float y0, float x1, float y1, float u0, float v0,
                               float u1, float v1, Color c) {
    auto corner = [&](float x, float y, float u, float v) {
        const Vector2 w = p.At(x, y);
        return QuadVertex{w.x, w.y, u, v, c.r, c.g, c.b, c.a};
    };
    return {corner(x0, y0, u0, v1), corner(x1, y0, u1, v1), corner(x1, y1, u1, v0), corner(x0, y1, u0, v0)};
}

// The part `r` of a picture on a quad of half size (hx, hy) centred on the object, mirrored left
// to right when `flipX`; the picture lies at `area` of its texture.
std::array<QuadVertex, 4> PictureRect(const Placement& placement, const UvRect& r, const UvRect& area, float hx,
                                      float hy, bool flipX, Color color) {
    const float du = area.u1 - area.u0, dv = area.v1 - area.v0;
    const UvRect t{area.u0 + r.u0 * du, area.v0 + r.v0 * dv, area.u0 + r.u1 * du, area.v0 + r.v1 * dv};
    // v runs down the picture, y up; a mirrored picture runs u from right to left.
    const float y0 = hy - r.v1 * 2.0f * hy, y1 = hy - r.v0 * 2.0f * hy;
    if (flipX) {
        return Quad(placement, hx - r.u1 * 2.0f * hx, y0, hx - r.u0 * 2.0f * hx, y1, t.u1, t.v0, t.u0, t.v1, color);
    }
    return Quad(placement, -hx + r.u0 * 2.0f * hx, y0, -hx + r.u1 * 2.0f * hx, y1, t.u0, t.v0, t.u1, t.v1, color);
}

std::array<QuadVertex, 4> FullScreen(Color c) {
    return {QuadVertex{-1, -1, 0, 0, c.r, c.g, c.b, c.a}, QuadVertex{1, -1, 1, 0, c.r, c.g, c.b, c.a},
            QuadVertex{1, 1, 1, 1, c.r, c.g, c.b, c.a}, QuadVertex{-1, 1, 0, 1, c.r, c.g, c.b, c.a}};
}

Image SoftDot() {
    Canvas canvas(64, 64, 32.0f);
    for (int i = 0; i < 6; ++i) {
        const float t = static_cast<float>(i) / 5.0f;
        canvas.Draw(Circle{{0, 0}, 1.0f - 0.75f * t},
                    Style::Filled(Color::White().WithAlpha(0.1f + 0.15f * t)));
    }
    return canvas.ToImage();
}

Image WhitePixel() {
    Image image(1, 1);
    image.Set(0, 0, {255, 255, 255, 255});
    return image;
}

}  // namespace

bool GlRenderer::Init(std::string& error) {
    const bool built =
        spriteProgram.Build("sprite", GlShaders::kVertex, GlShaders::kSprite, error) &&
        plainProgram.Build("plain sprite", GlShaders::kVertex, GlShaders::kPlainSprite, error) &&
        solidProgram.Build("solid", GlShaders::kVertex, GlShaders::kSolid, error) &&
        blackFadeProgram.Build("black fade", GlShaders::kVertex, GlShaders::kBlackFade, error) &&
        patternProgram.Build("pattern transition", GlShaders::kVertex, GlShaders::kPattern, error) &&
        gaugeProgram.Build("gauge", GlShaders::kVertex, GlShaders::kGauge, error);
    if (!built || !wave.Init(error)) return false;
    spriteUniforms = {spriteProgram.Uniform("uView"), spriteProgram.Uniform("uTexture"),
                      spriteProgram.Uniform("_FillColor"), spriteProgram.Uniform("_FillPhase")};
    plainUniforms = {plainProgram.Uniform("uView"), plainProgram.Uniform("uTexture"), -1, -1};
    solidView = solidProgram.Uniform("uView");
    blackFadeUniforms = {blackFadeProgram.Uniform("uView"),  -1, blackFadeProgram.Uniform("_Color"), -1,
                         blackFadeProgram.Uniform("_Alpha"), -1};
    patternUniforms = {patternProgram.Uniform("uView"),
                       patternProgram.Uniform("_TransitionTex"),
                       patternProgram.Uniform("_Color"),
                       patternProgram.Uniform("_Cutoff"),
                       -1,
                       patternProgram.Uniform("uEdgeColor")};
    gaugeUniforms = {gaugeProgram.Uniform("uView"),
                     gaugeProgram.Uniform("_TransitionTex"),
                     gaugeProgram.Uniform("_Color"),
                     gaugeProgram.Uniform("_Cutoff"),
                     -1,
                     -1};

    batch.Init();
    glyphs.Build();
    white.Upload(WhitePixel());
    dot.Upload(SoftDot());
    gaugeFill.Upload(PatternArt::GaugeFill(256, 64));
    spiral.Upload(PatternArt::Spiral(512));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    return true;
}

void GlRenderer::BeginFrame(long frame, int width, int height) {
    art.BeginFrame(frame);
    screenWidth = std::max(width, 1);
    screenHeight = std::max(height, 1);
    screenClearPending = true;
    lastScene = nullptr;
    lastCamera = nullptr;
    coverAfter = nullptr;
}

void GlRenderer::FinishFrame() {
    batch.Flush();
    art.DrawExpected();
    if (!screenClearPending) return;
    BindScreen();
    PrepareScreen(false);
}

void GlRenderer::BindScreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
}

void GlRenderer::PrepareScreen(bool drawingCoversIt) {
    if (!screenClearPending) return;
    screenClearPending = false;
    if (drawingCoversIt) return;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::Use(const GlProgram& program, int viewUniform, unsigned texture) {
    if (currentProgram == &program && currentTexture == texture) return;
    batch.Flush();
    if (currentProgram != &program) {
        program.Use();
        glUniformMatrix3fv(viewUniform, 1, GL_FALSE, view.matrix.data());
        currentProgram = &program;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    currentTexture = texture;
}

void GlRenderer::UseSprite(unsigned texture, Color fill, float phase) {
    // The sprite shader clamps the phase, so a phase of 0 or below leaves the texel as it is.
    if (!(phase > 0.0f)) {
        Use(plainProgram, plainUniforms.view, texture);
        return;
    }
    Use(spriteProgram, spriteUniforms.view, texture);
    SetFill(fill, phase);
}

void GlRenderer::SetFill(Color color, float phase) {
    if (color == currentFillColor && phase == currentFillPhase) return;
    batch.Flush();
    glUniform4f(spriteUniforms.fillColor, color.r, color.g, color.b, color.a);
    glUniform1f(spriteUniforms.fillPhase, phase);
    currentFillColor = color;
    currentFillPhase = phase;
}

GlRenderer::View GlRenderer::CameraView(const Camera& camera) const {
    const Transform& t = camera.transform();
    const Quaternion inverse = t.rotation().Inverse();
    const Vector3 position = t.position();
    const float halfHeight = std::max(camera.orthographicSize, 0.0001f);
    const float halfWidth = halfHeight * camera.aspect();
    auto clip = [&](Vector3 world) {
        const Vector3 local = inverse * (world - position);
        return Vector2{local.x / halfWidth, local.y / halfHeight};
    };
    const Vector2 o = clip(Vector3::Zero());
    const Vector2 x = clip({1.0f, 0.0f, 0.0f}) - o;
    const Vector2 y = clip({0.0f, 1.0f, 0.0f}) - o;
    return {{x.x, x.y, 0.0f, y.x, y.y, 0.0f, o.x, o.y, 1.0f}};
}

GlRenderer::Target* GlRenderer::BindTarget(Camera& camera) {
    RenderTexture* rt = camera.targetTexture;
    if (!rt) {
        BindScreen();
        return nullptr;
    }
    auto found = rt->handle != 0 ? targets.find(rt->handle) : targets.end();
    if (found == targets.end()) {
        Target target;
        target.followsScreen = rt->width == screenWidth && rt->height == screenHeight;
        if (rt->handle == 0) rt->handle = nextTargetHandle++;
        found = targets.emplace(rt->handle, std::move(target)).first;
    }
    Target& target = found->second;
    if (target.followsScreen) {
        rt->width = screenWidth;
        rt->height = screenHeight;
    }
    const int width = std::max(rt->width, 1), height = std::max(rt->height, 1);
    if (!target.buffers || target.buffers->Width() != width || target.buffers->Height() != height) {
        target.buffers = std::make_unique<GlRenderTarget>();
        std::string error;
        if (!target.buffers->Create(width, height, error)) target.buffers.reset();
    }
    if (!target.buffers) {
        BindScreen();
        return nullptr;
    }
    target.buffers->Bind();
    // RenderCamera clears at alpha 1; a camera that does not clear may leave any alpha.
    target.clearedOpaque = camera.clearColor;
    glViewport(0, 0, width, height);
    return &target;
}

void GlRenderer::Warm(const Scene& scene) {
    if (warmed) return;
    warmed = true;
    std::vector<const SpriteCollection*> collections;
    for (const auto& object : scene.Objects()) {
        for (const auto& component : object->Components()) {
            const auto* sprite = dynamic_cast<const Sprite*>(component.get());
            if (sprite && sprite->collection &&
                std::find(collections.begin(), collections.end(), sprite->collection) == collections.end()) {
                collections.push_back(sprite->collection);
            }
        }
    }
    for (const SpriteCollection* collection : collections) art.Expect(*collection);
}

void GlRenderer::RenderCamera(Scene& scene, Camera& camera) {
    Warm(scene);
    batch.Flush();
    lastScene = &scene;
    lastCamera = &camera;
    Target* target = BindTarget(camera);
    if (!target) PrepareScreen(camera.clearColor);
    if (camera.clearColor) {
        const Color bg = camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // After the clear: llvmpipe clears a whole target much faster than a part of one.
    if (target) LimitToOpenBand(*target);
    view = CameraView(camera);
    currentProgram = nullptr;
    if (camera.clearColor)
        clearedTo = Color{camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1.0f};
    // Nothing drawn into a target the later cameras cover whole is seen (nor its art drawn).
    const bool covered =
        target && (target->drawn.x0 >= target->drawn.x1 || target->drawn.y0 >= target->drawn.y1);
    for (Renderer* renderer : renderList.For(scene, camera)) {
        if (covered) break;
        Draw(*renderer);
        clearedTo.reset();
    }
    clearedTo.reset();
    Blend(true);
    batch.Flush();
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::LimitToOpenBand(Target& target) {
    const int width = target.buffers->Width(), height = target.buffers->Height();
    target.drawn = {0, 0, width, height};
    // Only the game's picture is copied to the screen pixel for pixel, by the camera's wave.
    if (!target.followsScreen || width != screenWidth || height != screenHeight) return;
    GatherCover();
    target.drawn = cover.OpenBand(width, height);
    if (target.drawn == ScreenCover::Rect{0, 0, width, height}) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(target.drawn.x0, target.drawn.y0, target.drawn.x1 - target.drawn.x0, target.drawn.y1 - target.drawn.y0);
}

void GlRenderer::Draw(Renderer& renderer) {
    if (renderer.material) {
        const std::string& shader = renderer.material->ShaderName();
        if (IsOverlay(shader)) {
            DrawOverlay(renderer, shader);
            return;
        }
    }
    if (const auto* sprite = dynamic_cast<const Sprite*>(&renderer)) {
        DrawSprite(*sprite);
    } else if (const auto* text = dynamic_cast<const TextMesh*>(&renderer)) {
        DrawText(*text);
    } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(&renderer)) {
        DrawParticles(*particles);
    } else if (dynamic_cast<const MeshRenderer*>(&renderer)) {
        if (const auto* skeleton = renderer.gameObject().GetComponent<SkeletonAnimation>()) {
            DrawCharacter(renderer, *skeleton);
        } else if (renderer.material && renderer.material->ShaderName() == "gauge") {
            DrawGauge(renderer, renderer.transform(), 1.0f, 1.0f, Color::White());
        }
    }
}

GlRenderer::Flash GlRenderer::FlashOf(const Renderer& renderer) {
    if (!renderer.material || renderer.material->ShaderName() != "fill flash") return {};
    const MaterialValues values(renderer.material, &renderer.PropertyBlockRef());
    return {values.ColorOf(PropertyIds().fillColor, Color::White()),
            values.Float(PropertyIds().fillPhase, 0.0f)};
}

Color GlRenderer::UsePictureFor(const Renderer& renderer, const ArtCache::Entry& entry, Color color) {
    const Flash flash = FlashOf(renderer);
    if (entry.visible.uniform && !(flash.phase > 0.0f)) {
        Use(solidProgram, solidView, 0);
        const Image::Pixel texel = *entry.visible.uniform;
        return {color.r * static_cast<float>(texel.r) / 255.0f, color.g * static_cast<float>(texel.g) / 255.0f,
                color.b * static_cast<float>(texel.b) / 255.0f, color.a};
    }
    UseSprite(entry.texture, flash.color, flash.phase);
    return color;
}

void GlRenderer::DrawSprite(const Sprite& sprite) {
    if (sprite.CurrentFrame().empty() || !sprite.collection) return;
    const Vector2 frame = sprite.FrameSize();
    if (sprite.material && sprite.material->ShaderName() == "gauge") {
        DrawGauge(sprite, sprite.transform(), frame.x * sprite.scale.x, frame.y * sprite.scale.y,
                  sprite.color);
        return;
    }
    const Color color = Premultiplied(sprite.color);
    if (Invisible(color)) return;
    const ArtCache::Entry& entry =
        art.Sprite(sprite.collection, sprite.collection->name, sprite.CurrentFrame(), frame);
    if (entry.shapes) {
        DrawShapes(Placement(sprite.transform()), entry, sprite.scale, color, FlashOf(sprite));
        return;
    }
    const Color drawn = UsePictureFor(sprite, entry, color);
    const float hx = entry.size.x * 0.5f * sprite.scale.x, hy = entry.size.y * 0.5f * sprite.scale.y;
    AddVisible(Placement(sprite.transform()), entry, hx, hy, false, drawn);
}

void GlRenderer::DrawShapes(const Placement& placement, const ArtCache::Entry& entry, Vector2 scale,
                            Color color, Flash flash) {
    const SketchMesh& mesh = *entry.shapes;
    const Vector2 ex = placement.ex * scale.x, ey = placement.ey * scale.y;
    const std::array<float, 9>& m = view.matrix;
    // A circle of radius r in the object is one of at most r * stretch in the world, and that an
    // ellipse of half extents r * stretch * |row| on the view.
    const float stretch = std::max(ex.Magnitude(), ey.Magnitude());
    const float reachX = stretch * std::hypot(m[0], m[3]), reachY = stretch * std::hypot(m[1], m[4]);
    const float phase = std::clamp(flash.phase, 0.0f, 1.0f);
    const bool plain = !(phase > 0.0f) && color.a == 1.0f;
    const std::size_t first =
        plain && ClearToInside(mesh, placement, ex, ey, color) ? mesh.PlainInside()->groups : 0;
    const std::vector<std::array<QuadVertex, 4>>& quads = mesh.Quads();
    for (std::size_t g = first; g < mesh.Groups().size(); ++g) {
        const SketchMesh::Group& group = mesh.Groups()[g];
        const Vector2 at = placement.origin + ex * group.centre.x + ey * group.centre.y;
        const Vector2 clip = view.ToClip(at);
        if (std::fabs(clip.x) > 1.0f + group.radius * reachX ||
            std::fabs(clip.y) > 1.0f + group.radius * reachY)
            continue;
        if (group.profiled) {
            UseSprite(entry.texture, flash.color, flash.phase);
        } else {
            Use(solidProgram, solidView, 0);
        }
        Blend(!(g < mesh.OpaqueGroups() && color.a == 1.0f));
        for (std::size_t q = group.first; q < group.first + group.count; ++q) {
            std::array<QuadVertex, 4> quad = quads[q];
            for (QuadVertex& v : quad) {
                const Vector2 w = placement.origin + ex * v.x + ey * v.y;
                v.x = w.x;
                v.y = w.y;
                // Untextured corners flash here as the sprite shader flashes a texel: the flash
                // is a blend, so blending the corners blends every pixel between them.
                if (!group.profiled) {
                    v.r += (flash.color.r * v.a - v.r) * phase;
                    v.g += (flash.color.g * v.a - v.g) * phase;
                    v.b += (flash.color.b * v.a - v.b) * phase;
                }
                v.r *= color.r;
                v.g *= color.g;
                v.b *= color.b;
                v.a *= color.a;
            }
            batch.Add(quad);
        }
    }
}

bool GlRenderer::ClearToInside(const SketchMesh& mesh, const Placement& placement, Vector2 ex, Vector2 ey,
                               Color color) {
    const auto& inside = mesh.PlainInside();
    if (!inside) return false;
    const Vector2 centre = placement.origin + ex * inside->centre.x + ey * inside->centre.y;
    const float radius = inside->radius * std::min(ex.Magnitude(), ey.Magnitude());
    const bool covers = ViewWithin(centre, radius);
    // Round the inside lies what the camera cleared to, drawn as the quads around it.
    const bool aroundKnown = clearedTo && ViewWithin(centre, radius * SketchMesh::Inside::kAroundReach);
    if (!covers && !aroundKnown) return false;
    batch.Flush();
    // llvmpipe clears a target for next to nothing, and fills it pixel by pixel. Before anything
    // is drawn a clear of the whole target only changes the colour the camera cleared it to; the
    // scissored band's outside is never shown.
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    if (aroundKnown && scissored) glDisable(GL_SCISSOR_TEST);
    glClearColor(inside->color.r * color.r, inside->color.g * color.g, inside->color.b * color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (aroundKnown && scissored) glEnable(GL_SCISSOR_TEST);
    if (covers) return true;
    Use(solidProgram, solidView, 0);
    Blend(false);
    const Color c = *clearedTo;
    for (std::array<QuadVertex, 4> quad : inside->around) {
        int left = 0, right = 0, below = 0, above = 0;
        for (QuadVertex& v : quad) {
            const Vector2 w = placement.origin + ex * v.x + ey * v.y;
            v = {w.x, w.y, 0.0f, 0.0f, c.r, c.g, c.b, 1.0f};
            const Vector2 clip = view.ToClip(w);
            left += clip.x < -1.0f;
            right += clip.x > 1.0f;
            below += clip.y < -1.0f;
            above += clip.y > 1.0f;
        }
        if (left == 4 || right == 4 || below == 4 || above == 4) continue;
        batch.Add(quad);
    }
    return true;
}

bool GlRenderer::ViewWithin(Vector2 centre, float radius) const {
    const std::array<float, 9>& m = view.matrix;
    const float det = m[0] * m[4] - m[3] * m[1];
    if (det == 0.0f) return false;
    // The view is convex: it lies within the circle when its corners do.
    for (const float cx : {-1.0f, 1.0f}) {
        for (const float cy : {-1.0f, 1.0f}) {
            const float x = cx - m[6], y = cy - m[7];
            const Vector2 world{(m[4] * x - m[3] * y) / det, (m[0] * y - m[1] * x) / det};
            if ((world - centre).Magnitude() > radius) return false;
        }
    }
    return true;
}

void GlRenderer::AddVisible(const Placement& placement, const ArtCache::Entry& entry, float hx, float hy,
                            bool flipX, Color color) {
    const VisibleRegion& region = entry.visible;
    // With the texel and the colour both of alpha 1, blending adds nothing of what is behind; the
    // two parts do not overlap, so which goes first is free and follows the blending as it is.
    if (color.a != 1.0f || region.opaque.empty()) {
        Blend(true);
        AddRects(region.opaque, entry.area, placement, hx, hy, flipX, color);
        AddRects(region.translucent, entry.area, placement, hx, hy, flipX, color);
        return;
    }
    if (blending && !region.translucent.empty()) {
        AddRects(region.translucent, entry.area, placement, hx, hy, flipX, color);
        Blend(false);
        AddRects(region.opaque, entry.area, placement, hx, hy, flipX, color);
        return;
    }
    Blend(false);
    AddRects(region.opaque, entry.area, placement, hx, hy, flipX, color);
    if (region.translucent.empty()) return;
    Blend(true);
    AddRects(region.translucent, entry.area, placement, hx, hy, flipX, color);
}

void GlRenderer::AddRects(const std::vector<UvRect>& rects, const UvRect& area, const Placement& placement,
                          float hx, float hy, bool flipX, Color color) {
    for (const UvRect& r : rects) batch.Add(PictureRect(placement, r, area, hx, hy, flipX, color));
}

void GlRenderer::Blend(bool on) {
    if (on == blending) return;
    batch.Flush();
    if (on) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    blending = on;
}

Vector2 GlRenderer::CharacterSize(const Renderer& renderer, const SkeletonAnimation& skeleton) {
    const auto known = characterSizes.find(&renderer);
    if (known != characterSizes.end()) return known->second;
    // Buttons fill their touch box; characters the body frame of their atlas.
    Vector2 size;
    const SkeletonData& data = *skeleton.skeletonDataAsset;
    const auto* box = renderer.gameObject().GetComponent<BoxCollider2D>();
    if (CharacterArt::KindOf(renderer.art) == CharacterArt::Kind::Button && box) {
        size = box->size;
    } else if (data.atlas) {
        for (const SpriteFrame& frame : data.atlas->frames) {
            if (frame.name.find("body") != std::string::npos ||
                frame.name.find("character") != std::string::npos) {
                size = frame.size;
                break;
            }
        }
    }
    characterSizes.emplace(&renderer, size);
    return size;
}

void GlRenderer::DrawCharacter(const Renderer& renderer, const SkeletonAnimation& skeleton) {
    if (!skeleton.skeletonDataAsset) return;
    const TrackEntry* entry = skeleton.state().GetCurrent(0);
    const AnimationClip* clip = entry ? entry->Animation() : nullptr;
    const float duration = clip ? clip->duration : 0.0f;
    // Poses are drawn per step of a 24th of a second.
    float step = std::floor((entry ? entry->AnimationTime() : 0.0f) * ArtCache::kPosesPerSecond);
    if (duration > 0.0f) step = std::min(step, std::floor(duration * ArtCache::kPosesPerSecond));
    const CharacterPose pose{renderer.art, clip ? std::string_view(clip->name) : std::string_view(),
                             step / ArtCache::kPosesPerSecond, duration, CharacterSize(renderer, skeleton)};
    const ArtCache::Entry* shown = art.Pose(&renderer, pose);
    const float a = std::clamp(skeleton.alpha, 0.0f, 1.0f);
    if (!shown || !(a > 0.0f)) return;
    const Color drawn = UsePictureFor(renderer, *shown, {a, a, a, a});
    AddVisible(Placement(renderer.transform()), *shown, shown->size.x * 0.5f, shown->size.y * 0.5f,
               skeleton.flipX, drawn);
}

void GlRenderer::DrawGauge(const Renderer& renderer, const Transform& transform, float width, float height,
                           Color tint) {
    Blend(true);
    const Ids& ids = PropertyIds();
    const MaterialValues values(renderer.material, &renderer.PropertyBlockRef());
    const GlTexture& pattern = PatternTexture(values.Texture(ids.transitionTex, 0), kGaugeFillTexture);
    Use(gaugeProgram, gaugeUniforms.view, pattern.Id());
    batch.Flush();
    const Color color = values.ColorOf(ids.color, Color::White());
    glUniform4f(gaugeUniforms.color, color.r, color.g, color.b, color.a);
    glUniform1f(gaugeUniforms.cutoff, values.Float(ids.cutoff, 1.0f));
    batch.Add(Quad(Placement(transform), -width * 0.5f, -height * 0.5f, width * 0.5f, height * 0.5f, 0, 0, 1,
                   1, Premultiplied(tint)));
    batch.Flush();
}

void GlRenderer::DrawOverlay(const Renderer& renderer, const std::string& shader) {
    const Ids& ids = PropertyIds();
    const MaterialValues values(renderer.material, &renderer.PropertyBlockRef());
    const bool fade = shader == "black fade";
    // At alpha or cut-off 0 (or below) both shaders give transparent black all over: nothing to
    // draw, and a full-screen pass saved.
    const float amount = fade ? values.Float(ids.alpha, 0.0f) : values.Float(ids.cutoff, 0.0f);
    if (!(amount > 0.0f)) return;
    Blend(true);
    const View saved = view;
    view = View{};
    const Color color = values.ColorOf(ids.color, Color::Black());
    if (fade) {
        Use(blackFadeProgram, blackFadeUniforms.view, white.Id());
        glUniform4f(blackFadeUniforms.color, color.r, color.g, color.b, color.a);
        glUniform1f(blackFadeUniforms.alpha, amount);
    } else {
        const GlTexture& pattern = PatternTexture(values.Texture(ids.transitionTex, 0), kSpiralTexture);
        Use(patternProgram, patternUniforms.view, pattern.Id());
        glUniform4f(patternUniforms.color, color.r, color.g, color.b, color.a);
        glUniform1f(patternUniforms.cutoff, amount);
        glUniform3f(patternUniforms.edge, kTransitionEdge.r, kTransitionEdge.g, kTransitionEdge.b);
    }
    glUniformMatrix3fv(fade ? blackFadeUniforms.view : patternUniforms.view, 1, GL_FALSE, view.matrix.data());
    batch.Add(FullScreen(Color::White()));
    batch.Flush();
    // The next drawing sets its program (and the camera's view) afresh.
    view = saved;
    currentProgram = nullptr;
}

void GlRenderer::DrawText(const TextMesh& text) {
    Blend(true);
    const Color color = Premultiplied(text.color);
    if (text.text.empty() || Invisible(color)) return;
    UseSprite(glyphs.Texture().Id(), Color::White(), 0.0f);
    const float cap = text.characterSize;
    const float unit = cap / StrokeFont::kCapHeight;
    const Vector2 block = StrokeFont::Measure(text.text, cap);
    const bool left = text.anchor == TextAnchor::UpperLeft || text.anchor == TextAnchor::MiddleLeft ||
                      text.anchor == TextAnchor::LowerLeft;
    const bool upper = text.anchor == TextAnchor::UpperLeft || text.anchor == TextAnchor::UpperCenter;
    const bool lower = text.anchor == TextAnchor::LowerLeft || text.anchor == TextAnchor::LowerCenter;
    const float top = upper ? 0.0f : lower ? block.y : block.y * 0.5f;
    const float pad = GlyphAtlas::kPad * cap;
    const float glyphWidth = StrokeFont::kGlyphWidth * unit;
    const Placement placement(text.transform());
    float baseline = top - cap;
    std::size_t start = 0;
    while (start <= text.text.size()) {
        const std::size_t end = std::min(text.text.find('\n', start), text.text.size());
        const std::string_view line(text.text.data() + start, end - start);
        float x = left ? 0.0f : -StrokeFont::Measure(line, cap).x * 0.5f;
        for (const char c : line) {
            if (c != ' ') {
                const GlyphAtlas::Cell& cell = glyphs.For(c);
                batch.Add(Quad(placement, x - pad, baseline - pad, x + glyphWidth + pad, baseline + cap + pad,
                               cell.u0, cell.v0, cell.u1, cell.v1, color));
            }
            x += StrokeFont::kAdvance * unit;
        }
        baseline -= StrokeFont::kLineAdvance * unit;
        start = end + 1;
    }
}

void GlRenderer::DrawParticles(const ParticleSystem& system) {
    Blend(true);
    if (system.Particles().empty()) return;
    UseSprite(dot.Id(), Color::White(), 0.0f);
    const float lifetime = std::max(system.lifetime, 0.0001f);
    for (const ParticleSystem::Particle& particle : system.Particles()) {
        const float t = std::clamp(particle.age / lifetime, 0.0f, 1.0f);
        const float half = system.startSize * (1.0f - 0.5f * t) * 1.6f;  // the dot's glow runs past its size
        const float fade = particle.color.a * (1.0f - t);
        // Partly additive: sparks brighten what they cross.
        const Color c{particle.color.r * fade, particle.color.g * fade, particle.color.b * fade, fade * 0.6f};
        if (Invisible(c)) continue;
        const float x = particle.position.x, y = particle.position.y;
        batch.Add({QuadVertex{x - half, y - half, 0, 1, c.r, c.g, c.b, c.a},
                   QuadVertex{x + half, y - half, 1, 1, c.r, c.g, c.b, c.a},
                   QuadVertex{x + half, y + half, 1, 0, c.r, c.g, c.b, c.a},
                   QuadVertex{x - half, y + half, 0, 0, c.r, c.g, c.b, c.a}});
    }
}

const GlTexture& GlRenderer::PatternTexture(int handle, int fallback) const {
    const int chosen = (handle == kGaugeFillTexture || handle == kSpiralTexture) ? handle : fallback;
    return chosen == kGaugeFillTexture ? gaugeFill : spiral;
}

void GlRenderer::DrawTexture(const RenderTexture& source, const Material& material) {
    batch.Flush();
    const auto found = targets.find(source.handle);
    if (found == targets.end() || !found->second.buffers) return;
    const Target& target = found->second;
    GatherCover();
    wave.Plan(material.ShaderName() == "wave" ? &material.properties : nullptr, screenWidth, screenHeight, cover,
              target.drawn);
    wave.DrawField(batch);
    BindScreen();
    // The copy sets every pixel of the screen that later drawing does not, its alpha too when the
    // target's is known.
    PrepareScreen(target.clearedOpaque);
    // Drawn opaque. A target cleared this frame is opaque all over (every draw into it keeps its
    // alpha at 1), so it is copied as it is, which llvmpipe does on its fast path; any other
    // leaves the screen's alpha as it was cleared.
    glDisable(GL_BLEND);
    if (!target.clearedOpaque) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    const GlTexture& texture = target.buffers->Color();
    wave.DrawScreen(texture, texture.Width() == screenWidth && texture.Height() == screenHeight, batch);
    texture.SetLinearFiltering(true);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    blending = true;
    currentProgram = nullptr;
}

void GlRenderer::GatherCover() {
    // A target's camera gathers it before drawing, and its copy to the screen (in its post-render,
    // with nothing updated in between) would gather the same again.
    if (coverAfter == lastCamera && coverAfter) return;
    coverAfter = lastCamera;
    cover.Clear();
    if (!lastScene || !lastCamera) return;
    const std::vector<Camera*>& cameras = lastScene->Cameras();
    const auto lastAt = std::find(cameras.begin(), cameras.end(), lastCamera);
    for (auto it = cameras.begin(); it != cameras.end(); ++it) {
        const Camera& camera = **it;
        // Cameras render by depth, equal depths in the order they came.
        const bool later = camera.depth > lastCamera->depth || (camera.depth == lastCamera->depth && it > lastAt);
        if (!later || camera.targetTexture || !camera.EnabledAndActive()) continue;
        if (camera.clearColor) {
            cover.CoverAll();
            return;
        }
        const View screenView = CameraView(camera);
        for (Renderer* renderer : renderList.For(*lastScene, camera)) {
            if (const auto* sprite = dynamic_cast<const Sprite*>(renderer)) AddCover(*sprite, screenView);
        }
    }
}

void GlRenderer::AddCover(const Sprite& sprite, const View& screenView) {
    // What DrawSprite draws unblended: the opaque parts of a picture in a colour of alpha 1.
    if (sprite.material) {
        const std::string& shader = sprite.material->ShaderName();
        if (IsOverlay(shader) || shader == "gauge") return;
    }
    if (sprite.CurrentFrame().empty() || !sprite.collection || sprite.color.a != 1.0f) return;
    const ArtCache::Entry& entry =
        art.Sprite(sprite.collection, sprite.collection->name, sprite.CurrentFrame(), sprite.FrameSize());
    const float hx = entry.size.x * 0.5f * sprite.scale.x, hy = entry.size.y * 0.5f * sprite.scale.y;
    const Placement placement(sprite.transform());
    const auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    for (const UvRect& r : entry.visible.opaque) {
        const std::array<QuadVertex, 4> quad = PictureRect(placement, r, entry.area, hx, hy, false, Color::White());
        std::array<Vector2, 4> pixels;
        for (std::size_t i = 0; i < 4; ++i) {
            const Vector2 clip = screenView.ToClip({quad[i].x, quad[i].y});
            pixels[i] = {(clip.x + 1.0f) * 0.5f * w, (clip.y + 1.0f) * 0.5f * h};
        }
        cover.AddQuad(pixels);
    }
}

}  // namespace twintilt
