// ScorePanel: the score sheet of the last (or running) game, DataCenter's GameData — its score, lines,
// best combo and undos, and a bar per logged move whose height follows the move's score (never lower
// than kMinBarHeight) and whose colour is the skin's main gradient at the move's combo / MaxCombo;
// an undo entry carries the undo mark on its bar. The bars are built from the move log every time the
// panel becomes active and destroyed when it becomes inactive.
// Settings: the texts, the bars' panel, the names of the bar and undo-mark templates.
// Depends on MenuPanel, game (DataCenter, FormatUtils), skins (SkinColors) and platform/core.
#pragma once

#include <string>

#include "ui/menu/MenuPanel.h"

namespace Platform {
class RectTransform;
class Text;
}  // namespace Platform

namespace Stackrise {

class ScorePanel : public MenuPanel {
public:
    static constexpr float kMinBarHeight = 10.0f;  // reference pixels: a move without points still shows
    static constexpr float kBarGap = 4.0f;         // reference pixels between bars, at most a fifth of a slot

    Platform::Text* scoreText = nullptr;  // own subtree, like every reference here
    Platform::Text* linesText = nullptr;
    Platform::Text* comboText = nullptr;
    Platform::Text* undosText = nullptr;
    Platform::RectTransform* scoreHistoryPanel = nullptr;  // holds the bars, left to right
    std::string scoreHistoryBar;                           // template: a UIImage anchored at the bottom
    std::string scoreHistoryUndo;                          // template: the undo mark, a child of a bar

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildBars();
};

}  // namespace Stackrise
