// The in-game view; see GameView.h.
#include "ui/views/GameView.h"

#include "audio/SoundManager.h"
#include "presentation/BoardController.h"

namespace Stackrise {

// Ties the board's pause state and the music filter to the view's visibility. Show and Hide run
// the base View step first, then Apply, which skips whichever of board or mixer is absent.
void GameView::Show() {
    View::Show();
    Apply(false, kOpenCutoff);
}

void GameView::Hide() {
    View::Hide();
    Apply(true, kMuffledCutoff);
}

void GameView::Apply(bool paused, float cutoff) {
    if (BoardController* board = BoardController::Instance()) board->SetIsPaused(paused);
    if (SoundManager* sound = SoundManager::Instance(); sound != nullptr && sound->audioMixer != nullptr)
        sound->audioMixer->SetFloat(SoundManager::kMusicCutoffFreq, cutoff);
}

}  // namespace Stackrise
