// IStartupMessagePresenter: how the data center shows a remote startup message. The game controller, a
// layer above, implements it; DataCenter finds it in the scene (Scene::FindFirstObjectImplementing,
// which wakes it first if needed). Standard library only.
#pragma once

#include <string>

namespace Stackrise {

// Shows a startup message over the views.
class IStartupMessagePresenter {
public:
    virtual ~IStartupMessagePresenter() = default;
    // Shows msg; block = it can never be dismissed.
    virtual void ShowStartupMessage(const std::string& msg, bool block) = 0;
};

}  // namespace Stackrise
