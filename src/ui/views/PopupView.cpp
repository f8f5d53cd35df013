// The popup view; see PopupView.h.
#include "ui/views/PopupView.h"

#include "events/EventDispatcher.h"
#include "events/InputEvents.h"
#include "platform/core/SceneNode.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/Text.h"

namespace Stackrise {

using Nuvik::EventsService::EventDispatcher;
using Nuvik::EventsService::InputDownEvent;

namespace {
// Both overloads accept null, so a popup built without a gap or one of the buttons needs no checks
// at the call sites.
void SetActive(Platform::SceneNode* node, bool active) {
    if (node != nullptr) node->SetActive(active);
}
void SetActive(Platform::Button* button, bool active) {
    if (button != nullptr) button->Node().SetActive(active);
}
}  // namespace

void PopupView::Show() {
    View::Show();
    // Clearing comes last and drops whatever an earlier Init left, so an Init made before this
    // Show is lost.
    Clear();
}

void PopupView::Hide() {
    View::Hide();
    Clear();
}

void PopupView::OnDestroy() {
    // Destruction may come without a Hide; the handler is bound to this object and would otherwise
    // outlive it.
    EventDispatcher::UnregisterEventHandler<InputDownEvent>(static_cast<const void*>(this));
}

void PopupView::Init(const std::string& text, Callback positiveResponse, Callback negativeResponse,
                     bool confirmAnywhere) {
    ShowText(text);  // steps 1 and 2
    SetActive(positiveButton, true);
    if (positiveButton != nullptr) {
        // Listeners add up: without the removal a second Init would make one click answer twice.
        positiveButton->OnClick().RemoveAllListeners();
        // The listener reads the stored callback at click time, not the parameter, which is moved
        // away below.
        if (positiveResponse) positiveButton->OnClick().AddListener([this] { SendPositiveResponse(); });
    }
    // Decided before the move further down, after which negativeResponse can no longer be relied
    // on to tell.
    const bool hasNegative = static_cast<bool>(negativeResponse);
    SetActive(space, hasNegative);
    SetActive(negativeButton, hasNegative);
    if (negativeButton != nullptr) {
        negativeButton->OnClick().RemoveAllListeners();
        if (hasNegative) negativeButton->OnClick().AddListener([this] { SendNegativeResponse(); });
    }
    positiveResponseCallback = std::move(positiveResponse);
    negativeResponseCallback = std::move(negativeResponse);
    if (confirmAnywhere) {
        // One handler however often Init runs: a second one would answer twice per touch and outlive Clear.
        EventDispatcher::UnregisterEventHandler<InputDownEvent>(static_cast<const void*>(this));
        EventDispatcher::RegisterEventHandler<InputDownEvent>(this, &PopupView::SendPositiveResponse);
    }
}

void PopupView::SetText(const std::string& text) {
    ShowText(text);
}

void PopupView::ShowText(const std::string& text) {
    // An empty text hides the whole box, so SetText with "" makes the frame vanish while the
    // buttons stay.
    SetActive(frame, !text.empty());
    if (bodyText != nullptr) bodyText->SetText(text);
}

void PopupView::Clear() {
    SetActive(frame, false);
    if (bodyText != nullptr) bodyText->SetText("");
    SetActive(positiveButton, false);
    SetActive(negativeButton, false);
    SetActive(space, false);
    // Forgetting the callbacks makes a late answer do nothing, since Answer returns on an empty
    // one.
    positiveResponseCallback = nullptr;
    negativeResponseCallback = nullptr;
    EventDispatcher::UnregisterEventHandler<InputDownEvent>(static_cast<const void*>(this));
}

void PopupView::SendPositiveResponse() {
    Answer(positiveResponseCallback);
}

void PopupView::SendNegativeResponse() {
    Answer(negativeResponseCallback);
}

void PopupView::Answer(const Callback& stored) {
    // Empty when Init got no callback or Clear has run since; a board touch on a popup without a
    // positive callback ends here too.
    if (!stored || IsClosing()) return;
    // A copy: the callback usually closes the popup, whose Clear forgets the stored one mid-call.
    const Callback callback = stored;
    // Kept as the last step: the callback may have cleared or refilled the popup, so no member is
    // read after it.
    callback();
}

}  // namespace Stackrise
