// PopupView: a text box (frame, with its bodyText) and up to two answer buttons (positive, negative,
// with a gap, space, between them). Init fills it and binds the answers; confirmAnywhere also lets any
// touch going down on a board column (InputDownEvent) answer positively. The popup never closes itself:
// the answer's callback decides (closing the top view, starting a game, closing a replay). Show and
// Hide clear it, so every load is followed by Init.
// Init with confirmAnywhere registers the board touch handler once however often it is called, and an
// answer does not act while the popup is being faded out (a double tap answers once).
// Depends on View, the event service and platform/core (Button, Text).
#pragma once

#include <functional>
#include <string>

#include "ui/views/View.h"

namespace Platform {
class Button;
class SceneNode;
class Text;
}  // namespace Platform

namespace Stackrise {

class PopupView : public View {
public:
    using Callback = std::function<void()>;

    // Nodes and components of the popup's own subtree.
    Platform::SceneNode* frame = nullptr;  // the text box
    Platform::Text* bodyText = nullptr;    // its text; may be absent
    Platform::Button* positiveButton = nullptr;
    Platform::Button* negativeButton = nullptr;
    Platform::SceneNode* space = nullptr;  // the gap between the two buttons
    Callback positiveResponseCallback;
    Callback negativeResponseCallback;

    // Base Show, then Clear.
    void Show() override;
    // Base Hide, then Clear.
    void Hide() override;
    // Shows text (the text box only for a text that is not empty), the positive button always, the
    // negative button and the gap only with a negative callback; binds the callbacks; with
    // confirmAnywhere a touch on the board answers positively.
    virtual void Init(const std::string& text, Callback positiveResponse, Callback negativeResponse,
                      bool confirmAnywhere);
    // Deactivates the text box and both buttons, empties the text, forgets the callbacks and drops the
    // board touch handler.
    virtual void Clear();
    // Replaces the text; buttons and callbacks stay.
    void SetText(const std::string& text);

    // Invoke the stored callback, if any (not while the popup is being faded out).
    void SendPositiveResponse();
    void SendNegativeResponse();

protected:
    void OnDestroy() override;

private:
    void Answer(const Callback& stored);
    void ShowText(const std::string& text);
};

}  // namespace Stackrise
