// Segment meters; see ValueBarController.h.
#include "ui/indicators/ValueBarController.h"

#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "skins/SkinAssets.h"
#include "skins/SkinsController.h"
#include "ui/indicators/ValueBar.h"

namespace Stackrise {

void ValueBarController::Awake() {
    SetUp();
}

void ValueBarController::OnEnable() {
    // A skin applied while the meter was hidden did not reach it; take the current skin's segments now.
    // Shown again under the skin its segments wear (every showing of the game view), nothing changes.
    const auto assets = SkinsController::SkinAssets();
    if (assets == nullptr) return;
    // The sprite names are made only by a refresh, so they still name the set and count it applied.
    const bool worn = _wornSkin.lock() == assets && _spriteNamesFor == meterAssetRef &&
                      _spriteNames.size() == valueBars.size();
    if (!worn) HandleSkinModifiedEvent();
}

void ValueBarController::SetUp() {
    valueBars = GetComponentsInChildren<ValueBar>(false);
    totalValue = 0.0f;
    const int count = static_cast<int>(valueBars.size());
    float weight = 1.0f;
    for (int k = 0; k < count; ++k, weight *= kSegmentFalloff) totalValue += weight;
    // From the last segment to the first, each threshold is the running sum of the weights so far.
    float sum = 0.0f;
    weight = 1.0f;
    for (int j = 0; j < count; ++j, weight *= kSegmentFalloff) {
        sum += weight;
        valueBars[static_cast<std::size_t>(count - 1 - j)]->Init(totalValue, sum / totalValue);
    }
}

void ValueBarController::SetValue(float value) {
    for (ValueBar* bar : valueBars) bar->UpdateValue(value);
}

void ValueBarController::SetValue(int value) {
    for (std::size_t i = 0; i < valueBars.size(); ++i) valueBars[i]->SetIsFilled(static_cast<int>(i) < value);
    Blink(static_cast<int>(valueBars.size()) < value);
}

void ValueBarController::Blink(bool blink) {
    if (blink) {
        if (blinkRoutine.Running()) return;
        if (!Node().ActiveInHierarchy()) return;  // a hidden meter has nothing to blink
        blinkRoutine = StartTask(BlinkWave());
        _blinking = true;
        return;
    }
    if (!_blinking && !blinkRoutine.Running()) return;
    StopTask(blinkRoutine);
    blinkRoutine.Reset();
    _blinking = false;
    for (ValueBar* bar : valueBars) bar->SetAlpha(1.0f);
}

Platform::Task ValueBarController::BlinkWave() {
    float timer = -std::numeric_limits<float>::infinity();
    for (;;) {
        const float count = static_cast<float>(valueBars.size());
        if (timer <= -4.0f * blinkTime) timer = blinkTime * count;
        for (std::size_t i = 0; i < valueBars.size(); ++i) {
            const float phase = (timer - blinkTime * static_cast<float>(i)) / blinkTime + 1.0f;
            valueBars[i]->SetAlpha(Platform::Lerp(0.0f, 1.0f, std::fabs(phase) * 0.5f));
        }
        co_await Platform::WaitFrame{};
        timer -= Platform::Time::DeltaTime();
    }
}

void ValueBarController::HandleSkinModifiedEvent() {
    if (valueBars.empty()) SetUp();
    const auto assets = SkinsController::SkinAssets();
    const std::vector<std::string>& names = SpriteNames();
    for (std::size_t i = 0; i < valueBars.size(); ++i)
        valueBars[i]->SetSprite(assets != nullptr ? assets->GetSprite(names[i]) : nullptr);
    _wornSkin = assets;
}

const std::vector<std::string>& ValueBarController::SpriteNames() {
    // Made again only when the set or the segment count changed: every showing of the meter asks.
    if (_spriteNamesFor != meterAssetRef || _spriteNames.size() != valueBars.size()) {
        _spriteNamesFor = meterAssetRef;
        _spriteNames.clear();
        for (std::size_t i = 0; i < valueBars.size(); ++i)
            _spriteNames.push_back("meter_" + meterAssetRef + "_" + std::to_string(i + 1));
    }
    return _spriteNames;
}

}  // namespace Stackrise
