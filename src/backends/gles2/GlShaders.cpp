/*
 * Holds the GLSL text that the renderer's programs are built from. kVertex passes texture
 * coordinates and colour on to the ordinary fragment shaders, while kWaveFieldVertex hands
 * per-ring values to kWaveField. The wave takes two passes: kWaveField writes pushes and light
 * into a texture, and kWave decodes them with the same kWaveCoding constants to shift and light
 * the picture. Varyings link by name and type, so a change to one must be made in both stages.
 */
#include "backends/gles2/GlShaders.h"

namespace twintilt {

// The third component of 1 makes the last column of uView act as a translation. With z at 0 and w
// at 1, every quad lies at one depth and its varyings interpolate without perspective.
const char* const GlShaders::kVertex = R"(
attribute vec2 aPosition;
attribute vec2 aUv;
attribute vec4 aColor;
uniform mat3 uView;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vec3 p = uView * vec3(aPosition, 1.0);
    gl_Position = vec4(p.xy, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// The fill is multiplied by texel.a because colours are premultiplied, so a flash keeps the
// sprite's outline: at alpha 0.5, a white fill at phase 1 gives rgb 0.5 and alpha 0.5. The tint
// comes last and so fades the flash too.
const char* const GlShaders::kSprite = R"(
precision mediump float;
uniform sampler2D uTexture;
uniform vec4 _FillColor;
uniform float _FillPhase;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vec4 texel = texture2D(uTexture, vUv);
    texel.rgb = mix(texel.rgb, _FillColor.rgb * texel.a, clamp(_FillPhase, 0.0, 1.0));
    gl_FragColor = texel * vColor;
}
)";

// Gives what kSprite gives at _FillPhase 0, so a change to the tinting belongs in both.
const char* const GlShaders::kPlainSprite = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTexture, vUv) * vColor;
}
)";

// The sampled alpha is dropped, so a picture with transparent parts would come out as if laid over
// black.
const char* const GlShaders::kOpaqueCopy = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vUv;
void main() {
    gl_FragColor = vec4(texture2D(uTexture, vUv).rgb, 1.0);
}
)";

const char* const GlShaders::kSolid = R"(
precision mediump float;
varying vec4 vColor;
void main() {
    gl_FragColor = vColor;
}
)";

// Only the rgb of _Color counts; the opacity is _Alpha alone, and rgb is scaled by it to stay
// premultiplied.
const char* const GlShaders::kBlackFade = R"(
precision mediump float;
uniform vec4 _Color;
uniform float _Alpha;
void main() {
    float a = clamp(_Alpha, 0.0, 1.0);
    gl_FragColor = vec4(_Color.rgb * a, a);
}
)";

// Order gives (256 * high + low) / 65535 for the two bytes; being linear in both channels, it also
// holds for filtered texels. The front c runs from -0.025 to 1.025, just past the 0.02 half width
// of the smoothstep at either end. At cut-off 1 the highest order would still lie within 0.035 of
// c and glow, so the two step() factors switch the edge off at both extremes.
const char* const GlShaders::kPattern = R"(
precision mediump float;
// 16-bit order: red the high byte, green the low one.
float Order(vec4 texel) { return (texel.r * 256.0 + texel.g) / 257.0; }
uniform sampler2D _TransitionTex;
uniform vec4 _Color;
uniform float _Cutoff;
uniform vec3 uEdgeColor;
varying vec2 vUv;
void main() {
    float order = Order(texture2D(_TransitionTex, vUv));
    // A soft front 0.04 wide, placed so a cut-off of 0 covers nothing and 1 covers everything.
    float c = clamp(_Cutoff, 0.0, 1.0) * 1.05 - 0.025;
    float cover = smoothstep(order - 0.02, order + 0.02, c);
    float front = cover * (1.0 - smoothstep(0.0, 0.035, c - order)) * step(0.0001, _Cutoff) * (1.0 - step(0.9999, _Cutoff));
    vec3 rgb = mix(_Color.rgb, uEdgeColor, 0.75 * front);
    gl_FragColor = vec4(rgb, 1.0) * cover;
}
)";

// Alpha shapes the bar, and unlit parts stay visible at 0.22 of it. The cut-off is stretched by
// 1.01 because the ramp is 0.01 wide: at 1, even order 1 is fully lit, and at 0 nothing is.
const char* const GlShaders::kGauge = R"(
precision mediump float;
float Order(vec4 texel) { return (texel.r * 256.0 + texel.g) / 257.0; }
uniform sampler2D _TransitionTex;
uniform vec4 _Color;
uniform float _Cutoff;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vec4 pattern = texture2D(_TransitionTex, vUv);
    float order = Order(pattern);
    float lit = smoothstep(order, order + 0.01, clamp(_Cutoff, 0.0, 1.0) * 1.01);
    vec3 hot = mix(_Color.rgb, vec3(1.0), 0.35 * lit);
    float a = pattern.a * mix(0.22, 1.0, lit);
    gl_FragColor = vec4(hot * a, a) * vColor;
}
)";

// A push of +kPushRange is stored as 127 / 255 + 128 / 255, byte 255, and -kPushRange as byte 1.
// Zero at 0.5 would fall between two bytes and shift the picture where no ring reaches.
const char* const GlShaders::kWaveCoding = R"(
// The field holds a ring's push (in units of half the view height, up to kPushRange each way,
// defined before this source) around 128 / 255, so that no push is stored exactly, and its light
// in blue.
const float kNoPush = 128.0 / 255.0;
const float kPushStep = kPushRange * 255.0 / 127.0;
)";

// A red of 5 has bits 0 and 2 set, so slots 0 and 2 land in vRings[0] and vRings[1]. Red is a
// whole number here, not a colour from 0 to 1, and must be equal at all four corners, or different
// rings would be blended across the quad. Entries left at zero have fade 0 and add nothing; rings
// beyond kRings match no entry and are dropped.
const char* const GlShaders::kWaveFieldVertex = R"(
// kRings, defined before this source, is the number of rings reaching the quads drawn; each
// quad's colour red holds which, one bit per slot. What depends on a ring alone is worked out
// once on the CPU, and the offset from its centre at the corners, where it is linear across the
// quad: llvmpipe would do either again for every pixel.
attribute vec2 aPosition;
attribute vec2 aUv;
attribute vec4 aColor;
uniform vec4 uRings[8];  // per slot: centre (in texture coordinates scaled by uScale), 1 / width, radius / width
uniform float uFades[8];
uniform vec2 uScale;     // (2 * aspect, 2): distances in units of half the view height
// Per ring reaching: the offset from its centre in ring widths, its radius in widths, its fade.
varying vec4 vRings[kRings];
void main() {
    gl_Position = vec4(aPosition, 0.0, 1.0);
    vec2 p = aUv * uScale;
    for (int k = 0; k < kRings; ++k) vRings[k] = vec4(0.0);
    float rest = aColor.r;
    float taken = 0.0;
    for (int slot = 0; slot < 8; ++slot) {
        float reaching = mod(rest, 2.0);
        rest = floor(rest / 2.0);
        if (reaching > 0.5) {
            vec4 ring = uRings[slot];
            vec4 value = vec4((p - ring.xy) * ring.z, ring.w, uFades[slot]);
            // Varyings take constant indices only.
            for (int k = 0; k < kRings; ++k) {
                if (taken == float(k)) vRings[k] = value;
            }
            taken += 1.0;
        }
    }
}
)";

// Falloff squares f four times to reach the 16th power. The max() matters because an even power
// would make the negative f beyond t = 32 grow again. Near a ring's centre the direction d / dist
// is undefined, so below 0.001 the push is zero. The pushes of all rings add up before they are
// clamped to the range the texture can store.
const char* const GlShaders::kWaveField = R"(
varying vec4 vRings[kRings];
// exp(-t) for t >= 0 as the 16th power of its (1,1) Pade step: within 0.0005 of it everywhere,
// and vector arithmetic where exp() costs llvmpipe a libm call per pixel.
float Falloff(float t) {
    float f = max((32.0 - t) / (32.0 + t), 0.0);
    f *= f;
    f *= f;
    f *= f;
    return f * f;
}
void main() {
    vec2 push = vec2(0.0);
    float light = 0.0;
    for (int i = 0; i < kRings; ++i) {
        vec2 d = vRings[i].xy;
        float dist = length(d);
        // Distance from the ring in ring widths; the picture is pulled towards the ring.
        float x = dist - vRings[i].z;
        float ring = Falloff(x * x) * vRings[i].w;
        push += d * (dist > 0.001 ? -x * ring / dist : 0.0);
        light += ring;
    }
    gl_FragColor = vec4(clamp(push / kPushStep + kNoPush, 0.0, 1.0), min(light, 1.0), 1.0);
}
)";

// Subtracting kNoPush and scaling by kPushStep undoes the encoding of kWaveField, so byte 128
// gives no offset. uDrawn is bounded by texel centres because linear filtering at a centre takes
// nothing from the neighbours outside.
const char* const GlShaders::kWave = R"(
uniform sampler2D uTexture;
uniform sampler2D uField;
uniform vec2 uFieldScale;  // from the screen's texture coordinates to the field's
uniform vec2 uShift;       // amplitude / (aspect, 1): from pushes to texture offsets
uniform vec4 uDrawn;       // the drawn part of the picture: lowest and highest texel centres
varying vec2 vUv;
// Defined before this source for tiles near the edge of the drawn part, which a push could cross.
#ifdef kKeepToDrawn
vec4 Sample(vec2 uv) { return texture2D(uTexture, clamp(uv, uDrawn.xy, uDrawn.zw)); }
#else
vec4 Sample(vec2 uv) { return texture2D(uTexture, uv); }
#endif
void main() {
    vec4 field = texture2D(uField, vUv * uFieldScale);
    vec2 offset = (field.rg - kNoPush) * kPushStep * uShift;
    vec4 color = Sample(vUv + offset);
    color.rgb += vec3(0.06, 0.08, 0.12) * field.b;
    gl_FragColor = vec4(color.rgb, 1.0);
}
)";

}  // namespace twintilt
