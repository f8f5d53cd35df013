// GameView: the in-game view. The board itself is drawn by the world behind the canvas; this view holds
// the game's own controls in its lower bar (the undo and new-line buttons, GameButtons). Showing it
// lets the board run and opens the music's low-pass filter; hiding it pauses the board and muffles the
// music, so the music sounds distant whenever the game view is not open.
// Depends on View, presentation (BoardController) and audio (SoundManager's mixer).
#pragma once

#include "ui/views/View.h"

namespace Stackrise {

class GameView : public View {
public:
    static constexpr float kOpenCutoff = 22000.0f;   // Hz: "MusicCutoffFreq" while the game view is open
    static constexpr float kMuffledCutoff = 750.0f;  // Hz: "MusicCutoffFreq" while it is closed

    // Base Show, the board unpaused, the music filter open.
    void Show() override;
    // Base Hide, the board paused, the music muffled.
    void Hide() override;

private:
    static void Apply(bool paused, float cutoff);
};

}  // namespace Stackrise
