// Scene components that show the text of a key in a text label and refresh it when the culture or the
// key's entry changes. The per-label values (_localizationKey, _allCaps, _keepTextIfKeyNotFound,
// _autoRefresh) are authored in the scene through their setters before the component wakes.
// Depends on the engine core (Behaviour) and the facade.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "localization/ITextLabel.h"
#include "localization/Localization.h"
#include "platform/core/Component.h"

namespace Nuvik::Localization {

// Shows one key's text through the concrete class's Text/SetText.
class LocalizedTextBase : public ::Platform::Behaviour {
public:
    [[nodiscard]] virtual std::string Text() const = 0;
    virtual void SetText(std::string text) = 0;
    // Marks the component initialised; with `autoSetTextKey` shows the authored key's text.
    virtual void Init(bool autoSetTextKey);

    // Shows the text of `key`, formatted with `vars` when there are any.
    void SetTextKey(std::string key, std::vector<std::string> vars = {});
    // Shows the base text with {0}, {1}… replaced by `vars`; a text that does not fit its values is
    // shown unformatted (and logged).
    void FormatText(std::vector<std::string> vars);
    void Refresh();
    void AutoRefresh(bool force);
    void AutoRefresh(const std::vector<std::string>& entries);

    [[nodiscard]] bool AllCaps() const { return _allCaps; }
    void SetAllCaps(bool value);

    [[nodiscard]] const std::string& LocalizationKey() const { return _localizationKey; }
    void SetLocalizationKey(std::string key) {
        _localizationKey = std::move(key);
        _shownIsCurrent = false;
    }
    [[nodiscard]] bool KeepTextIfKeyNotFound() const { return _keepTextIfKeyNotFound; }
    void SetKeepTextIfKeyNotFound(bool value) { _keepTextIfKeyNotFound = value; }
    [[nodiscard]] bool AutoRefreshEnabled() const { return _autoRefresh; }
    void SetAutoRefresh(bool value) { _autoRefresh = value; }
    [[nodiscard]] const std::string& BaseText() const { return _baseText; }
    [[nodiscard]] bool IsInitialised() const { return _init; }

    ~LocalizedTextBase() override;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void OnEntriesChanged(const std::vector<std::string>& entries);
    void OnLocaleChanged(const CultureDefinition& newLocale);

private:
    std::string _localizationKey;
    bool _allCaps = false;
    bool _keepTextIfKeyNotFound = false;
    bool _autoRefresh = true;
    std::string _baseText;
    std::vector<std::string> _appliedParams;
    bool _init = false;
    HandlerId _entriesHandler = 0;
    HandlerId _localeHandler = 0;
    // Subscribed from the first OnEnable until OnDestroy: a view's texts are shown and hidden often, and
    // each subscription copies the event's whole handler list. While disabled a change only marks the
    // text out of date (below); the next OnEnable applies it.
    bool _subscribed = false;
    // The base text is what looking the key up gives now and no change has arrived since (known only
    // while subscribed): showing the text again would write nothing, so OnEnable skips the look-up.
    bool _shownIsCurrent = false;

    void Unsubscribe();
};

// A localized text over the text label on its own scene node.
class LocalizedText : public LocalizedTextBase {
public:
    using LabelFinder = std::function<ITextLabel*(::Platform::SceneNode& node)>;

    // How a LocalizedText finds its label; by default the node's component implementing ITextLabel. The
    // scene may install one that adapts the engine's UI text component. An empty finder restores the default.
    static void SetLabelFinder(LabelFinder finder);

    [[nodiscard]] std::string Text() const override;
    void SetText(std::string text) override;
    // Finds the label on the node, then initialises.
    void Init(bool autoSetTextKey) override;

private:
    ITextLabel* _textComponent = nullptr;
};

}  // namespace Nuvik::Localization
