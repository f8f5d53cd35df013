// The localized text components.
#include "localization/engine/LocalizedText.h"

#include <mutex>

#include "localization/LocalizationUtils.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"

namespace Nuvik::Localization {

// Keeps a text label in step with a key: SetTextKey looks the key up, stores the result as the
// base text and writes it through the virtual SetText, and FormatText fills values into that base
// and remembers them so that Refresh can repeat both steps. The first OnEnable subscribes to the
// entry and locale events. While the component is disabled, those events only clear
// _shownIsCurrent, and the next OnEnable catches up. SetTextKey, FormatText and Start run Init
// themselves if it has not run yet.
void LocalizedTextBase::Init(bool autoSetTextKey) {
    _init = true;
    if (autoSetTextKey && !_localizationKey.empty()) SetTextKey(_localizationKey);
}

void LocalizedTextBase::SetTextKey(std::string key, std::vector<std::string> vars) {
    // Passing false keeps Init from first showing the authored key, which the next line replaces.
    if (!_init) Init(false);
    _localizationKey = std::move(key);
    const std::string text = Localization::GetString(_localizationKey);
    if (text != _baseText) {
        _baseText = text;
        // A look-up that returns the key itself counts as not found. With key "menu.play" and a
        // label already holding "Play", the base text becomes "Play", so later formatting and
        // capitals work on that.
        if (text == _localizationKey && _keepTextIfKeyNotFound) {
            std::string current = Text();
            if (!current.empty()) _baseText = std::move(current);
        }
        SetText(_allCaps ? LocalizationUtils::ToUpper(_baseText) : _baseText);
    }
    // With the look-up's own text as base, the same look-up would change nothing until a change arrives.
    _shownIsCurrent = _subscribed && _baseText == text;
    if (!vars.empty()) FormatText(std::move(vars));
}

void LocalizedTextBase::FormatText(std::vector<std::string> vars) {
    if (!_init) Init(true);
    std::string text;
    try {
        text = LocalizationUtils::FormatComposite(_baseText, vars);
    } catch (const FormatError& error) {
        ::Platform::Log::Warning("LOCALIZATION: text of " + _localizationKey + " does not fit its " +
                                 std::to_string(vars.size()) + " values (" + error.what() + ") -> shown unformatted");
        text = _baseText;
    }
    SetText(_allCaps ? LocalizationUtils::ToUpper(text) : text);
    // Stored unformatted so they can be applied to another culture's text, and moved last because
    // the warning above still needs their count.
    _appliedParams = std::move(vars);
}

// Both members are copied into by-value parameters, so the moves inside SetTextKey cannot empty
// their own source.
void LocalizedTextBase::Refresh() { SetTextKey(_localizationKey, _appliedParams); }

void LocalizedTextBase::AutoRefresh(bool force) {
    if (_init && (_autoRefresh || force)) Refresh();
}

void LocalizedTextBase::AutoRefresh(const std::vector<std::string>& entries) {
    if (!_init || !_autoRefresh) return;
    for (const std::string& entry : entries) {
        if (entry == _localizationKey) {
            Refresh();
            // One match is enough: a key listed twice still causes a single refresh.
            return;
        }
    }
}

void LocalizedTextBase::SetAllCaps(bool value) {
    _allCaps = value;
    if (value) SetText(LocalizationUtils::ToUpper(Text()));
    else SetText(_baseText);
}

void LocalizedTextBase::OnEntriesChanged(const std::vector<std::string>& entries) {
    // Cleared before the active check, so a hidden text also knows that it must be looked up on
    // its next showing.
    _shownIsCurrent = false;
    if (IsActiveAndEnabled()) AutoRefresh(entries);
}

void LocalizedTextBase::OnLocaleChanged(const CultureDefinition&) {
    _shownIsCurrent = false;
    if (IsActiveAndEnabled() && _init && _autoRefresh) Refresh();
}

void LocalizedTextBase::OnEnable() {
    if (!_subscribed) {
        _entriesHandler =
            Localization::EntriesChanged.Subscribe([this](const std::vector<std::string>& keys) { OnEntriesChanged(keys); });
        _localeHandler = Localization::LocaleChanged.Subscribe([this](const CultureDefinition& c) { OnLocaleChanged(c); });
        _subscribed = true;
    }
    // Values are formatted and written again on every showing; a plain text only when it is out of date.
    if (_init && _autoRefresh && (!_shownIsCurrent || !_appliedParams.empty()))
        SetTextKey(_localizationKey, _appliedParams);
}

void LocalizedTextBase::OnDestroy() {
    Unsubscribe();
}

LocalizedTextBase::~LocalizedTextBase() {
    Unsubscribe();  // released without OnDestroy (the scene torn down at exit): no handler may outlive it
}

void LocalizedTextBase::Unsubscribe() {
    // OnDestroy and the destructor both come here, so the second call must do nothing.
    if (!_subscribed) return;
    Localization::EntriesChanged.Unsubscribe(_entriesHandler);
    Localization::LocaleChanged.Unsubscribe(_localeHandler);
    _subscribed = false;
    _shownIsCurrent = false;
}

void LocalizedTextBase::Start() {
    if (!_init) Init(true);
}

namespace {

std::mutex& FinderMutex() {
    static std::mutex mutex;
    return mutex;
}

LocalizedText::LabelFinder& Finder() {
    static LocalizedText::LabelFinder finder;
    return finder;
}

}  // namespace

void LocalizedText::SetLabelFinder(LabelFinder finder) {
    std::lock_guard lock(FinderMutex());
    Finder() = std::move(finder);
}

std::string LocalizedText::Text() const { return _textComponent ? _textComponent->Text() : std::string(); }

void LocalizedText::SetText(std::string text) {
    if (_textComponent) _textComponent->SetText(std::move(text));
}

void LocalizedText::Init(bool autoSetTextKey) {
    LabelFinder finder;
    {
        std::lock_guard lock(FinderMutex());
        // Copied under the lock and called outside it, so a finder that calls SetLabelFinder does
        // not deadlock.
        finder = Finder();
    }
    _textComponent = finder ? finder(Node()) : Node().GetComponent<ITextLabel>();
    if (!_textComponent)
        ::Platform::Log::Warning("LOCALIZATION: " + DebugName() + " has no text label -> its text is not shown");
    // Must follow the label search: the base Init may write text at once, and SetText drops it
    // while there is no label.
    LocalizedTextBase::Init(autoSetTextKey);
}

}  // namespace Nuvik::Localization
