/*
 * Flattens the scene's renderers into records of plain values, camera by camera. Begin empties the
 * list, brings the sheets up to date and reserves room; after it, AddCamera and CopyToScreen
 * append passes in the order they are called, and outside Begin and End both do nothing. A
 * camera's pass names a range of `records`, and a record names ranges of `characters` and
 * `particles`, as offsets that still hold when a buffer moves. Both kinds of pass go through
 * NameTarget, so a camera's target and the copy that reads it carry the same id.
 */
#include "platform/DrawListBuilder.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MaterialValues.h"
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

// Property names are turned into ids one time, so reading a renderer's values takes no lookups by
// name.
struct Ids {
    int fillPhase = Shader::PropertyToID("_FillPhase");
    int fillColor = Shader::PropertyToID("_FillColor");
    int cutoff = Shader::PropertyToID("_Cutoff");
    int color = Shader::PropertyToID("_Color");
    int alpha = Shader::PropertyToID("_Alpha");
    int transitionTex = Shader::PropertyToID("_TransitionTex");
    int amplitude = Shader::PropertyToID("_Amplitude");
    int positions = Shader::PropertyToID("_WavePositions");
    int radius = Shader::PropertyToID("_WaveRadius");
    int sizes = Shader::PropertyToID("_WaveSizes");
    int actives = Shader::PropertyToID("_WaveActives");
};

const Ids& PropertyIds() {
    // Built on the first call, not during static initialization, so it does not depend on the
    // order in which other files' globals are set up.
    static const Ids ids;
    return ids;
}

// Transforms the local origin and the two unit points, then subtracts the origin to leave the axes
// alone. If the origin lands at (5, 2) and (1, 0, 0) at (7, 2), then ex is (2, 0).
DrawPlacement PlacementOf(const Transform& t) {
    const Vector3 o = t.TransformPoint(Vector3::Zero());
    return {o.XY(), (t.TransformPoint({1.0f, 0.0f, 0.0f}) - o).XY(),
            (t.TransformPoint({0.0f, 1.0f, 0.0f}) - o).XY()};
}

// The view is an affine map, so the images of the world's origin and of its two unit points are
// enough to fill the matrix. For an unrotated camera at (10, 0) with half height 5 and aspect 2,
// half width is 10: the origin goes to (-1, 0), x becomes (0.1, 0) and y (0, 0.2).
std::array<float, 9> ViewOf(const Camera& camera) {
    const Transform& t = camera.transform();
    const Quaternion inverse = t.rotation().Inverse();
    const Vector3 position = t.position();
    // The floor keeps the divisions in `clip` finite when the size is zero or negative.
    const float halfHeight = std::max(camera.orthographicSize, 0.0001f);
    const float halfWidth = halfHeight * camera.aspect();
    auto clip = [&](Vector3 world) {
        const Vector3 local = inverse * (world - position);
        return Vector2{local.x / halfWidth, local.y / halfHeight};
    };
    const Vector2 o = clip(Vector3::Zero());
    const Vector2 x = clip({1.0f, 0.0f, 0.0f}) - o;
    const Vector2 y = clip({0.0f, 1.0f, 0.0f}) - o;
    return {x.x, x.y, 0.0f, y.x, y.y, 0.0f, o.x, o.y, 1.0f};
}

// A renderer without a material gets the defaults, which means the Plain shader. Otherwise the
// shader decides which properties are read; fields it does not use keep their defaults, whatever
// the material holds.
ShaderValues ValuesOf(const Renderer& renderer) {
    ShaderValues out;
    if (!renderer.material) return out;
    const Ids& ids = PropertyIds();
    const MaterialValues values(renderer.material, &renderer.PropertyBlockRef());
    out.shader = renderer.material->shader();
    switch (out.shader) {
        case ShaderId::Gauge:
            out.color = values.ColorOf(ids.color, Color::White());
            out.cutoff = values.Float(ids.cutoff, 1.0f);
            out.texture = values.Texture(ids.transitionTex, 0);
            break;
        case ShaderId::BlackFade:
            out.color = values.ColorOf(ids.color, Color::Black());
            out.alpha = values.Float(ids.alpha, 0.0f);
            break;
        case ShaderId::PatternTransition:
            out.color = values.ColorOf(ids.color, Color::Black());
            out.cutoff = values.Float(ids.cutoff, 0.0f);
            out.texture = values.Texture(ids.transitionTex, 0);
            break;
        case ShaderId::FillFlash:
            out.fillColor = values.ColorOf(ids.fillColor, Color::White());
            out.fillPhase = values.Float(ids.fillPhase, 0.0f);
            break;
        // Nothing is read for these two; the wave's values travel in the pass that CopyToScreen
        // adds.
        case ShaderId::Plain:
        case ShaderId::Wave:
            break;
    }
    return out;
}

// Twice what is needed when there is less: a string of the game that grows a little (a longer
// score) then fits without a new buffer.
template <typename Buffer>
void RoomFor(Buffer& buffer, std::size_t needed) {
    // With room for 100 and 120 needed it reserves 240, so later needs up to 240 pass without
    // allocating.
    if (buffer.capacity() < needed) buffer.reserve(2 * needed);
}

bool IsOverlay(ShaderId shader) {
    return shader == ShaderId::BlackFade || shader == ShaderId::PatternTransition;
}

}  // namespace

// The order matters: the screen size must be set before NameTarget compares targets with it, and
// the scene before RefreshSheets and Reserve walk it. Scenes are told apart by address.
void DrawListBuilder::Begin(const Scene& drawn, int screenWidth, int screenHeight) {
    list.Clear();
    list.screenWidth = std::max(screenWidth, 1);
    list.screenHeight = std::max(screenHeight, 1);
    if (scene != &drawn) {
        scene = &drawn;
        renderers = RenderList();
        // A scene that has components then differs from this count, which makes RefreshSheets
        // rebuild the sheets.
        componentsSeen = 0;
    }
    RefreshSheets();
    Reserve();
    building = true;
}

// Adds up one camera's worst case, as if it saw all the renderers, and multiplies by the number of
// cameras: 50 renderers and 3 cameras ask for 150 records. Capacities are summed where the game's
// own buffers may grow, since a string can get longer without allocating and the list must keep up
// with it.
void DrawListBuilder::Reserve() {
    std::size_t records = 0, particles = 0, characters = 0;
    for (const RenderList::Entry& entry : renderers.All(*scene)) {
        ++records;
        const Renderer& renderer = *entry.renderer;
        switch (entry.kind) {
            case RenderList::Kind::Sprite: {
                const auto& sprite = static_cast<const Sprite&>(renderer);
                characters += sprite.CurrentFrame().capacity();
                if (sprite.collection) characters += sprite.collection->name.capacity();
                break;
            }
            case RenderList::Kind::Text:
                characters += static_cast<const TextMesh&>(renderer).text.capacity();
                break;
            case RenderList::Kind::Particles:
                particles += static_cast<const ParticleSystem&>(renderer).Particles().capacity();
                break;
            case RenderList::Kind::Mesh: {
                characters += renderer.art.capacity();
                const auto* skeleton = renderer.gameObject().GetComponent<SkeletonAnimation>();
                if (!skeleton || !skeleton->skeletonDataAsset) break;
                // A record carries at most one clip name, so room for the longest covers whichever
                // clip plays.
                std::size_t longest = 0;
                for (const AnimationClip& clip : skeleton->skeletonDataAsset->clips)
                    longest = std::max(longest, clip.name.size());
                characters += longest;
                break;
            }
            case RenderList::Kind::Other:
                break;
        }
    }
    const std::size_t cameras = scene->Cameras().size();
    RoomFor(list.passes, 2 * cameras);  // each camera, and a copy after it
    RoomFor(list.records, records * cameras);
    RoomFor(list.particles, particles * cameras);
    RoomFor(list.characters, characters * cameras);
}

void DrawListBuilder::RefreshSheets() {
    // The component count is the signal for a rebuild, so a steady scene returns here without
    // walking its objects.
    if (scene->ComponentsInCreationOrder().size() == componentsSeen) return;
    componentsSeen = scene->ComponentsInCreationOrder().size();
    list.sheets.clear();
    // Holds the collections already listed, compared by address: sprites sharing a collection
    // yield one sheet, while two collections with equal names yield two.
    std::vector<const SpriteCollection*> used;
    for (const auto& object : scene->Objects()) {
        for (const auto& component : object->Components()) {
            const auto* sprite = dynamic_cast<const Sprite*>(component.get());
            if (!sprite || !sprite->collection ||
                std::find(used.begin(), used.end(), sprite->collection) != used.end())
                continue;
            used.push_back(sprite->collection);
            DrawSheet& sheet = list.sheets.emplace_back();
            sheet.name = sprite->collection->name;
            for (const SpriteFrame& frame : sprite->collection->frames)
                sheet.frames.push_back({frame.name, frame.size, frame.art});
        }
    }
}

// An id of 0 marks a target not yet named. Whether it follows the screen is settled at that moment
// and then kept: a 1280x720 target first named on a 1280x720 screen becomes 1920x1080 when the
// screen does, while a 256x256 one stays as it is. The new size is written into the caller's
// RenderTexture.
void DrawListBuilder::NameTarget(RenderTexture& target) {
    if (target.id == 0) {
        // Incrementing first makes 1 the lowest id, because 0 stands for the screen in a pass.
        // Begin does not reset the counter, so ids do not start over with a new frame or scene.
        target.id = ++lastTargetId;
        target.followsScreen = target.width == list.screenWidth && target.height == list.screenHeight;
    }
    if (target.followsScreen) {
        target.width = list.screenWidth;
        target.height = list.screenHeight;
    }
}

void DrawListBuilder::AddCamera(Camera& camera) {
    if (!building) return;
    // This reference stays valid to the end of the method because Add appends to the other buffers
    // and not to `passes`.
    DrawPass& pass = list.passes.emplace_back();
    pass.kind = DrawPass::Kind::Camera;
    // Without a target texture the pass keeps target 0, the screen, and a target size of 0 by 0.
    if (RenderTexture* target = camera.targetTexture) {
        NameTarget(*target);
        pass.target = target->id;
        pass.targetWidth = target->width;
        pass.targetHeight = target->height;
    }
    pass.clear = camera.clearColor;
    pass.background = camera.backgroundColor;
    pass.view = ViewOf(camera);
    // Add may leave a renderer out, so the count is measured from the buffer afterwards. With 40
    // records already there and 25 entries of which 3 are left out, first is 40 and count 22.
    pass.first = static_cast<std::uint32_t>(list.records.size());
    for (const RenderList::Entry& entry : renderers.For(*scene, camera)) Add(entry);
    pass.count = static_cast<std::uint32_t>(list.records.size()) - pass.first;
}

void DrawListBuilder::CopyToScreen(RenderTexture& source, const Material& material) {
    if (!building) return;
    NameTarget(source);
    DrawPass& pass = list.passes.emplace_back();
    pass.kind = DrawPass::Kind::Copy;
    pass.target = source.id;
    pass.targetWidth = source.width;
    pass.targetHeight = source.height;
    pass.shader = material.shader();
    // Other shaders need no values beyond the pass itself, so `wave` stays zeroed.
    if (pass.shader != ShaderId::Wave) return;
    const Ids& ids = PropertyIds();
    const PropertyBlock& values = material.properties;
    WaveValues& wave = pass.wave;
    // Each vector fills four floats in a row, so vector 2 goes to 8 through 11. Vectors past the
    // eighth are dropped; when there are fewer, the remaining slots stay zero.
    const auto vectors = values.GetVectorArray(ids.positions);
    for (std::size_t i = 0; i < std::min(vectors.size(), WaveValues::kSlots); ++i) {
        wave.positions[i * 4] = vectors[i].x;
        wave.positions[i * 4 + 1] = vectors[i].y;
        wave.positions[i * 4 + 2] = vectors[i].z;
        wave.positions[i * 4 + 3] = vectors[i].w;
    }
    // The same bounds hold for the float arrays. A slot with no entry in the actives array stays
    // at 0, which is not above 0.5, so it is not live.
    auto copy = [&](int id, std::array<float, WaveValues::kSlots>& out) {
        const auto floats = values.GetFloatArray(id);
        std::copy_n(floats.begin(), std::min(floats.size(), WaveValues::kSlots), out.begin());
    };
    copy(ids.radius, wave.radius);
    copy(ids.sizes, wave.sizes);
    copy(ids.actives, wave.actives);
    wave.amplitude = values.GetFloat(ids.amplitude, 0.0f);
}

// The record is filled first and appended last, so an early return leaves the renderer out of the
// list. The casts below are unchecked and rely on `entry.kind` matching the renderer's real type.
void DrawListBuilder::Add(const RenderList::Entry& entry) {
    const Renderer& renderer = *entry.renderer;
    DrawRecord record;
    record.owner = renderer.GetInstanceID();
    record.placement = PlacementOf(renderer.transform());
    record.shading = ValuesOf(renderer);
    const ShaderId shader = record.shading.shader;
    // Tested before the kind of renderer, so an overlay shader makes an overlay of whatever
    // carries it, even a renderer of kind Other.
    if (IsOverlay(shader)) {
        record.kind = DrawKind::Overlay;
        list.records.push_back(record);
        return;
    }
    switch (entry.kind) {
        case RenderList::Kind::Sprite: {
            const auto& sprite = static_cast<const Sprite&>(renderer);
            record.kind = shader == ShaderId::Gauge ? DrawKind::Gauge : DrawKind::Picture;
            record.color = sprite.color;
            record.scale = sprite.scale;
            record.size = sprite.FrameSize();
            // With no collection or no current frame, the name stays empty. A picture is still
            // recorded that way, but a gauge is left out below.
            if (sprite.collection && !sprite.CurrentFrame().empty()) {
                record.collection = list.AddChars(sprite.collection->name);
                record.name = list.AddChars(sprite.CurrentFrame());
                record.art = sprite.FrameArt();
            }
            if (record.kind == DrawKind::Gauge) {
                if (record.name.length == 0) return;
                // A gauge's size already includes the sprite's scale: a 4 by 0.5 frame at scale
                // (0.5, 2) becomes 2 by 1. Applying `record.scale` to it as well would count the
                // scale twice.
                record.size = {record.size.x * sprite.scale.x, record.size.y * sprite.scale.y};
            }
            break;
        }
        case RenderList::Kind::Text: {
            const auto& text = static_cast<const TextMesh&>(renderer);
            record.kind = DrawKind::Text;
            record.color = text.color;
            record.name = list.AddChars(text.text);
            record.characterSize = text.characterSize;
            record.anchor = text.anchor;
            break;
        }
        case RenderList::Kind::Particles: {
            const auto& system = static_cast<const ParticleSystem&>(renderer);
            record.kind = DrawKind::Particles;
            record.size = {system.startSize, system.startSize};
            // Taken before the loop appends, so it is the index of this system's first particle.
            record.first = static_cast<std::uint32_t>(list.particles.size());
            record.count = static_cast<std::uint32_t>(system.Particles().size());
            // The floor avoids dividing by zero. An age of 0.5 with a lifetime of 2 gives a life
            // of 0.25, and ages past the lifetime are held at 1.
            const float lifetime = std::max(system.lifetime, 0.0001f);
            for (const ParticleSystem::Particle& particle : system.Particles()) {
                list.particles.push_back({particle.position.XY(),
                                          std::clamp(particle.age / lifetime, 0.0f, 1.0f), particle.color});
            }
            break;
        }
        case RenderList::Kind::Mesh: {
            const auto* skeleton = renderer.gameObject().GetComponent<SkeletonAnimation>();
            if (skeleton && skeleton->skeletonDataAsset) {
                const auto& mesh = static_cast<const MeshRenderer&>(renderer);
                // With no track playing, or a track without an animation, the clip name stays
                // empty, which stands for the setup pose, and the duration is 0.
                const TrackEntry* track = skeleton->state().GetCurrent(0);
                const AnimationClip* clip = track ? track->Animation() : nullptr;
                record.kind = DrawKind::Character;
                record.name = list.AddChars(renderer.art);
                if (clip) record.clip = list.AddChars(clip->name);
                record.time = track ? track->AnimationTime() : 0.0f;
                record.duration = clip ? clip->duration : 0.0f;
                record.size = mesh.figureSize;
                record.flipX = skeleton->flipX;
                // The clamped alpha goes into all four channels, so 0.5 gives (0.5, 0.5, 0.5,
                // 0.5).
                const float a = std::clamp(skeleton->alpha, 0.0f, 1.0f);
                record.color = {a, a, a, a};
            } else if (shader == ShaderId::Gauge) {
                record.kind = DrawKind::Gauge;
                // A mesh gauge is a unit square in local space; its extent in the world comes from
                // the placement's axes.
                record.size = {1.0f, 1.0f};
            } else {
                // A mesh with neither skeleton data nor the gauge or an overlay shader adds
                // nothing to the list.
                return;
            }
            break;
        }
        case RenderList::Kind::Other:
            return;
    }
    list.records.push_back(record);
}

}  // namespace twintilt
