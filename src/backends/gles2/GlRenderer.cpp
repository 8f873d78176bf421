/*
 * Turns a frame's draw list into GL calls: camera passes draw their records as quads into an
 * off-screen target or the screen, and copy passes put a target on the screen through the wave
 * pass. BeginFrame, Render and FinishFrame run in that order, after a successful Init. Quads wait
 * in a shared batch and are drawn with the GL state of the moment it is flushed, so changing
 * program, texture, blending, uniform or target means flushing first. Members mirror the current
 * program, texture, fill and blending to skip needless changes, and code that bypasses them must
 * put them right.
 */
#include "backends/gles2/GlRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "backends/gles2/FillSaving.h"
#include "backends/gles2/GlShaders.h"
#include "backends/procedural/Canvas.h"
#include "backends/procedural/StrokeFont.h"
#include "platform/DrawList.h"

namespace twintilt {

namespace {

constexpr Color kTransitionEdge{0.3f, 0.95f, 1.0f, 1.0f};

// Matches the blend function set in Init, which adds the source colour unscaled: white at alpha
// 0.5 becomes (0.5, 0.5, 0.5, 0.5).
Color Premultiplied(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

// Premultiplied, nothing of it reaches the screen.
bool Invisible(Color c) { return c.r == 0.0f && c.g == 0.0f && c.b == 0.0f && c.a == 0.0f; }

std::array<QuadVertex, 4> FullScreen(Color c) {
    return {QuadVertex{-1, -1, 0, 0, c.r, c.g, c.b, c.a}, QuadVertex{1, -1, 1, 0, c.r, c.g, c.b, c.a},
            QuadVertex{1, 1, 1, 1, c.r, c.g, c.b, c.a}, QuadVertex{-1, 1, 0, 1, c.r, c.g, c.b, c.a}};
}

// Six discs stacked from large and faint to small and stronger: radius 1 at alpha 0.1 for the
// first, radius 0.25 at alpha 0.25 for the last. Their overlap makes the middle brightest.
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

// The && chain stops at the first program that fails to build, so no later build runs to touch its
// error. Uniforms a program is not asked for keep location -1, which GL ignores when it is set.
bool GlRenderer::Init(std::string& error) {
    const bool built =
        spriteProgram.Build("sprite", GlShaders::kVertex, GlShaders::kSprite, error) &&
        plainProgram.Build("plain sprite", GlShaders::kVertex, GlShaders::kPlainSprite, error) &&
        solidProgram.Build("solid", GlShaders::kVertex, GlShaders::kSolid, error) &&
        blackFadeProgram.Build(ShaderName(ShaderId::BlackFade), GlShaders::kVertex, GlShaders::kBlackFade,
                               error) &&
        patternProgram.Build(ShaderName(ShaderId::PatternTransition), GlShaders::kVertex, GlShaders::kPattern,
                             error) &&
        gaugeProgram.Build(ShaderName(ShaderId::Gauge), GlShaders::kVertex, GlShaders::kGauge, error);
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
    white.Upload(WhitePixel());
    dot.Upload(SoftDot());
    // Blending starts enabled to agree with the initial value of `blending`; otherwise the first
    // Blend(true) would return early and leave it off.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    return true;
}

void GlRenderer::BeginFrame(long frameNumber, int width, int height) {
    if (frameNumber > 0) static_cast<void>(later.MakeNext());
    art.BeginFrame(frameNumber);
    screenWidth = std::max(width, 1);
    screenHeight = std::max(height, 1);
    screenClearPending = true;
    // LaterCover depends on the last camera, so both it and the cover are forgotten before a new
    // list arrives.
    lastCamera.reset();
    cover.Reset();
}

void GlRenderer::Render(const DrawList& list) {
    // Draw and LaterCover read the list through this pointer, which is valid only while Render
    // runs.
    frame = &list;
    Warm(list);
    for (std::size_t i = 0; i < list.passes.size(); ++i) {
        if (list.passes[i].kind == DrawPass::Kind::Camera) {
            RenderCamera(i);
        } else {
            DrawTexture(list.passes[i]);
        }
    }
    frame = nullptr;
}

// When no pass touched the screen, its clear is still pending and is done here, so the frame comes
// out black rather than keeping undefined pixels.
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

// Acts once a frame, and the screen must already be bound. A skipped clear also counts as done, so
// a later pass cannot wipe what the covering one drew.
void GlRenderer::PrepareScreen(bool drawingCoversIt) {
    if (!screenClearPending) return;
    screenClearPending = false;
    if (drawingCoversIt) return;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Binds program and texture, flushing first because waiting quads belong to the old pair. The view
// matrix is uploaded only when the program changes, so code that changes `view` must also set
// currentProgram to null.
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

// The sprite program must be in use, since glUniform writes to the current program; UseSprite sees
// to that. GL keeps uniforms with their program, so the remembered fill stays right while other
// programs are used.
void GlRenderer::SetFill(Color color, float phase) {
    if (color == currentFillColor && phase == currentFillPhase) return;
    batch.Flush();
    glUniform4f(spriteUniforms.fillColor, color.r, color.g, color.b, color.a);
    glUniform1f(spriteUniforms.fillPhase, phase);
    currentFillColor = color;
    currentFillPhase = phase;
}

GlRenderer::Target* GlRenderer::BindTarget(const DrawPass& pass) {
    if (pass.target == 0) {
        BindScreen();
        return nullptr;
    }
    auto found = targets.find(pass.target);
    if (found == targets.end()) {
        Target target;
        // Decided once, when the target is first seen. A target made at 1280x720 on a 1280x720
        // screen is rebuilt at 1920x1080 after the window grows to that, even if the pass still
        // says 1280x720.
        target.followsScreen = pass.targetWidth == screenWidth && pass.targetHeight == screenHeight;
        found = targets.emplace(pass.target, std::move(target)).first;
    }
    Target& target = found->second;
    const int width = std::max(target.followsScreen ? screenWidth : pass.targetWidth, 1);
    const int height = std::max(target.followsScreen ? screenHeight : pass.targetHeight, 1);
    if (!target.buffers || target.buffers->Width() != width || target.buffers->Height() != height) {
        target.buffers = std::make_unique<GlRenderTarget>();
        std::string error;
        // A failed target is left without buffers, so the camera draws to the screen instead and
        // DrawTexture later finds nothing to copy. Creation is tried again the next time the
        // target is bound.
        if (!target.buffers->Create(width, height, error)) target.buffers.reset();
    }
    if (!target.buffers) {
        BindScreen();
        return nullptr;
    }
    target.buffers->Bind();
    // RenderCamera clears at alpha 1; a camera that does not clear may leave any alpha.
    target.clearedOpaque = pass.clear;
    glViewport(0, 0, width, height);
    return &target;
}

// Reads only the first list rendered and just registers its sheets; FinishFrame then has the art
// cache draw what is expected.
void GlRenderer::Warm(const DrawList& list) {
    if (warmed) return;
    warmed = true;
    for (const DrawSheet& sheet : list.sheets) art.Expect(sheet);
}

void GlRenderer::RenderCamera(std::size_t index) {
    const DrawPass& pass = frame->passes[index];
    batch.Flush();
    // Set before LimitToOpenBand, whose LaterCover call looks at the passes after this one.
    lastCamera = index;
    Target* target = BindTarget(pass);
    if (!target) PrepareScreen(pass.clear);
    if (pass.clear) {
        const Color bg = pass.background;
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // After the clear: llvmpipe clears a whole target much faster than a part of one.
    if (target) LimitToOpenBand(*target);
    view = View{pass.view};
    // The view has changed, so the next Use must upload it even for the program already in use.
    currentProgram = nullptr;
    if (pass.clear) clearedTo = Color{pass.background.r, pass.background.g, pass.background.b, 1.0f};
    // Nothing drawn into a target the later cameras cover whole is seen (nor its art drawn).
    const bool covered =
        target && (target->drawn.x0 >= target->drawn.x1 || target->drawn.y0 >= target->drawn.y1);
    for (std::uint32_t i = pass.first; i < pass.first + pass.count; ++i) {
        if (covered) break;
        Draw(frame->records[i]);
        // Reset after the first record even if that record drew nothing, so only the first record
        // of a clearing camera can be replaced by a clear in ClearToInside.
        clearedTo.reset();
    }
    clearedTo.reset();
    // Blending is back on between passes; DrawTexture and the next camera count on it. The flush
    // comes before the scissor goes off so that the last quads stay within the band, and the
    // scissor must go off because it would also cut later clears and copies.
    Blend(true);
    batch.Flush();
    glDisable(GL_SCISSOR_TEST);
}

// Records in `drawn` the rectangle that will hold a picture, which DrawTexture hands to the wave
// pass. It stays the whole target, with no scissor, unless the target matches the screen's size
// exactly.
void GlRenderer::LimitToOpenBand(Target& target) {
    const int width = target.buffers->Width(), height = target.buffers->Height();
    target.drawn = {0, 0, width, height};
    // Only the game's picture is copied to the screen pixel for pixel, by the camera's wave.
    if (!target.followsScreen || width != screenWidth || height != screenHeight) return;
    target.drawn = LaterCover().OpenBand(width, height);
    if (target.drawn == ScreenCover::Rect{0, 0, width, height}) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(target.drawn.x0, target.drawn.y0, target.drawn.x1 - target.drawn.x0,
              target.drawn.y1 - target.drawn.y0);
}

void GlRenderer::Draw(const DrawRecord& record) {
    switch (record.kind) {
        case DrawKind::Picture:
            DrawPicture(record);
            break;
        case DrawKind::Character:
            DrawCharacter(record);
            break;
        case DrawKind::Text:
            DrawText(record);
            break;
        case DrawKind::Particles:
            DrawParticles(record);
            break;
        case DrawKind::Gauge:
            DrawGauge(record);
            break;
        case DrawKind::Overlay:
            DrawOverlay(record);
            break;
    }
}

// Any other shader gives the default Flash, whose phase 0 means no flash.
GlRenderer::Flash GlRenderer::FlashOf(const DrawRecord& record) {
    if (record.shading.shader != ShaderId::FillFlash) return {};
    return {record.shading.fillColor, record.shading.fillPhase};
}

Color GlRenderer::UsePictureFor(const DrawRecord& record, const ArtCache::Entry& entry, Color color) {
    const Flash flash = FlashOf(record);
    // One texel value over the whole visible part needs no texture: its colour goes into the
    // corners. With color.r 0.5 and a texel red of 51 the result is 0.5 * 51 / 255 = 0.1. A flash
    // has to go through the sprite shader instead.
    if (entry.visible.uniform && !(flash.phase > 0.0f)) {
        Use(solidProgram, solidView, 0);
        const Image::Pixel texel = *entry.visible.uniform;
        return {color.r * static_cast<float>(texel.r) / 255.0f,
                color.g * static_cast<float>(texel.g) / 255.0f,
                color.b * static_cast<float>(texel.b) / 255.0f, color.a};
    }
    UseSprite(entry.texture, flash.color, flash.phase);
    return color;
}

void GlRenderer::DrawPicture(const DrawRecord& record) {
    if (record.name.length == 0) return;
    const Color color = Premultiplied(record.color);
    if (Invisible(color)) return;
    const ArtCache::Entry& entry =
        art.Sprite(frame->Chars(record.collection), record.art, frame->Chars(record.name), record.size);
    // An entry with shapes is drawn from its mesh; the rest are drawn as the visible rectangles of
    // their texture.
    if (entry.shapes) {
        DrawShapes(record.placement, entry, record.scale, color, FlashOf(record));
        return;
    }
    const Color drawn = UsePictureFor(record, entry, color);
    // Half extents around the placement's origin: a size of 2 at scale 1.5 gives 1.5 to either
    // side.
    const float hx = entry.size.x * 0.5f * record.scale.x, hy = entry.size.y * 0.5f * record.scale.y;
    AddVisible(record.placement, entry, hx, hy, false, drawn);
}

void GlRenderer::DrawShapes(const DrawPlacement& placement, const ArtCache::Entry& entry, Vector2 scale,
                            Color color, Flash flash) {
    const SketchMesh& mesh = *entry.shapes;
    // The scaled axes take a mesh point (x, y) to origin + ex * x + ey * y; group centres and
    // corners below use the same mapping.
    const Vector2 ex = placement.ex * scale.x, ey = placement.ey * scale.y;
    const FillSaving::GroupCulling culling(view, ex, ey);
    // Clamped here because untextured corners are blended on the CPU and must agree with the
    // sprite shader, which clamps too.
    const float phase = std::clamp(flash.phase, 0.0f, 1.0f);
    const bool plain = !(phase > 0.0f) && color.a == 1.0f;
    // Groups replaced by the clear are skipped. This needs full alpha and no flash, because the
    // clear colour is only tinted and is written without blending.
    const std::size_t first =
        plain && ClearToInside(mesh, placement, ex, ey, color) ? mesh.PlainInside()->groups : 0;
    const std::vector<std::array<QuadVertex, 4>>& quads = mesh.Quads();
    for (std::size_t g = first; g < mesh.Groups().size(); ++g) {
        const SketchMesh::Group& group = mesh.Groups()[g];
        if (culling.Off(placement.origin + ex * group.centre.x + ey * group.centre.y, group.radius)) continue;
        if (group.profiled) {
            UseSprite(entry.texture, flash.color, flash.phase);
        } else {
            Use(solidProgram, solidView, 0);
        }
        // Opaque groups come first in the mesh. At full alpha they overwrite what is below, so
        // blending them would give the same pixels at more cost.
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
                    // The flash colour is scaled by the corner's alpha to stay premultiplied. A
                    // red of 0.2 at alpha 1, flashed half way to 1, becomes 0.2 + (1 - 0.2) * 0.5
                    // = 0.6; the record's tint is applied after that.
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

bool GlRenderer::ClearToInside(const SketchMesh& mesh, const DrawPlacement& placement, Vector2 ex, Vector2 ey,
                               Color color) {
    // clearedTo still being set tells the plan that the target holds nothing but the camera's
    // clear colour, which the quads further down also need.
    const FillSaving::InsideClear plan =
        FillSaving::PlanInsideClear(mesh, placement, ex, ey, view, clearedTo.has_value());
    if (!plan.Any()) return false;
    const auto& inside = *mesh.PlainInside();
    batch.Flush();
    // llvmpipe clears a target for next to nothing, and fills it pixel by pixel. Before anything
    // is drawn a clear of the whole target only changes the colour the camera cleared it to; the
    // scissored band's outside is never shown.
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    if (plan.withSurroundings && scissored) glDisable(GL_SCISSOR_TEST);
    glClearColor(inside.color.r * color.r, inside.color.g * color.g, inside.color.b * color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (plan.withSurroundings && scissored) glEnable(GL_SCISSOR_TEST);
    // With the view covered by the inside, there are no surroundings to repaint.
    if (plan.covers) return true;
    // Round the inside lies what the camera cleared to, drawn as the quads around it.
    Use(solidProgram, solidView, 0);
    Blend(false);
    const Color c = *clearedTo;
    for (std::array<QuadVertex, 4> quad : inside.around) {
        for (QuadVertex& v : quad) {
            const Vector2 w = placement.origin + ex * v.x + ey * v.y;
            v = {w.x, w.y, 0.0f, 0.0f, c.r, c.g, c.b, 1.0f};
        }
        if (!FillSaving::OffView(quad, view)) batch.Add(quad);
    }
    return true;
}

void GlRenderer::AddVisible(const DrawPlacement& placement, const ArtCache::Entry& entry, float hx, float hy,
                            bool flipX, Color color) {
    const std::array<FillSaving::VisibleStep, 2> steps =
        FillSaving::VisibleOrder(entry.visible, color.a, blending);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // The first step is taken even when it has no rectangles; an empty second one ends the
        // loop before it can cause a needless blend change and flush.
        if (i > 0 && steps[i].rects->empty()) break;
        Blend(steps[i].blend);
        AddRects(*steps[i].rects, entry.area, placement, hx, hy, flipX, color);
    }
}

void GlRenderer::AddRects(const std::vector<UvRect>& rects, const UvRect& area,
                          const DrawPlacement& placement, float hx, float hy, bool flipX, Color color) {
    for (const UvRect& r : rects) batch.Add(PictureRect(placement, r, area, hx, hy, flipX, color));
}

// Quads already waiting were added for the old setting, so they are drawn before it changes.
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

void GlRenderer::DrawCharacter(const DrawRecord& record) {
    const float duration = record.duration;
    // Poses are drawn per step of a 24th of a second.
    float step = std::floor(record.time * ArtCache::kPosesPerSecond);
    if (duration > 0.0f) step = std::min(step, std::floor(duration * ArtCache::kPosesPerSecond));
    const CharacterPose pose{frame->Chars(record.name), frame->Chars(record.clip),
                             step / ArtCache::kPosesPerSecond, duration, record.size};
    const ArtCache::Entry* shown = art.Pose(record.owner, pose);
    const float a = record.color.a;
    if (!shown || !(a > 0.0f)) return;
    // Premultiplied white at the record's alpha: its red, green and blue are not used for
    // characters.
    const Color drawn = UsePictureFor(record, *shown, {a, a, a, a});
    AddVisible(record.placement, *shown, shown->size.x * 0.5f, shown->size.y * 0.5f, record.flipX, drawn);
}

void GlRenderer::DrawGauge(const DrawRecord& record) {
    Blend(true);
    const ShaderValues& values = record.shading;
    const GlTexture& pattern = PatternTexture(values.texture, kGaugeFillTexture);
    Use(gaugeProgram, gaugeUniforms.view, pattern.Id());
    // Use returns early when program and texture are unchanged, so waiting quads are flushed here
    // before the uniforms change. The flush at the end draws this gauge while its own values are
    // still set.
    batch.Flush();
    glUniform4f(gaugeUniforms.color, values.color.r, values.color.g, values.color.b, values.color.a);
    glUniform1f(gaugeUniforms.cutoff, values.cutoff);
    const float hx = record.size.x * 0.5f, hy = record.size.y * 0.5f;
    batch.Add(Quad(record.placement, -hx, -hy, hx, hy, 0, 0, 1, 1, Premultiplied(record.color)));
    batch.Flush();
}

void GlRenderer::DrawOverlay(const DrawRecord& record) {
    const ShaderValues& values = record.shading;
    const bool fade = values.shader == ShaderId::BlackFade;
    // At alpha or cut-off 0 (or below) both shaders give transparent black all over: nothing to
    // draw, and a full-screen pass saved.
    const float amount = fade ? values.alpha : values.cutoff;
    if (!(amount > 0.0f)) return;
    Blend(true);
    const View saved = view;
    // The corners of FullScreen already lie at the edges of clip space, so the default view stands
    // in for the camera's. Quads still waiting are unaffected: their program had its matrix
    // uploaded earlier, and Use draws them before switching.
    view = View{};
    const Color color = values.color;
    if (fade) {
        Use(blackFadeProgram, blackFadeUniforms.view, white.Id());
        glUniform4f(blackFadeUniforms.color, color.r, color.g, color.b, color.a);
        glUniform1f(blackFadeUniforms.alpha, amount);
    } else {
        const GlTexture& pattern = PatternTexture(values.texture, kSpiralTexture);
        Use(patternProgram, patternUniforms.view, pattern.Id());
        glUniform4f(patternUniforms.color, color.r, color.g, color.b, color.a);
        glUniform1f(patternUniforms.cutoff, amount);
        glUniform3f(patternUniforms.edge, kTransitionEdge.r, kTransitionEdge.g, kTransitionEdge.b);
    }
    // Use uploads the view only on a program change, so the full-screen one is set here whatever
    // Use did.
    glUniformMatrix3fv(fade ? blackFadeUniforms.view : patternUniforms.view, 1, GL_FALSE, view.matrix.data());
    batch.Add(FullScreen(Color::White()));
    batch.Flush();
    // The next drawing sets its program (and the camera's view) afresh.
    view = saved;
    currentProgram = nullptr;
}

void GlRenderer::DrawText(const DrawRecord& record) {
    Blend(true);
    const Color color = Premultiplied(record.color);
    const std::string_view text = frame->Chars(record.name);
    if (text.empty() || Invisible(color)) return;
    const GlyphAtlas& glyphs = later.Glyphs();
    UseSprite(glyphs.Texture().Id(), Color::White(), 0.0f);
    const float cap = record.characterSize;
    const float unit = cap / StrokeFont::kCapHeight;
    const Vector2 block = StrokeFont::Measure(text, cap);
    const TextAnchor anchor = record.anchor;
    const bool left = anchor == TextAnchor::UpperLeft || anchor == TextAnchor::MiddleLeft ||
                      anchor == TextAnchor::LowerLeft;
    const bool upper = anchor == TextAnchor::UpperLeft || anchor == TextAnchor::UpperCenter;
    const bool lower = anchor == TextAnchor::LowerLeft || anchor == TextAnchor::LowerCenter;
    // Height of the block's top edge above the anchor: 0 for upper anchors, the full height for
    // lower ones, half for the rest. The first baseline lies one cap height below it.
    const float top = upper ? 0.0f : lower ? block.y : block.y * 0.5f;
    const float pad = GlyphAtlas::kPad * cap;
    const float glyphWidth = StrokeFont::kGlyphWidth * unit;
    const DrawPlacement& placement = record.placement;
    float baseline = top - cap;
    std::size_t start = 0;
    // The test is <= so that a trailing newline still gives a last, empty line. For "A\n", start
    // goes 0, 2, 3: the lines are "A" and "", and 3 is past the size of 2. Without a newline, find
    // returns npos and min brings it back to the end.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        // Lines are centred one by one by their own width unless the anchor is a left one.
        float x = left ? 0.0f : -StrokeFont::Measure(line, cap).x * 0.5f;
        for (const char c : line) {
            if (c != ' ') {
                const GlyphAtlas::Cell& cell = glyphs.For(c);
                // The quad is padded on all four sides, as the atlas cells are, while x advances
                // by the unpadded step; neighbouring quads may therefore overlap.
                batch.Add(Quad(placement, x - pad, baseline - pad, x + glyphWidth + pad, baseline + cap + pad,
                               cell.u0, cell.v0, cell.u1, cell.v1, color));
            }
            x += StrokeFont::kAdvance * unit;
        }
        baseline -= StrokeFont::kLineAdvance * unit;
        start = end + 1;
    }
}

void GlRenderer::DrawParticles(const DrawRecord& record) {
    Blend(true);
    if (record.count == 0) return;
    UseSprite(dot.Id(), Color::White(), 0.0f);
    for (std::uint32_t i = record.first; i < record.first + record.count; ++i) {
        const DrawParticle& particle = frame->particles[i];
        const float t = particle.life;
        // Shrinks to half over its life: with a size of 0.5 the half extent goes from 0.8 at life
        // 0 to 0.4 at life 1, where the fade reaches 0.
        const float half = record.size.x * (1.0f - 0.5f * t) * 1.6f;  // the dot's glow runs past its size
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

const GlTexture& GlRenderer::PatternTexture(int handle, int fallback) {
    // Handles other than 1 and 2 become the caller's fallback, so handle 7 on a gauge gives the
    // gauge fill.
    const int chosen = (handle == kGaugeFillTexture || handle == kSpiralTexture) ? handle : fallback;
    return chosen == kGaugeFillTexture ? later.GaugeFill() : later.Spiral();
}

void GlRenderer::DrawTexture(const DrawPass& copy) {
    batch.Flush();
    const auto found = targets.find(copy.target);
    // No buffers means the camera drew straight to the screen, or never ran, so there is nothing
    // to copy.
    if (found == targets.end() || !found->second.buffers) return;
    const Target& target = found->second;
    wave.Plan(copy.shader == ShaderId::Wave ? &copy.wave : nullptr, screenWidth, screenHeight, LaterCover(),
              target.drawn);
    wave.DrawField(batch);
    // Bound after DrawField, so the copy lands on the screen whatever target that call left bound.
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
    // The mask is opened again because it would also hold back alpha in later clears.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    // Blending was switched past Blend(), so its flag is set by hand; the null program makes the
    // next Use bind its own program and texture again after the wave pass.
    blending = true;
    currentProgram = nullptr;
}

const ScreenCover& GlRenderer::LaterCover() {
    static const ScreenCover none;
    // Outside Render, or before the first camera of the frame, nothing counts as covered. The
    // empty cover is static because a reference to it is returned.
    if (!frame || !lastCamera) return none;
    return cover.After(*frame, *lastCamera, art, screenWidth, screenHeight);
}

}  // namespace twintilt
