/*
 * Turns a frame's draw list into JSON, pass by pass. A copy pass gives its target and shader; a
 * camera pass also gives its records, which are a range of the one record array the list holds for
 * its passes. Each record has its kind and origin, then fields that depend on the kind, with
 * strings looked up through the list. Pictures, texts and characters of known size also get a
 * screen box, projected through the pass's view matrix.
 */
#include "app/DrawListJson.h"

#include <algorithm>
#include <string>

#include "backends/procedural/StrokeFont.h"
#include "platform/DrawList.h"

namespace twintilt {

namespace {

using nlohmann::json;

// The switch has no default, so a compiler that warns about unhandled enum values can point at a
// newly added kind. The empty string covers a value outside the enum.
const char* KindName(DrawKind kind) {
    switch (kind) {
        case DrawKind::Picture:
            return "picture";
        case DrawKind::Character:
            return "character";
        case DrawKind::Text:
            return "text";
        case DrawKind::Particles:
            return "particles";
        case DrawKind::Gauge:
            return "gauge";
        case DrawKind::Overlay:
            return "overlay";
    }
    return "";
}

json ColorJson(Color c) { return json::array({c.r, c.g, c.b, c.a}); }

// The screen rectangle around the object-space rectangle [x0, x1] x [y0, y1] of a record.
json Box(const DrawList& list, const DrawPass& pass, const DrawPlacement& placement, float x0, float y0,
         float x1, float y1) {
    // The matrix is stored by columns: entries 0, 3 and 6 make x, entries 1, 4 and 7 make y. The
    // result runs from -1 to 1 across the screen, so on a width of 800 a projected x of 0 lands on
    // (0 + 1) * 0.5 * 800 = 400.
    const std::array<float, 9>& m = pass.view;
    float left = 0, right = 0, bottom = 0, top = 0;
    // The first corner sets all four bounds. Starting from the zeros instead would stretch every
    // box to the screen's bottom left corner.
    bool first = true;
    // All four corners are projected because a turned rectangle is not bounded by two opposite
    // ones.
    for (const float x : {x0, x1}) {
        for (const float y : {y0, y1}) {
            const Vector2 w = placement.At(x, y);
            const float px =
                (m[0] * w.x + m[3] * w.y + m[6] + 1.0f) * 0.5f * static_cast<float>(list.screenWidth);
            const float py =
                (m[1] * w.x + m[4] * w.y + m[7] + 1.0f) * 0.5f * static_cast<float>(list.screenHeight);
            left = first ? px : std::min(left, px);
            right = first ? px : std::max(right, px);
            bottom = first ? py : std::min(bottom, py);
            top = first ? py : std::max(top, py);
            first = false;
        }
    }
    // The box is not clipped, so a drawing partly off the screen gives negative values or values
    // beyond the screen size.
    return json::array({left, bottom, right, top});
}

// The block the text is laid out in, as the renderers lay it: left-anchored text starts at the
// object, other text is centred on it; upper anchors hang it below, lower ones stand it above.
json TextBox(const DrawList& list, const DrawPass& pass, const DrawRecord& record, std::string_view text) {
    const Vector2 block = StrokeFont::Measure(text, record.characterSize);
    const TextAnchor a = record.anchor;
    const bool left = a == TextAnchor::UpperLeft || a == TextAnchor::MiddleLeft || a == TextAnchor::LowerLeft;
    const bool upper = a == TextAnchor::UpperLeft || a == TextAnchor::UpperCenter;
    const bool lower = a == TextAnchor::LowerLeft || a == TextAnchor::LowerCenter;
    // With a block 2 high, an upper anchor spans -2 to 0, a lower one 0 to 2, and any other anchor
    // -1 to 1.
    const float top = upper ? 0.0f : lower ? block.y : block.y * 0.5f;
    const float x0 = left ? 0.0f : -block.x * 0.5f;
    return Box(list, pass, record.placement, x0, top - block.y, x0 + block.x, top);
}

json RecordJson(const DrawList& list, const DrawPass& pass, const DrawRecord& record) {
    json out = {
        {"kind", KindName(record.kind)}, {"x", record.placement.origin.x}, {"y", record.placement.origin.y}};
    // The plain shader is left out, so a record without "shader" was drawn with it.
    if (record.shading.shader != ShaderId::Plain) out["shader"] = ShaderName(record.shading.shader);
    switch (record.kind) {
        case DrawKind::Picture: {
            out["collection"] = std::string(list.Chars(record.collection));
            out["frame"] = std::string(list.Chars(record.name));
            out["color"] = ColorJson(record.color);
            // Half extents around the origin: a size of 4 at scale 0.5 reaches from -1 to 1. A
            // negative scale swaps the corners, which Box puts back in order.
            const float hx = record.size.x * record.scale.x * 0.5f,
                        hy = record.size.y * record.scale.y * 0.5f;
            out["box"] = Box(list, pass, record.placement, -hx, -hy, hx, hy);
            break;
        }
        case DrawKind::Character:
            out["art"] = std::string(list.Chars(record.name));
            out["clip"] = std::string(list.Chars(record.clip));
            out["alpha"] = record.color.a;
            out["flipX"] = record.flipX;
            // A character without a size gets no box, rather than one shrunk to a point. Unlike a
            // picture's, its size is used without the record's scale.
            if (record.size.x > 0.0f && record.size.y > 0.0f) {
                const float hx = record.size.x * 0.5f, hy = record.size.y * 0.5f;
                out["box"] = Box(list, pass, record.placement, -hx, -hy, hx, hy);
            }
            break;
        case DrawKind::Text: {
            const std::string_view text = list.Chars(record.name);
            out["text"] = std::string(text);
            out["color"] = ColorJson(record.color);
            out["box"] = TextBox(list, pass, record, text);
            break;
        }
        case DrawKind::Particles:
            out["count"] = record.count;
            break;
        case DrawKind::Gauge:
            out["cutoff"] = record.shading.cutoff;
            break;
        case DrawKind::Overlay:
            // A black fade is measured by its alpha, every other overlay by its cutoff.
            out["amount"] =
                record.shading.shader == ShaderId::BlackFade ? record.shading.alpha : record.shading.cutoff;
            break;
    }
    return out;
}

}  // namespace

json DrawListJson(const DrawList& list) {
    json passes = json::array();
    for (const DrawPass& pass : list.passes) {
        if (pass.kind == DrawPass::Kind::Copy) {
            passes.push_back(
                {{"kind", "copy"}, {"target", pass.target}, {"shader", ShaderName(pass.shader)}});
            continue;
        }
        json records = json::array();
        // With first = 3 and count = 2 this visits records 3 and 4; the range must lie inside the
        // list's records.
        for (std::uint32_t i = pass.first; i < pass.first + pass.count; ++i)
            records.push_back(RecordJson(list, pass, list.records[i]));
        passes.push_back({{"kind", "camera"},
                          {"target", pass.target},
                          {"clear", pass.clear},
                          {"records", std::move(records)}});
    }
    return {{"screen", {list.screenWidth, list.screenHeight}}, {"passes", std::move(passes)}};
}

}  // namespace twintilt
