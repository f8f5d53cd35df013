// The view stack and its load sequence; see ViewController.h.
#include "ui/views/ViewController.h"

#include <algorithm>

#include "platform/core/Math.h"
#include "platform/core/SceneNode.h"
#include "platform/core/Time.h"
#include "platform/core/ui/FadeGroup.h"

namespace Stackrise {

namespace {

float Lerp(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

void SetLowerPanel(View& view, float alpha, bool interactable) {
    if (view.lowerPanel == nullptr) return;
    view.lowerPanel->SetAlpha(alpha);
    view.lowerPanel->SetInteractable(interactable);
}

}  // namespace

void ViewController::OnSingletonAwake() {
    views = GetComponentsInChildren<View>(true);
}

View* ViewController::FindView(const std::type_info& type) const {
    for (View* view : views) {
        if (view != nullptr && typeid(*view) == type) return view;
    }
    return nullptr;
}

void ViewController::StartLoad(View& view, bool showButtons, bool isInstant) {
    StopAllTasks();
    _fadingOut = false;
    // An instant load never waits, so it runs here without a frame task (no coroutine to set up). A
    // controller that cannot run tasks goes through StartTask, which refuses and logs as for any load.
    const bool canRunTasks = Node().ActiveInHierarchy() && !Node().IsBeingDestroyed() && !IsBeingDestroyed();
    if (isInstant && canRunTasks) {
        LoadInstantly(view, showButtons);
        return;
    }
    StartTask(LoadView(&view, showButtons, isInstant));
}

void ViewController::LoadInstantly(View& newView, bool showButtons) {
    for (View* open : currentViews) SetLowerPanel(*open, 0.0f, false);
    if (!newView.isOverlay) CloseAll();
    Push(newView);
    Reveal(newView, showButtons);
}

void ViewController::CloseAll() {
    const std::vector<View*> closing = currentViews;
    for (View* open : closing) open->Hide();
    currentViews.clear();
}

void ViewController::Push(View& newView) {
    // An overlay already open moves to the top instead of being there twice.
    std::erase(currentViews, &newView);
    currentViews.push_back(&newView);
    // Invisible, the lower bar untouchable until the load ends; then shown.
    if (newView.mainPanel != nullptr) newView.mainPanel->SetAlpha(0.0f);
    SetLowerPanel(newView, 0.0f, false);
    newView.Show();
}

void ViewController::Reveal(View& newView, bool showButtons) {
    // Fully shown; the lower bar only when asked for.
    if (newView.mainPanel != nullptr) newView.mainPanel->SetAlpha(1.0f);
    if (showButtons) SetLowerPanel(newView, 1.0f, true);
}

Platform::Task ViewController::LoadView(View* newView, bool showButtons, bool isInstant) {
    // 1. Close what is open: lower bars at once, then (for a normal view) the fade-out and Hide.
    if (!currentViews.empty()) {
        for (View* open : currentViews) SetLowerPanel(*open, 0.0f, false);
        if (!newView->isOverlay) {
            _fadingOut = true;
            for (float t = 0.0f; t < fadeTime && !isInstant;) {
                for (View* open : currentViews) {
                    if (open->mainPanel != nullptr) open->mainPanel->SetAlpha(Lerp(1.0f, 0.0f, t / fadeTime));
                }
                co_await Platform::WaitFrame{};
                t += Platform::Time::DeltaTime();
            }
            _fadingOut = false;
            CloseAll();
        }
    }
    // 2.-4. Pushed, invisible, shown.
    Push(*newView);
    // 5. Fade in.
    if (!isInstant) {
        for (float t = 0.0f; t < fadeTime;) {
            const float alpha = Lerp(0.0f, 1.0f, t / fadeTime);
            if (newView->mainPanel != nullptr) newView->mainPanel->SetAlpha(alpha);
            if (newView->lowerPanel != nullptr && showButtons) newView->lowerPanel->SetAlpha(alpha);
            co_await Platform::WaitFrame{};
            t += Platform::Time::DeltaTime();
        }
    }
    // 6.
    Reveal(*newView, showButtons);
}

void ViewController::HideTopView() {
    if (currentViews.size() < 2) {
        Platform::Log::Warning(kNotEnoughViewsMessage);
        return;
    }
    View* top = currentViews.back();
    currentViews.pop_back();
    top->Hide();
    SetLowerPanel(*currentViews.back(), 1.0f, true);
}

void ViewController::WakeClosedViews() {
    for (View* view : views) {
        if (view != nullptr &&
            std::find(currentViews.begin(), currentViews.end(), view) == currentViews.end())
            view->WakeAhead();
    }
}

bool ViewController::IsClosing(const View& view) const {
    // A load stopped from outside (the node deactivated) leaves the mark behind: only a running load counts.
    return _fadingOut && RunningTaskCount() > 0 &&
           std::find(currentViews.begin(), currentViews.end(), &view) != currentViews.end();
}

}  // namespace Stackrise
