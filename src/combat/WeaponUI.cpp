/*
 * Shows the carried weapon's icon with a gauge of its remaining time. Show() scales the display
 * in, FillGauge() then runs the cutoff up to 1, and after that UpdateGauge() follows the magazine
 * and calls Hide() when it is empty. The flag isUpdatingGauge decides who drives the gauge: while
 * it is set, Update() writes gaugeAlpha and magazine readings are ignored.
 */
#include "combat/WeaponUI.h"

#include "combat/WeaponMagazine.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/Shader.h"
#include "platform/Sprite.h"

namespace twintilt {

std::string WeaponUI::GetEventName(const std::string& _eventName) const {
    // The id prefix keeps one display from killing the tweens of another.
    return std::to_string(gameObject().GetInstanceID()) + "-" + _eventName;
}

void WeaponUI::Awake() {
    gaugeTag = GetEventName(gaugeWeaponUIEvent);
    showTag = GetEventName(showWeaponUIEvent);
    hideTag = GetEventName(hideWeaponUIEvent);
    cutoffID = Shader::PropertyToID("_Cutoff");
    colorID = Shader::PropertyToID("_Color");
    transitionTexID = Shader::PropertyToID("_TransitionTex");
    if (gaugeRenderer) {
        // Starting from the renderer's current block keeps values already set there when the block
        // is written back.
        gaugeRenderer->GetPropertyBlock(gaugePropertyBlock);
        gaugePropertyBlock.SetTexture(transitionTexID, gaugeTexture);
        gaugePropertyBlock.SetFloat(cutoffID, 0.0f);
        // Every value Show sets is there from the start, so showing never grows the block.
        gaugePropertyBlock.SetColor(colorID, Color::White());
        gaugeRenderer->SetPropertyBlock(gaugePropertyBlock);
        gaugeRenderer->enabled = false;
    }
    ClearIcon();
}

void WeaponUI::ApplyCutoff(float value) {
    gaugePropertyBlock.SetFloat(cutoffID, value);
    if (gaugeRenderer) gaugeRenderer->SetPropertyBlock(gaugePropertyBlock);
}

void WeaponUI::ClearIcon() {
    if (icon && spriteCollectionData) icon->SetSprite(*spriteCollectionData, noneSpriteName);
}

void WeaponUI::Show(const std::string& _icon, Color _color) {
    Tweens& tweens = engine().tweens;
    // A hide still waiting out its delay would otherwise shrink the new weapon's display and clear
    // its icon.
    tweens.Kill(hideTag);
    // A new weapon restarts the whole pop-in: an earlier pop-in or fill must not finish into it.
    tweens.Kill(showTag);
    tweens.Kill(gaugeTag);
    gaugeAlpha = 0.0f;
    gaugePropertyBlock.SetColor(colorID, _color);
    ApplyCutoff(0.0f);
    if (icon && spriteCollectionData) icon->SetSprite(*spriteCollectionData, _icon);
    transform().localScale = Vector3::Zero();
    if (gaugeRenderer) gaugeRenderer->enabled = true;
    // Set before the pop-in starts, so the magazine cannot move the gauge until the fill is done.
    isUpdatingGauge = true;
    tweens.Scale(transform(), Vector3::One(), showTime)
        .SetEase(Ease::OutQuad)
        .SetId(showTag)
        .OnComplete([this] { FillGauge(); });
}

void WeaponUI::FillGauge() {
    Tweens& tweens = engine().tweens;
    tweens.Kill(gaugeTag);
    isUpdatingGauge = true;
    gaugeAlpha = 0.0f;
    tweens.To([this] { return Cutoff(); }, [this](float value) { SetCutoff(value); }, 1.0f, gaugeFillTime)
        .SetEase(Ease::InQuad)
        .SetId(gaugeTag)
        .OnComplete([this] {
            isUpdatingGauge = false;
            // Written directly because Update() stops copying gaugeAlpha once the flag is down,
            // and its last copy may have been short of 1.
            ApplyCutoff(1.0f);
        });
}

void WeaponUI::Update() {
    if (isUpdatingGauge) ApplyCutoff(gaugeAlpha);
}

void WeaponUI::UpdateGauge(const WeaponMagazine& _magazine) {
    // This also holds back Hide(): a magazine that runs out during the pop-in or fill is acted on
    // only by a later call.
    if (isUpdatingGauge) return;
    // With 3 of 12 seconds left the cutoff is 0.25.
    ApplyCutoff(_magazine.AmmoPercentage());
    if (!_magazine.HasAmmoLeft()) Hide(false);
}

void WeaponUI::Hide(bool _immediate) {
    engine()
        .tweens.Scale(transform(), Vector3::Zero(), _immediate ? 0.0f : hideTime)
        .SetDelay(_immediate ? 0.0f : hideDelay)
        .SetEase(Ease::InQuad)
        .SetId(hideTag)
        .OnComplete([this] { ClearIcon(); });
    // The gauge goes at once in both modes, while the scaling may wait for hideDelay and the icon
    // is cleared only when it completes.
    if (gaugeRenderer) gaugeRenderer->enabled = false;
}

}  // namespace twintilt
