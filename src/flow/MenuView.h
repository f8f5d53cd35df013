// MenuView: the menu's view as far as the game's flow needs it — it is opened (a normal view) when a
// counted game ends, records how often it was asked for and in which mode, and shows the result of the
// game that ended (its title, "Time's up!" or "Game over", and the score) with a "play again" control
// that closes it the way the menu does after a game: the game controller's OnMatchEnd. The menu's tabs
// and panels replace its content later; the mode and the closing rule stay.
// The look: a shade over the board, a card in the skin's popup colour, the skin's text button plate;
// texts localized (MenuView::Build).
// Depends on ui/views (View, SkinnedImage, SkinnedText), game (DataCenter), the localization facade and
// platform/core.
#pragma once

#include "platform/core/Math.h"
#include "ui/views/View.h"

namespace Platform {
class Button;
class SceneNode;
class Text;
}  // namespace Platform

namespace Stackrise {

// The scene values of the menu view; layout in reference pixels of the 1080 × 1920 canvas.
struct MenuSettings {
    Platform::Vector2 cardSize{860.0f, 640.0f};
    float cardCentreY = 1040.0f;  // from the canvas's bottom
    Platform::Vector2 buttonSize{520.0f, 140.0f};
    float cornerRadius = 40.0f;  // of the card while no skin is loaded
    int titleFontSize = 84;
    int scoreCaptionFontSize = 40;
    int scoreFontSize = 110;
    int buttonFontSize = 54;
    Platform::Color shade{0.0f, 0.0f, 0.0f, 0.5f};             // over the board, under the card
    Platform::Color outline{1.0f, 1.0f, 1.0f, 0.22f};          // the card's rim, seen on every skin
    float outlineWidth = 5.0f;                                 // reference pixels
    Platform::Color backing{0.02f, 0.025f, 0.04f, 1.0f};       // under the card: the board never shows
                                                               // through the skins' see-through popup colour
    Platform::Color fallbackCard{0.04f, 0.06f, 0.11f, 0.92f};  // the card without a skin
    Platform::Color fallbackText = Platform::Color::White();
    Platform::Color fallbackAccent{0.97f, 0.81f, 0.24f, 1.0f};  // the button without a skin
    Platform::Color buttonText{0.08f, 0.08f, 0.1f, 1.0f};       // on the fallback button
};

class MenuView : public View {
public:
    enum class Mode { Options = 0, Replay = 1, GameOver = 2 };

    Platform::Text* titleText = nullptr;          // own subtree
    Platform::Text* scoreText = nullptr;          // own subtree
    Platform::Button* playAgainButton = nullptr;  // own subtree

    // Set by the caller right after loading the view.
    [[nodiscard]] Mode GetMode() const { return _mode; }
    void SetMode(Mode mode);

    // Base Show, then the ended game's result.
    void Show() override;
    // Closes the menu: after a game or a replay, the next game (OnMatchEnd); in the options, back to
    // the game view.
    void Close();

    // Times the menu was loaded in each mode (SetMode calls), and shown.
    [[nodiscard]] int Requests(Mode mode) const { return _requests[static_cast<int>(mode)]; }
    [[nodiscard]] int TimesShown() const { return _shown; }

    // Builds the (inactive) menu view under the view controller's node.
    static MenuView& Build(Platform::SceneNode& viewsRoot, const MenuSettings& settings = {});

private:
    Mode _mode = Mode::Options;
    int _requests[3] = {0, 0, 0};
    int _shown = 0;
};

}  // namespace Stackrise
