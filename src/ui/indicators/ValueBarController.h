// ValueBarController: a row of meter segments (the ValueBar components under its node, in scene order)
// shared by the combo and the time indicators. A falling fraction darkens the segments from the last
// to the first, each segment covering 0.75 of the share of the one after it; a whole count lights the
// first `value` segments and, past the last one, runs a blink wave along the row. Its segment pictures
// are the skin's "meter_<meterAssetRef>_<n>", taken whenever the skins controller applies a skin
// (ISkinRefreshable, active meters only) and when the meter is shown again under another skin than
// the one its segments wear.
// Depends on skins (SkinsController, ISkinRefreshable) and platform/core.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "skins/ISkinRefreshable.h"

namespace Stackrise {

class SkinAssets;
class ValueBar;

class ValueBarController : public Platform::Behaviour, public ISkinRefreshable {
public:
    static constexpr float kSegmentFalloff = 0.75f;   // weight of a segment relative to the one before it
    static constexpr float kDefaultBlinkTime = 0.1f;  // seconds

    std::string meterAssetRef;            // the skin's sprite set: "meter_<meterAssetRef>_<n>"
    float blinkTime = kDefaultBlinkTime;  // seconds of the blink wave per segment
    std::vector<ValueBar*> valueBars;     // the segments, in scene order (own children)
    float totalValue = 0.0f;              // sum of the segment weights

    // Every segment's UpdateValue(value) (a fraction 0..1 of the range).
    void SetValue(float value);
    // Segment i lit exactly when i < value; blinking while value exceeds the segment count.
    void SetValue(int value);
    // Starts the blink wave (when none runs) or stops it and restores full alpha.
    void Blink(bool blink);
    [[nodiscard]] bool IsBlinking() const { return _blinking; }
    // The skin refresh: collects the segments if that has not happened yet, then segment i takes the
    // sprite "meter_<meterAssetRef>_<i + 1>" of the current skin (none without a skin or such sprite).
    void HandleSkinModifiedEvent();
    void RefreshSkin() override { HandleSkinModifiedEvent(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    // Collects the active segments and gives each its geometric threshold.
    void SetUp();
    Platform::Task BlinkWave();
    // The segments' sprite names for the current set, one per segment.
    const std::vector<std::string>& SpriteNames();

    Platform::TaskHandle blinkRoutine;
    // Set while a blink is meant to run; the task may have been cut off by a deactivation, and stopping
    // must still restore the alpha then.
    bool _blinking = false;
    std::string _spriteNamesFor;            // the set _spriteNames were made for
    std::vector<std::string> _spriteNames;  // "meter_<set>_<n>", n from 1
    // The skin the segments wear since the last refresh (held weakly, so a skin loaded later at the same
    // address is not taken for it); the set and count it applied are _spriteNames'.
    std::weak_ptr<const SkinAssets> _wornSkin;
};

}  // namespace Stackrise
