/*
 * Runs expanding shockwave rings as a post effect. SetWave claims an idle slot, Update ages the
 * rings and frees finished ones, and SetShaderData copies the slots into parallel arrays for the
 * material, where one index means one ring. Activate points the camera at the off-screen texture,
 * OnPostRender draws that image through the material, and Deactivate hands the screen back and
 * drops running rings.
 */
#include "effects/WaveEffect.h"

#include "core/Vector3.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Shader.h"

namespace twintilt {

void WaveEffect::Awake() { cam = gameObject().GetComponent<Camera>(); }

void WaveEffect::Start() {
    SetScreenRT();
    amplitudeID = Shader::PropertyToID("_Amplitude");
    wavePositionsID = Shader::PropertyToID("_WavePositions");
    waveRadiusID = Shader::PropertyToID("_WaveRadius");
    waveSizesID = Shader::PropertyToID("_WaveSizes");
    waveActivesID = Shader::PropertyToID("_WaveActives");
    if (waveMaterial) waveMaterial->SetFloat(amplitudeID, amplitude);
    SetShaderData();
}

void WaveEffect::SetWave(float _time, float _size, Vector2 _position) {
    if (!isActive) return;
    for (Wave& wave : waves) {
        if (wave.IsActive()) continue;
        wave.time = _time;
        // Converted once at launch, so a later change of the camera's size does not alter this
        // ring's final radius.
        wave.size = SetScreenWaveSize(_size);
        wave.position = _position;
        wave.radius = 0.0f;
        wave.SetActiveTime(0.0f);
        wave.Activate();
        return;
    }
}

// A world size of 3 with an orthographic size of 6 gives 0.5. Without a usable camera the size is
// 0, so the ring takes a slot for its lifetime but never grows.
float WaveEffect::SetScreenWaveSize(float _size) const {
    if (!cam || cam->orthographicSize <= 0.0f) return 0.0f;
    return _size / cam->orthographicSize;
}

void WaveEffect::Activate() {
    if (cam) cam->targetTexture = nullptr;
    SetScreenRT();
    if (cam) cam->targetTexture = screenRT.get();
    isActive = true;
}

void WaveEffect::Deactivate() {
    if (cam) cam->targetTexture = nullptr;
    for (Wave& wave : waves) wave.DeActivate();
    isActive = false;
}

void WaveEffect::SetScreenRT() {
    // Start and Activate both come here; whichever runs first creates the texture, and its size
    // stays as read then.
    if (screenRT) return;
    screenRT = std::make_unique<RenderTexture>();
    screenRT->width = engine().input.screenWidth();
    screenRT->height = engine().input.screenHeight();
    screenRT->depthBits = 16;
}

void WaveEffect::Update() {
    if (!isActive) return;
    const float deltaTime = engine().time.deltaTime();
    for (Wave& wave : waves) {
        if (!wave.IsActive()) continue;
        wave.SetActiveTime(wave.ActiveTime() + deltaTime);
        // Checked before the division, so a lifetime of 0 ends the ring. At 0.5 of 2 seconds with
        // size 0.8, the radius is 0.2.
        if (wave.ActiveTime() >= wave.time) {
            wave.SetActiveTime(0.0f);
            wave.radius = 0.0f;
            wave.DeActivate();
        } else {
            wave.radius = wave.ActiveTime() / wave.time * wave.size;
        }
    }
    // Sent after the loop, so a ring that ended this frame is already flagged idle.
    SetShaderData();
}

void WaveEffect::OnPostRender(Camera& /*camera*/) {
    if (!isActive || !waveMaterial || !screenRT) return;
    engine().draws.CopyToScreen(*screenRT, *waveMaterial);
}

void WaveEffect::SetShaderData() {
    if (!waveMaterial) return;
    GetAllPositions();
    GetAllRadius();
    GetAllSizes();
    GetAllActives();
    waveMaterial->SetVectorArray(wavePositionsID, positions);
    waveMaterial->SetFloatArray(waveRadiusID, radii);
    waveMaterial->SetFloatArray(waveSizesID, sizes);
    waveMaterial->SetFloatArray(waveActivesID, actives);
}

// Centres are projected anew on each upload, so a ring stays at its world point when the camera
// moves.
void WaveEffect::GetAllPositions() {
    for (std::size_t i = 0; i < waves.size(); ++i) {
        const Vector2 centre = waves[i].position;
        const Vector3 viewport =
            cam ? cam->WorldToViewportPoint({centre.x, centre.y, 0.0f}) : Vector3{centre};
        positions[i] = {viewport.x, viewport.y, viewport.z, 0.0f};
    }
}

void WaveEffect::GetAllRadius() {
    for (std::size_t i = 0; i < waves.size(); ++i) radii[i] = waves[i].radius;
}

void WaveEffect::GetAllSizes() {
    for (std::size_t i = 0; i < waves.size(); ++i) sizes[i] = waves[i].size;
}

void WaveEffect::GetAllActives() {
    // A finished ring keeps its old position and size in the arrays; this flag is what marks the
    // slot idle.
    for (std::size_t i = 0; i < waves.size(); ++i) actives[i] = waves[i].IsActive() ? 1.0f : 0.0f;
}

}  // namespace twintilt
