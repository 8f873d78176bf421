#include "content/CameraBuilder.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "combat/Gyro.h"
#include "content/AssetLibrary.h"
#include "content/CameraFit.h"
#include "content/GameScene.h"
#include "content/SceneMaker.h"
#include "effects/CamShakeManager.h"
#include "effects/WaveEffect.h"
#include "flow/RatioAdjust.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/SpriteCollection.h"

namespace twintilt {

namespace {

// Half the width every screen shows: the design's half height in world units times its ratio
// (the controller's fixed 1280 x 720), as the ratio adjustment assumes.
constexpr float kHalfWidth = RatioAdjust::units * 1280.0f / 720.0f;
constexpr float kPlayPivotZ = -10.0f;
// World units of one design pixel: the design height is 720 pixels over twice `units`.
constexpr float kDesignPixel = 2.0f * RatioAdjust::units / 720.0f;

Camera& AddFittedCamera(GameObject& object) {
    Camera& camera = object.AddComponent<Camera>();
    CameraFit& fit = object.AddComponent<CameraFit>();
    fit.target = &camera;
    fit.halfWidth = kHalfWidth;
    camera.orthographicSize = RatioAdjust::units;
    return camera;
}

// A block whose sprite RatioAdjust scales in design pixels and places by its top-left corner:
// the block's own sprite stays hidden and a child, offset by half a frame, draws it from there.
Sprite& MakeBlock(SceneMaker& maker, const char* name, GameObject& parent, const DataNode& spriteNode) {
    GameObject& block = maker.UIObject(name, &parent);
    block.transform().localScale = Vector3::Zero();  // nothing shows until an adjustment places it
    Sprite& anchor = maker.AddSprite(block, spriteNode);
    anchor.enabled = false;
    const Vector2 frame = anchor.FrameSize();
    if (std::fabs(frame.x - kDesignPixel) > 0.0001f || std::fabs(frame.y - kDesignPixel) > 0.0001f) {
        spriteNode.Child("frame").Fail("expected a frame of one design pixel (0.0388889 world units square)");
    }
    GameObject& fill = maker.UIObject(std::string(name) + "Fill", &block);
    fill.transform().localPosition = Vector3{0.5f * frame.x, -0.5f * frame.y, 0.0f};
    maker.AddSprite(fill, spriteNode);
    return anchor;
}

}  // namespace

void BuildCameras(SceneMaker& maker, GameSceneRefs& refs) {
    Scene& scene = maker.scene();
    const DataNode cameras = maker.File("scene.json").Child("cameras");
    const int uiLayer = scene.layers().Register("UI");
    const std::uint32_t uiBit = 1u << static_cast<unsigned>(uiLayer);

    GameObject& pivot = maker.Object("cameraPivot", nullptr);
    pivot.transform().localPosition = Vector3{0.0f, 0.0f, kPlayPivotZ};
    Camera& gameCamera = AddFittedCamera(maker.Object("mainCamera", &pivot));
    gameCamera.cullingMask = ~uiBit;
    gameCamera.backgroundColor = cameras.Colour("gameBackground");
    WaveEffect& waves = gameCamera.gameObject().AddComponent<WaveEffect>();
    waves.waveMaterial = &maker.assets().MaterialFor(ShaderId::Wave);
    const DataNode wave = maker.File("effects.json").Child("wave");
    waves.amplitude = wave.Float("amplitude");
    if (waves.amplitude < -10.0f || waves.amplitude > 10.0f)
        wave.Child("amplitude").Fail("expected -10 to 10");

    CamShakeManager& camShake = maker.Object("camShake", nullptr).AddComponent<CamShakeManager>();
    camShake.cameraTransform = &gameCamera.transform();

    const DataNode gyroNode = maker.File("player.json").Child("gyro");
    Gyro& gyro = maker.Object("gyro", nullptr).AddComponent<Gyro>();
    gyro.cameraTransform = &pivot.transform();
    gyro.dampingTime = gyroNode.Float("dampingTime");

    GameObject& uiCameraObject = maker.UIObject("uiCamera", nullptr);
    uiCameraObject.transform().localPosition = Vector3{0.0f, 0.0f, kPlayPivotZ};
    Camera& uiCamera = AddFittedCamera(uiCameraObject);
    uiCamera.cullingMask = uiBit;
    uiCamera.clearColor = false;
    uiCamera.depth = cameras.Float("uiDepth");
    if (uiCamera.depth <= gameCamera.depth)
        cameras.Child("uiDepth").Fail("expected a depth above the game camera's 0");

    // The blocks sit in the interface world, whose camera stands still at the origin.
    RatioAdjust& ratio = maker.Object("ratioAdjust", nullptr).AddComponent<RatioAdjust>();
    GameObject& blocks = maker.UIObject("ratioBlocks", nullptr);
    const DataNode blockSprite = maker.File("scene.json").Child("ratioBlocks").Child("sprite");
    ratio.upperBlock = &MakeBlock(maker, "upperBlock", blocks, blockSprite);
    ratio.lowerBlock = &MakeBlock(maker, "lowerBlock", blocks, blockSprite);

    refs.cameraPivot = &pivot;
    refs.gameCamera = &gameCamera;
    refs.uiCamera = &uiCamera;
    refs.waveEffect = &waves;
    refs.camShake = &camShake;
    refs.gyro = &gyro;
    refs.ratioAdjust = &ratio;
}

}  // namespace twintilt
