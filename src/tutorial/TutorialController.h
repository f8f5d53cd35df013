// TutorialController: four one-time hints in popups during a new player's first counted games — at the
// start of the first game ("TUTO_01"), after its first and second turn that set the score ("TUTO_02",
// "TUTO_03") and at the first undo, manual or automatic ("TUTO_UNDO"). Whether each was shown is kept
// in the stored settings under its own key (kHints), apart from the profile, so each hint shows once
// per installation; the key is written and saved as the hint opens. Uncounted games (the automatic
// player's, replays) show none.
// The handlers are registered when the component is created, whatever the profile says: the profile is
// loaded later (by the game controller's start-up), so each handler tests PlayerData.isNewPlayer when
// it runs, and does nothing before a profile is loaded.
// A hint is the popup view loaded at once with its buttons, its positive answer closing the top view,
// and confirm anywhere: a touch on a board column closes it. The hints' strings are looked up at start
// (again after a change of language or entries) and the popup's text is told the pending ones, so their
// sizes are fitted while the scene loads and the frame a hint opens neither looks up nor fits a string.
// Depends on ui/views (ViewController, PopupView), game (DataCenter), the event service, the
// localization facade and platform/core (StoredSettings).
#pragma once

#include <array>
#include <atomic>
#include <string>

#include "localization/data/LocalizationEvent.h"
#include "platform/core/Component.h"

namespace Stackrise {

class TutorialController : public Platform::Behaviour {
public:
    // One hint: its stored-settings key, the value while it was not shown (also the default when the key
    // is absent), the value once shown, and its localization key.
    struct Hint {
        const char* settingsKey;
        int notShown;
        int shown;
        const char* textKey;
    };
    static constexpr Hint kFirstGame{"isFirstGame", 1, 0, "TUTO_01"};
    static constexpr Hint kFirstMove{"isFirstMove", 1, 0, "TUTO_02"};
    static constexpr Hint kSecondMove{"isSecondMove", 1, 0, "TUTO_03"};
    static constexpr Hint kUndo{"hasUsedUndo", 0, 1, "TUTO_UNDO"};
    static constexpr std::array<Hint, 4> kHints{kFirstGame, kFirstMove, kSecondMove, kUndo};

    // A game was started or restored: "TUTO_01" once.
    void HandleGameDataLoadedEvent();
    // The score was set by a turn or an undo: "TUTO_02", then "TUTO_03".
    void HandleScoreUpdateEvent();
    // An undo starts: "TUTO_UNDO" once.
    void HandleUndoStartEvent();

    // True when the hint has not been shown yet (by its stored key).
    [[nodiscard]] static bool IsPending(const Hint& hint);

protected:
    void Awake() override;
    // Gives the popup's text the hints still to show, so the loading frame fits them.
    void Start() override;
    void OnDestroy() override;

private:
    // A new player's counted game is running.
    [[nodiscard]] static bool HintsApply();
    // Opens the hint's popup and stores that it was shown.
    void Show(const Hint& hint);
    // The hint's text in the current language: looked up at start and again after the language or the
    // entries changed, so the frame a hint opens looks nothing up.
    [[nodiscard]] const std::string& TextOf(const Hint& hint);
    void LoadTexts();

    std::array<std::string, kHints.size()> _texts;  // in the order of kHints
    bool _textsLoaded = false;
    // Set by the localization's change events, which may come from another thread.
    std::atomic<bool> _textsStale{false};
    Nuvik::Localization::HandlerId _localeHandler = 0;
    Nuvik::Localization::HandlerId _entriesHandler = 0;
};

}  // namespace Stackrise
