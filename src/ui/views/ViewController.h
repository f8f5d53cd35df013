// ViewController: the one view stack of the game. It owns every view below its node (collected once
// when it wakes, inactive ones included, in scene order) and the stack of open views (currentViews,
// the last one on top). Screens change only through LoadView<T> and HideTopView:
//   - a normal view closes every open view (fade out over fadeTime, Hide, stack emptied), then is
//     pushed and fades in; an overlay (isOverlay) is pushed over the open views, which stay visible;
//   - only the top view's lower bar is visible and touchable;
//   - isInstant skips both fades, so the whole load happens inside the LoadView<T> call (without a frame
//     task); an overlay or a load over an empty stack is shown inside the call too (only its fade-in
//     follows);
//   - one load runs at a time: each LoadView<T> abandons the previous one where it stands.
// An overlay that is already open is not pushed a second time: it moves to the top and is shown
// again, so one HideTopView always closes it.
// Logs the error "Trying to call invalid view" for a class without a view, and the warning "Not enough
// views open" when HideTopView would close the last view.
// Depends on scene (SingletonBehaviour), View and platform/core (frame tasks, FadeGroup, time, log).
#pragma once

#include <typeinfo>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "scene/SingletonBehaviour.h"
#include "ui/views/View.h"

namespace Stackrise {

// The view stack.
class ViewController : public SingletonBehaviour<ViewController> {
public:
    static constexpr float kDefaultFadeTime = 0.5f;  // seconds of each fade-out and fade-in
    static constexpr const char* kInvalidViewMessage = "Trying to call invalid view";
    static constexpr const char* kNotEnoughViewsMessage = "Not enough views open";

    float fadeTime = kDefaultFadeTime;  // seconds
    // The open views, bottom first. The views live below the controller's node: plain pointers.
    std::vector<View*> currentViews;
    // Every view below the controller's node, filled once when the singleton wakes.
    std::vector<View*> views;

    // Opens the first view whose exact class is T (a subclass does not match) and returns it, for the
    // caller to configure; none (logged) when there is no such view, and nothing else changes then.
    template <class T>
    T* LoadView(bool showButtons, bool isInstant);
    // The load sequence as a frame task (LoadView<T> starts it for a load with fades; an instant load
    // runs the same steps inside the call, without a task).
    Platform::Task LoadView(View* newView, bool showButtons, bool isInstant);
    // Closes the top view without a fade and gives the view below its lower bar back; with fewer than
    // two open views it only logs the warning.
    void HideTopView();

    // Wakes every view that is not open (View::WakeAhead), for a loading frame: the frames that show
    // them later do not pay for their components' Awake.
    void WakeClosedViews();

    // The top view, or null when none is open.
    [[nodiscard]] View* TopView() const { return currentViews.empty() ? nullptr : currentViews.back(); }
    // True while the running load fades out the open views to close them and view is one of them.
    [[nodiscard]] bool IsClosing(const View& view) const;

protected:
    void OnSingletonAwake() override;

private:
    [[nodiscard]] View* FindView(const std::type_info& type) const;
    void StartLoad(View& view, bool showButtons, bool isInstant);
    // The load without fades, all inside the call.
    void LoadInstantly(View& newView, bool showButtons);
    // Hides every open view and empties the stack.
    void CloseAll();
    // Puts the view on top (once), invisible with its lower bar off, and shows it.
    void Push(View& newView);
    // The view fully opaque, its lower bar visible and touchable when showButtons.
    void Reveal(View& newView, bool showButtons);

    bool _fadingOut = false;  // the running load is in its fade-out
};

template <class T>
T* ViewController::LoadView(bool showButtons, bool isInstant) {
    View* view = FindView(typeid(T));
    if (view == nullptr) {
        Platform::Log::Error(kInvalidViewMessage);
        return nullptr;
    }
    StartLoad(*view, showButtons, isInstant);
    return static_cast<T*>(view);
}

}  // namespace Stackrise
