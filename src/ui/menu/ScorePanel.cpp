// The last game's score sheet; see ScorePanel.h.
#include "ui/menu/ScorePanel.h"

#include <algorithm>
#include <vector>

#include "board/StaticData.h"
#include "game/DataCenter.h"
#include "game/FormatUtils.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Templates.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/UIImage.h"
#include "skins/SkinsController.h"

namespace Stackrise {
namespace {

// Fills the score texts and draws the move history on activation, then clears the history on
// deactivation. OnEnable shows zeros without a game and calls BuildBars only when the move log has
// entries. BuildBars depends on that check: it dereferences the game data directly and divides by
// the number of moves. It also only adds bars, so OnDisable has to empty the panel before the next
// activation.
void Show(Platform::Text* text, std::string value) {
    if (text != nullptr) text->SetText(std::move(value));
}

}  // namespace

void ScorePanel::OnEnable() {
    const auto game = DataCenter::GameData();
    Show(scoreText, FormatUtils::GroupedInteger(game ? game->score : 0));
    Show(linesText, std::to_string(game ? game->LinesCleared() : 0));
    Show(comboText, std::to_string(game ? game->maxCombo : 0));
    Show(undosText, std::to_string(game ? game->undosUsed : 0));
    if (game && !game->moves.empty()) BuildBars();
}

void ScorePanel::BuildBars() {
    if (scoreHistoryPanel == nullptr) return;
    const auto& moves = DataCenter::GameData()->moves;
    // Starting at 1 keeps the height division below valid when no move scored above zero.
    int32_t top = 1;
    for (const MoveData& move : moves) top = std::max(top, move.score);
    const float height = scoreHistoryPanel->Size().y;
    const auto colors = SkinsController::SkinColors();
    const auto statics = DataCenter::StaticData();
    const float maxCombo = static_cast<float>(std::max(1, statics ? statics->MaxCombo : kDefaultStaticData.MaxCombo));
    const float slot = 1.0f / static_cast<float>(moves.size());
    // With ten moves, a panel 100 wide has slots of 10 and a gap of min(4, 2) = 2; at 300 wide the
    // gap is min(4, 6) = 4.
    const float gap = std::min(kBarGap, scoreHistoryPanel->Size().x * slot * 0.2f);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const MoveData& move = moves[i];
        Platform::SceneNode* bar = Platform::Templates::Instantiate(scoreHistoryBar, &scoreHistoryPanel->Node());
        if (bar == nullptr) return;  // logged by the registry
        if (Platform::RectTransform* rect = bar->GetRectTransform()) {
            // Slot i of the row, standing on the panel's bottom edge.
            rect->SetAnchorMin({slot * static_cast<float>(i), 0.0f});
            rect->SetAnchorMax({slot * static_cast<float>(i + 1), 0.0f});
            rect->SetPivot({0.5f, 0.0f});
            rect->SetAnchoredPosition({0.0f, 0.0f});
            // The anchors span the slot's width, so x is relative to it and -gap narrows the bar;
            // they meet vertically, so y is the full height. With height 200 and top 50, a score
            // of 25 gives 100 and a score of 0 gives kMinBarHeight.
            rect->SetSizeDelta({-gap, std::max(kMinBarHeight, height / static_cast<float>(top) * static_cast<float>(move.score))});
        }
        if (auto* image = bar->GetComponent<Platform::UIImage>(); image != nullptr && colors != nullptr)
            image->SetColor(colors->mainGradient.Evaluate(static_cast<float>(move.combo) / maxCombo));
        bar->SetActive(true);
        if (move.IsUndo()) {
            if (Platform::SceneNode* mark = Platform::Templates::Instantiate(scoreHistoryUndo, bar)) mark->SetActive(true);
        }
    }
}

void ScorePanel::OnDisable() {
    if (scoreHistoryPanel == nullptr) return;
    // Collected first: destroying while walking the children would skip some.
    std::vector<Platform::SceneNode*> bars;
    // Takes every child of the panel, so nothing but bars can be kept under it.
    for (Platform::SceneNode* child : scoreHistoryPanel->Node().Children()) bars.push_back(child);
    for (Platform::SceneNode* bar : bars) Platform::DestroyImmediate(bar);
}

}  // namespace Stackrise
