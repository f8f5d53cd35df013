// ScoreText: the score label of the game view. It counts up smoothly to every new score over
// scoreUpdateTime, restarting from the value on screen when another score arrives; it shows "REACH" in
// an uncounted game (the title's automatic game, replays), in the current culture's words when the loc
// files have the key, and nothing while no game is loaded. Follows the running game only while it is
// active.
// Depends on game (DataCenter, FormatUtils), localization, the event service and platform/core (Text).
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Task.h"

namespace Platform {
class Text;
}

namespace Stackrise {

class ScoreText : public Platform::Behaviour {
public:
    static constexpr float kDefaultScoreUpdateTime = 1.0f;  // seconds
    static constexpr const char* kUncountedText = "REACH";  // also its localization key

    Platform::Text* scoreText = nullptr;              // the label (own subtree)
    float scoreUpdateTime = kDefaultScoreUpdateTime;  // seconds of one count-up
    int32_t currentScore = 0;                         // the value shown now

    // The running game's score at once (empty without a game, "REACH" in an uncounted one).
    void SetScore();
    // Tells the label the strings a game opens with (Text::SetExpectedTexts: the uncounted game's word,
    // a zero score), fitted while the scene loads: the game view shows after the loading frame.
    void ListFirstStrings();
    // Restarts the count-up from the value on screen (not while hidden or in an uncounted game).
    void HandleScoreUpdateEvent();
    [[nodiscard]] bool IsCounting() const { return updateScoreRoutine.Running(); }

    ~ScoreText() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void HandleGameDataLoadedEvent();
    void UnsubscribeLocale();
    void Show(int32_t score);
    Platform::Task CountUp();

    Platform::TaskHandle updateScoreRoutine;
    std::uint64_t localeHandler = 0;  // the culture-change subscription, from the first showing on (0: none)
};

}  // namespace Stackrise
