// The menu's assembly; see MenuSceneBuilder.h.
#include "ui/menu/MenuSceneBuilder.h"

#include <string>

#include "platform/core/BuildScope.h"
#include "platform/core/Engine.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/core/Templates.h"
#include "platform/core/ui/Button.h"
#include "platform/core/ui/Canvas.h"
#include "platform/core/ui/FadeGroup.h"
#include "platform/core/ui/HorizontalLayout.h"
#include "platform/core/ui/Text.h"
#include "platform/core/ui/Toggle.h"
#include "platform/core/ui/UIImage.h"
#include "replay/ReplayPanel.h"
#include "skins/TileArt.h"
#include "ui/menu/DesktopKeys.h"
#include "ui/menu/MenuOpener.h"
#include "ui/menu/MenuView.h"
#include "ui/menu/OpenMenuButton.h"
#include "ui/menu/OptionsPanel.h"
#include "ui/menu/RestartButton.h"
#include "ui/menu/RewardsPanel.h"
#include "ui/menu/ScorePanel.h"
#include "ui/menu/SkinToggle.h"
#include "ui/menu/SkinsPanel.h"
#include "ui/menu/StatsPanel.h"
#include "ui/menu/UnlockCloud.h"
#include "ui/views/SkinnedImage.h"
#include "ui/views/ViewParts.h"

namespace Stackrise {
namespace {

using Platform::Color;
using Platform::SceneNode;
using Platform::TextAnchor;
using Platform::Vector2;
using ViewParts::Localize;
using ViewParts::Place;
using ViewParts::RectNode;
using ViewParts::SkinnedLabel;
using ViewParts::SkinnedPicture;
using ViewParts::StretchNode;

// Builds the menu's node tree in code and wires the references its components need. Small helpers
// make captions, icons, tabs and switches; one function per panel combines them, and BuildView
// puts the panels on a card behind three tabs. Pieces needed in varying number are registered as
// named templates and made later. Build runs it all: templates first, then the view, the game
// view's buttons, and last the opener and the desktop keys, which refer to what was built before.
// Siblings made later are drawn over earlier ones, so the order of creation is also the order of
// layers.
constexpr const char* kCloseGlyph = "\u2715";  // stands in for "button_no"
constexpr const char* kMenuGlyph = "\u2630";   // stands in for "button_options"
constexpr const char* kUndoGlyph = "\u21B6";   // the undo mark on a score bar
constexpr float kGlyphScale = 0.55f;           // glyph height per icon size

// Anchored at the top centre of the parent, y down from its top edge.
Place FromTop(float y, Vector2 size, float x = 0.0f) { return Place::At({0.5f, 1.0f}, {x, y}, size); }

// A stretched row across the parent, at y from its top.
Place Row(float y, float height, float inset = 0.0f) {
    // The anchors span the parent's width, so the size's x is a difference from that width: an
    // inset of 60 gives -120, which is 60 off each side.
    return {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, y}, {-2.0f * inset, height}};
}

// A text on node in the popup's text colour.
Platform::Text& Label(SceneNode& node, int size, bool bold, const MenuSettings& settings,
                      TextAnchor alignment = TextAnchor::MiddleCenter) {
    return SkinnedLabel(node, size, bold, SkinTextRole::OnPopup, settings.fallbackText, alignment);
}

// A localized caption in a rectangle of parent.
void Caption(const char* name, SceneNode& parent, const Place& place, const std::string& key, int size,
             bool bold, const MenuSettings& settings, TextAnchor alignment = TextAnchor::MiddleCenter) {
    SceneNode& node = RectNode(name, parent, place);
    Label(node, size, bold, settings, alignment);
    Localize(node, key, false);
}

// A round skin icon with a glyph in its place while no skin draws it.
Platform::UIImage& Icon(SceneNode& node, const char* sprite, const char* glyph, float size,
                        const MenuSettings& settings) {
    // A corner radius of half the size makes the fallback shape a circle.
    auto& image = SkinnedPicture(node, sprite, settings.fallbackButton, size * 0.5f, true);
    SceneNode& glyphNode = StretchNode("Glyph", node);
    // The font size follows the icon and is cut to a whole number: an icon of 160 gets a glyph of
    // 88.
    SkinnedLabel(glyphNode, static_cast<int>(size * kGlyphScale), true, SkinTextRole::Normal,
                 settings.fallbackText)
        .SetText(glyph);
    // The lookup is not checked for null: it relies on SkinnedPicture having put a SkinnedImage on
    // this node.
    node.GetComponent<SkinnedImage>()->fallbackContent = &glyphNode;
    return image;
}

// A tab: the skin's "off" picture, with the "on" picture as the toggle's check graphic.
Platform::Toggle& Tab(const char* name, SceneNode& row, float x, const char* off, const char* on,
                      const MenuSettings& settings) {
    SceneNode& node = RectNode(name, row, Place::At({0.5f, 0.5f}, {x, 0.0f}, settings.tabSize));
    auto& image = SkinnedPicture(node, off, settings.fallbackTab, settings.cornerRadius, true);
    // The "on" picture is a child stretched over the whole tab, so while checked it covers the
    // "off" picture.
    SceneNode& check = StretchNode("On", node);
    auto& onImage = SkinnedPicture(check, on, settings.fallbackTabOn, settings.cornerRadius, false);
    auto& toggle = node.AddComponent<Platform::Toggle>();
    toggle.SetTargetGraphic(&image);
    toggle.SetCheckGraphic(&onImage);
    return toggle;
}

// An on/off switch: a track showing "OFF", covered by the "ON" track while on.
Platform::Toggle& Switch(SceneNode& node, const MenuSettings& settings) {
    auto& track = node.AddComponent<Platform::UIImage>();
    track.SetColor(settings.switchOff);
    track.SetCornerRadius(settings.cornerRadius * 1.5f);
    // Made before the "On" node, so that node's track hides this word while the switch is on.
    SceneNode& offText = StretchNode("Off", node);
    SkinnedLabel(offText, settings.labelFontSize, true, SkinTextRole::Normal, settings.fallbackText);
    Localize(offText, "OFF", true);
    SceneNode& on = StretchNode("On", node);
    auto& onTrack = on.AddComponent<Platform::UIImage>();
    onTrack.SetColor(settings.switchOn);
    onTrack.SetCornerRadius(settings.cornerRadius * 1.5f);
    // The covering track lets touches through to the track below, which is the toggle's target
    // graphic in both states.
    onTrack.SetRaycastTarget(false);
    SceneNode& onText = StretchNode("Text", on);
    SkinnedLabel(onText, settings.labelFontSize, true, SkinTextRole::Normal, settings.fallbackText);
    Localize(onText, "ON", true);
    auto& toggle = node.AddComponent<Platform::Toggle>();
    toggle.SetTargetGraphic(&track);
    toggle.SetCheckGraphic(&onTrack);
    return toggle;
}

// A panel node over the card, inactive until its tab selects it.
template <class T>
T& PanelNode(const char* name, SceneNode& card, const char* titleKey) {
    SceneNode& node = StretchNode(name, card);
    auto& panel = node.AddComponent<T>();
    // T must have a titleKey, as every class derived from MenuPanel does.
    panel.titleKey = titleKey;
    node.SetActive(false);
    return panel;
}

// ---- the panels ----

OptionsPanel& BuildOptions(SceneNode& card, const MenuSettings& settings) {
    auto& panel = PanelNode<OptionsPanel>("OptionsPanel", card, "MENU_OPTIONS");
    // The order counts: row 0 gets the music glyph and becomes musicToggle, row 1 becomes
    // sfxToggle.
    const std::pair<const char*, const char*> rows[] = {{"button_music", "MUSIC"}, {"button_sound", "SOUND"}};
    Platform::Toggle* toggles[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        // The rows start at -120 and -340; with a height of 180 that leaves a gap of 40 between
        // them.
        SceneNode& row = RectNode(rows[i].second, panel.Node(), Row(-120.0f - 220.0f * static_cast<float>(i), 180.0f, 60.0f));
        SceneNode& icon = RectNode("Icon", row, Place::At({0.0f, 0.5f}, {80.0f, 0.0f}, {160.0f, 160.0f}));
        auto& picture = Icon(icon, rows[i].first, i == 0 ? "\u266B" : "\u266A", 160.0f, settings);
        // Icon makes a picture that takes touches; here it is mere decoration beside the switch.
        picture.SetRaycastTarget(false);
        // Starts 200 from the row's left edge and is 480 narrower than the row, so it ends 280
        // before the right edge, leaving room for the switch of 240.
        Caption("Label", row, {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {200.0f, 0.0f}, {-480.0f, 0.0f}}, rows[i].second,
                settings.valueFontSize, true, settings, TextAnchor::MiddleLeft);
        SceneNode& toggle = RectNode("Switch", row, Place::At({1.0f, 0.5f}, {-120.0f, 0.0f}, {240.0f, 110.0f}));
        toggles[i] = &Switch(toggle, settings);
    }
    panel.musicToggle = toggles[0];
    panel.sfxToggle = toggles[1];
    // Called once both toggle references are set.
    panel.BindToggles();
    return panel;
}

// A caption above a value, in a cell of a grid of cells.
Platform::Text& Figure(const char* name, SceneNode& parent, const Place& place, const std::string& key,
                       int valueSize, const MenuSettings& settings) {
    // Builds the cell and returns only the value's text, which the panel fills later; the caption
    // needs no further handling, as it is localized by its key.
    SceneNode& cell = RectNode(name, parent, place);
    const float height = place.size.y;
    // The caption takes the upper 38 percent of the cell and the value the other 62: in a cell 130
    // high, about 49 and 81.
    Caption("Caption", cell, Row(0.0f, height * 0.38f), key, settings.labelFontSize, false, settings);
    SceneNode& value = RectNode("Value", cell, Row(-height * 0.38f, height * 0.62f));
    return Label(value, valueSize, true, settings);
}

// Lays the sheet out from the top down: the score, a row of three figures, then the frame of the
// history chart. The chart's bars are not made here; the panel gets the area to put them in and
// the names of the templates to make them from.
ScorePanel& BuildScore(SceneNode& card, const MenuSettings& settings) {
    auto& panel = PanelNode<ScorePanel>("ScorePanel", card, "MENU_SCORE");
    SceneNode& root = panel.Node();
    constexpr float kColumn = 305.0f;  // reference pixels between the three figures' centres
    panel.scoreText = &Figure("Score", root, FromTop(-100.0f, {900.0f, 170.0f}), "SCORE_SHEET_SCORE",
                              settings.bigValueFontSize, settings);
    const char* keys[] = {"SCORE_SHEET_LINES", "SCORE_SHEET_BEST_COMBO", "SCORE_SHEET_UNDOS"};
    // Addresses of the panel's own members, so the loop can fill them. The entries must stay in
    // the same order as the keys above, since both are read with one index.
    Platform::Text** texts[] = {&panel.linesText, &panel.comboText, &panel.undosText};
    for (int i = 0; i < 3; ++i) {
        // Gives -305, 0 and 305. Each cell is 20 narrower than the column, which keeps neighbours
        // apart.
        const float x = (static_cast<float>(i) - 1.0f) * kColumn;
        *texts[i] = &Figure(keys[i], root, FromTop(-270.0f, {kColumn - 20.0f, 130.0f}, x), keys[i], settings.valueFontSize,
                            settings);
    }
    Caption("HistoryCaption", root, FromTop(-375.0f, {900.0f, 50.0f}), "SCORE_HISTORY", settings.labelFontSize,
            false, settings);
    SceneNode& track = RectNode("History", root, FromTop(-550.0f, {900.0f, 280.0f}));
    auto& backing = track.AddComponent<Platform::UIImage>();
    backing.SetColor(settings.barTrack);
    backing.SetCornerRadius(12.0f);
    backing.SetRaycastTarget(false);
    SceneNode& bars = StretchNode("Bars", track);
    // On a stretched rectangle a size delta of -20 means 10 off each side, so the bars get 880 by
    // 260 inside the track of 900 by 280.
    bars.GetRectTransform()->SetSizeDelta({-20.0f, -20.0f});
    panel.scoreHistoryPanel = bars.GetRectTransform();
    // These are template names, not nodes; they must match the names used in RegisterTemplates.
    panel.scoreHistoryBar = MenuSettings::kScoreBarTemplate;
    panel.scoreHistoryUndo = MenuSettings::kUndoMarkTemplate;
    return panel;
}

StatsPanel& BuildStats(ScorePanel& score, const MenuSettings& settings) {
    // Under the score sheet: the score tab shows the last game and the lifetime together.
    SceneNode& node = RectNode("StatsPanel", score.Node(), {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {}});
    // Not made by PanelNode, so the node is not deactivated itself: it appears and disappears with
    // the score sheet it hangs under.
    auto& panel = node.AddComponent<StatsPanel>();
    panel.titleKey = "MENU_STATS";
    Caption("Heading", node, FromTop(-745.0f, {900.0f, 60.0f}), "MENU_STATS", settings.headingFontSize, true,
            settings);
    // Each caption key is paired with the panel member that receives its text. The loop below has
    // a fixed bound of 8, so a new entry needs a new bound too.
    const std::pair<const char*, Platform::Text**> cells[] = {
        {"STATS_BEST_SCORE", &panel.highScore},     {"STATS_LAST_SCORE", &panel.lastScore},
        {"STATS_AVERAGE_SCORE", &panel.avgScore},   {"STATS_BEST_COMBO", &panel.highestCombo},
        {"STATS_GAMES_PLAYED", &panel.totalGames},  {"STATS_HOURS_PLAYED", &panel.totalTime},
        {"STATS_LINES_CLEARED", &panel.totalLines}, {"STATS_UNDOS", &panel.totalUndos}};
    for (int i = 0; i < 8; ++i) {
        // Two columns, filled row by row: even entries go left, odd ones right, and the
        // whole-number division i / 2 gives the row. Entry 5 lands at x 230 and y -850 - 270 =
        // -1120. A step of 135 leaves 10 between cells 125 high.
        const float x = i % 2 == 0 ? -230.0f : 230.0f;
        const float y = -850.0f - 135.0f * static_cast<float>(i / 2);
        *cells[i].second = &Figure(cells[i].first, node, FromTop(y, {440.0f, 125.0f}, x), cells[i].first,
                                   settings.valueFontSize, settings);
    }
    return panel;
}

// A bar's fill: anchored from the bar's left edge, its width set by its right anchor.
Platform::UIImage& Fill(const char* name, SceneNode& bar, float corner) {
    // Both horizontal anchors start at 0 and the size delta is zero, so the fill has no width
    // until its right anchor moves. On a bar 660 wide, a right anchor of 0.4 gives 264.
    SceneNode& node = RectNode(name, bar, {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {}, {}});
    auto& image = node.AddComponent<Platform::UIImage>();
    image.SetCornerRadius(corner);
    image.SetRaycastTarget(false);
    return image;
}

// Builds three blocks from the top down: progress to the next unlock, the skins and the replays.
// The SkinsPanel comes back through skinsOut, because the rewards panel itself keeps only the node
// that carries it.
RewardsPanel& BuildRewards(SceneNode& card, const MenuSettings& settings, SkinsPanel*& skinsOut) {
    auto& panel = PanelNode<RewardsPanel>("RewardsPanel", card, "MENU_REWARDS");
    SceneNode& root = panel.Node();
    panel.startAnimationTime = settings.startAnimationTime;
    panel.endAnimationTime = settings.endAnimationTime;
    panel.increaseProgressBarTime = settings.increaseProgressBarTime;
    panel.unlockWaitTime = settings.unlockWaitTime;
    panel.skinCloudFX = MenuSettings::kCloudTemplate;
    // Set before the progress block is built, as the unlock icon below starts with this same
    // sprite.
    panel.lockedSprite = TileArt::TileFace(settings.locked);

    SceneNode& progress = RectNode("Progress", root, FromTop(-170.0f, {920.0f, 280.0f}));
    panel.progressPanel = &progress;
    Caption("Heading", progress, Row(0.0f, 60.0f), "REWARDS_NEXT", settings.headingFontSize, true, settings);
    SceneNode& icon = RectNode("UnlockIcon", progress, Place::At({0.0f, 0.5f}, {100.0f, -30.0f}, {180.0f, 180.0f}));
    panel.unlockIcon = &icon.AddComponent<Platform::UIImage>();
    panel.unlockIcon->SetSprite(panel.lockedSprite);
    panel.unlockIcon->SetPreserveAspect(true);
    panel.unlockIcon->SetRaycastTarget(false);
    SceneNode& bar = RectNode("Bar", progress, Place::At({0.5f, 0.5f}, {110.0f, 0.0f}, {660.0f, 56.0f}));
    panel.fillBackground = &bar.AddComponent<Platform::UIImage>();
    panel.fillBackground->SetCornerRadius(28.0f);
    panel.fillBackground->SetRaycastTarget(false);
    // Made before "Current", so the current fill lies over it and only the part that reaches
    // beyond stays visible.
    panel.fillGained = &Fill("Gained", bar, 28.0f);
    panel.fillCurrent = &Fill("Current", bar, 28.0f);
    SceneNode& text = RectNode("UnlockText", progress, Place::At({0.5f, 0.5f}, {110.0f, -80.0f}, {660.0f, 70.0f}));
    panel.unlockText = &Label(text, settings.labelFontSize, true, settings);

    Caption("SkinsHeading", root, FromTop(-360.0f, {900.0f, 60.0f}), "MENU_SKINS", settings.headingFontSize, true,
            settings);
    SceneNode& skins = RectNode("SkinsPanel", root, FromTop(-520.0f, {920.0f, 230.0f}));
    auto& list = skins.AddComponent<SkinsPanel>();
    SceneNode& row = StretchNode("Skins", skins);
    // The toggles are made from the template later, in a number not known here, so a layout places
    // them instead of fixed positions.
    auto& layout = row.AddComponent<Platform::HorizontalLayout>();
    layout.SetSpacing(20.0f);
    list.skinsRoot = &row;
    list.skinToggleTemplate = MenuSettings::kSkinToggleTemplate;
    panel.skinsPanel = &skins;
    skinsOut = &list;

    Caption("ReplaysHeading", root, FromTop(-690.0f, {900.0f, 60.0f}), "MENU_REPLAYS", settings.headingFontSize,
            true, settings);
    // Fills what is left of the card: with the pivot at the top it starts 740 below the upper
    // edge, and being 770 shorter than the card it ends 30 above the lower one. The width leaves
    // 30 on each side.
    SceneNode& replays = RectNode("ReplaysPanel", root, {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -740.0f}, {-60.0f, -770.0f}});
    panel.replaysPanel = &replays;
    ReplayPanel::Build(replays);
    return panel;
}

// ---- templates ----

SceneNode& BuildScoreBar(SceneNode* parent) {
    // Sets neither size nor colour: both are left to the code that makes a bar from this template,
    // which also has to activate it.
    SceneNode& node = Platform::Engine::ActiveScene().CreateNode(MenuSettings::kScoreBarTemplate, parent);
    node.AddRectTransform();
    auto& image = node.AddComponent<Platform::UIImage>();
    image.SetCornerRadius(3.0f);
    image.SetRaycastTarget(false);
    node.SetActive(false);
    return node;
}

SceneNode& BuildUndoMark(SceneNode* parent, const MenuSettings& settings) {
    SceneNode& node = Platform::Engine::ActiveScene().CreateNode(MenuSettings::kUndoMarkTemplate, parent);
    // Above the bar's top, centred on it.
    auto& rect = node.AddRectTransform();
    // Anchoring to the middle of the parent's upper edge with the pivot at the mark's own bottom
    // keeps the mark 4 above the bar, however tall the bar is.
    rect.SetAnchorMin({0.5f, 1.0f});
    rect.SetAnchorMax({0.5f, 1.0f});
    rect.SetPivot({0.5f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 4.0f});
    rect.SetSizeDelta({36.0f, 36.0f});
    auto& text = node.AddComponent<Platform::Text>();
    text.SetText(kUndoGlyph);
    text.SetFontSize(32);
    text.SetBold(true);
    text.SetAlignment(TextAnchor::MiddleCenter);
    text.SetColor(settings.undoMark);
    node.SetActive(false);
    return node;
}

SceneNode& BuildSkinToggle(SceneNode* parent, const MenuSettings& settings) {
    SceneNode& node = Platform::Engine::ActiveScene().CreateNode(MenuSettings::kSkinToggleTemplate, parent);
    node.SetActive(false);  // wakes when Init shows it, with every reference below in place
    node.AddRectTransform();
    auto& skin = node.AddComponent<SkinToggle>();
    // The selection ring behind the icon, the check graphic of the toggle.
    SceneNode& ring = RectNode("Chosen", node, Place::At({0.5f, 0.5f}, {}, {210.0f, 210.0f}));
    auto& ringImage = ring.AddComponent<Platform::UIImage>();
    ringImage.SetColor(settings.fallbackTabOn);
    ringImage.SetCornerRadius(40.0f);
    ringImage.SetRaycastTarget(false);
    // At 180 inside the ring's 210, the icon leaves a rim of 15 visible on each side.
    SceneNode& iconNode = RectNode("Icon", node, Place::At({0.5f, 0.5f}, {}, {180.0f, 180.0f}));
    auto& icon = iconNode.AddComponent<Platform::UIImage>();
    icon.SetPreserveAspect(true);
    auto& toggle = node.AddComponent<Platform::Toggle>();
    toggle.SetTargetGraphic(&icon);
    toggle.SetCheckGraphic(&ringImage);
    // Made after the icon and of the same size, so it covers the icon exactly when it is shown; it
    // starts hidden.
    SceneNode& pie = RectNode("Pie", node, Place::At({0.5f, 0.5f}, {}, {180.0f, 180.0f}));
    pie.SetActive(false);
    skin.toggle = &toggle;
    skin.icon = &icon;
    skin.pie = &pie.AddComponent<Platform::UIImage>();
    skin.lockedSprite = TileArt::TileFace(settings.locked);
    SceneNode& mark = RectNode("Locked", node, Place::At({0.5f, 0.5f}, {}, {160.0f, 60.0f}));
    // Slightly smaller than the other labels, as the text has to fit a mark only 160 wide.
    SkinnedLabel(mark, settings.labelFontSize - 6, true, SkinTextRole::OnPopup, settings.fallbackText);
    Localize(mark, "SKIN_LOCKED", false);
    skin.lockedMark = &mark;
    return node;
}

// Builds a cloud of five overlapping discs scattered around the centre. Unlike the other three
// templates, this node is returned active.
SceneNode& BuildCloud(SceneNode* parent, const MenuSettings& settings) {
    SceneNode& node = Platform::Engine::ActiveScene().CreateNode(MenuSettings::kCloudTemplate, parent);
    node.AddRectTransform().StretchToParent();
    auto& cloud = node.AddComponent<UnlockCloud>();
    const Vector2 offsets[] = {{-50.0f, 20.0f}, {45.0f, 35.0f}, {0.0f, -40.0f}, {-20.0f, 60.0f}, {60.0f, -20.0f}};
    for (const Vector2 offset : offsets) {
        SceneNode& puff = RectNode("Puff", node, Place::At({0.5f, 0.5f}, offset, {150.0f, 150.0f}));
        auto& image = puff.AddComponent<Platform::UIImage>();
        image.SetColor(settings.cloud);
        // Half of the puff's 150, which makes it a disc.
        image.SetCornerRadius(75.0f);
        image.SetRaycastTarget(false);
        // The cloud keeps plain pointers to images on its own child nodes, in the order of the
        // offsets.
        cloud.puffs.push_back(&image);
    }
    return node;
}

// ---- the view and the game view's buttons ----

MenuView& BuildView(SceneNode& viewsRoot, const MenuSettings& settings, MenuScene& built) {
    // Builds from back to front: shade, header, tabs, card, panels. The references go to the view
    // as the parts are made, and the tabs are bound only at the end.
    SceneNode& root = StretchNode("MenuView", viewsRoot);
    auto& view = root.AddComponent<MenuView>();
    view.isOverlay = false;
    // There are two fade groups: this one on the root, and one on "Main", which holds everything
    // visible.
    view.inputGroup = &root.AddComponent<Platform::FadeGroup>();
    SceneNode& main = StretchNode("Main", root);
    view.mainPanel = &main.AddComponent<Platform::FadeGroup>();
    // The shade takes every touch: the board under the menu is not played.
    SkinnedPicture(StretchNode("Shade", main), "", settings.shade, 0.0f, true, false);
    SkinnedPicture(RectNode("UpperBand", main, {{0, 1}, {1, 1}, {0.5f, 1}, {}, {0.0f, 220.0f}}), "bg_upper",
                   settings.fallbackCard, 0.0f, false);

    SceneNode& title = RectNode("Title", main, FromTop(settings.titleY, {760.0f, 130.0f}));
    view.titleText = &SkinnedLabel(title, settings.titleFontSize, true, SkinTextRole::Normal, settings.fallbackText);
    SceneNode& close = RectNode("CloseButton", main,
                                Place::At({1.0f, 1.0f}, {-100.0f, settings.titleY}, {settings.iconSize, settings.iconSize}));
    view.closeButton = &close.AddComponent<Platform::Button>();
    view.closeButton->SetTargetGraphic(&Icon(close, "button_no", kCloseGlyph, settings.iconSize, settings));

    SceneNode& tabs = RectNode("Tabs", main, FromTop(settings.tabsY, {1080.0f, settings.tabSize.y}));
    view.togglesRoot = &tabs;
    view.scoreToggle = &Tab("ScoreTab", tabs, -settings.tabSpacing, "tab_score_off", "tab_score_on", settings);
    view.optionsToggle = &Tab("OptionsTab", tabs, 0.0f, "tab_options_off", "tab_options_on", settings);
    view.skinsToggle = &Tab("SkinsTab", tabs, settings.tabSpacing, "tab_skins_off", "tab_skins_on", settings);
    // The strip is placed half a tab's height plus half of its own 40 below the tabs' position.
    // Its fallback colour is fully transparent, so without a skin picture nothing shows.
    SkinnedPicture(RectNode("TabBottom", main, FromTop(settings.tabsY - settings.tabSize.y * 0.5f - 20.0f, {1080.0f, 40.0f})),
                   "tab_bottom", Color{0, 0, 0, 0}, 0.0f, false);

    // cardTop is an offset from the screen's top, negative when downward, and cardBottom the
    // margin to leave below. With a reference height of 1920, a cardTop of -400 and a cardBottom
    // of 100, the card would be 1420 high.
    const float cardHeight = Platform::Canvas::ReferenceHeight + settings.cardTop - settings.cardBottom;
    const Place cardPlace{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, settings.cardTop}, {settings.cardWidth, cardHeight}};
    // Shares the card's rectangle and is made first, so it lies exactly behind the card and shows
    // through wherever the card's picture is transparent.
    auto& under = RectNode("Backing", main, cardPlace).AddComponent<Platform::UIImage>();
    under.SetColor(settings.backing);
    under.SetCornerRadius(settings.cornerRadius);
    under.SetRaycastTarget(false);
    SceneNode& card = RectNode("Card", main, cardPlace);
    SkinnedPicture(card, "", settings.fallbackCard, settings.cornerRadius, true, true);

    built.options = &BuildOptions(card, settings);
    // Must come before BuildStats, which hangs its node under the score sheet.
    ScorePanel& score = BuildScore(card, settings);
    built.score = &score;
    built.stats = &BuildStats(score, settings);
    SkinsPanel* skins = nullptr;
    RewardsPanel& rewards = BuildRewards(card, settings, skins);
    built.rewards = &rewards;
    built.skins = skins;
    view.optionsPanel = built.options.Get();
    view.scorePanel = &score;
    view.rewardsPanel = &rewards;
    // Comes after the three toggles and the three panels are set on the view, since the binding
    // concerns both.
    view.BindTabs();
    // The menu starts hidden; it is deactivated only when the whole tree is in place.
    root.SetActive(false);
    return view;
}

// The in-game menu button at the left of the game view's lower bar; the new-line button raises its
// event through RestartButton.
void BuildGameButtons(const ViewsScene& views, const MenuSettings& settings, MenuScene& built) {
    GameView* game = views.gameView.Get();
    // Without a game view or its lower bar neither button is set up, and built.menuButton stays
    // empty, which Build allows for.
    if (game == nullptr || game->lowerPanel == nullptr) return;
    SceneNode& node = RectNode("MenuButton", game->lowerPanel->Node(),
                               Place::At({0.5f, 0.5f}, {settings.menuButtonX, 0.0f}, {settings.iconSize, settings.iconSize}));
    auto& button = node.AddComponent<Platform::Button>();
    button.SetTargetGraphic(&Icon(node, "button_options", kMenuGlyph, settings.iconSize, settings));
    auto& opener = node.AddComponent<OpenMenuButton>();
    opener.button = &button;
    built.menuButton = &opener;
    if (Platform::Button* next = views.newLineButton.Get()) {
        next->Node().AddComponent<RestartButton>();
        // Earlier listeners go first, so that a press runs RestartButton::Use alone. In the
        // reverse order the new listener would be removed too.
        next->OnClick().RemoveAllListeners();
        next->OnClick().AddListener([] { RestartButton::Use(); });
    }
}

}  // namespace

// The builders run later, whenever a template is instantiated. The lambdas therefore hold their
// own copy of the settings, as the reference passed in here may no longer be valid by then; the
// score bar needs no settings.
void MenuSceneBuilder::RegisterTemplates(const MenuSettings& settings) {
    Platform::Templates::Register(MenuSettings::kScoreBarTemplate, [](SceneNode* parent) -> SceneNode& { return BuildScoreBar(parent); });
    Platform::Templates::Register(MenuSettings::kUndoMarkTemplate,
                                  [settings](SceneNode* parent) -> SceneNode& { return BuildUndoMark(parent, settings); });
    Platform::Templates::Register(MenuSettings::kSkinToggleTemplate,
                                  [settings](SceneNode* parent) -> SceneNode& { return BuildSkinToggle(parent, settings); });
    Platform::Templates::Register(MenuSettings::kCloudTemplate,
                                  [settings](SceneNode* parent) -> SceneNode& { return BuildCloud(parent, settings); });
}

MenuScene MenuSceneBuilder::Build(const ViewsScene& views, const MenuSettings& settings) {
    // Done before the root is checked, so the templates are registered even when no menu is built.
    RegisterTemplates(settings);
    MenuScene built;
    SceneNode* root = views.root.Get();
    // Without a views root the result is returned with nothing filled in, so callers have to
    // expect empty references.
    if (root == nullptr) return built;
    // A named local, so the scope lasts until the function returns and covers all the building
    // below.
    const Platform::BuildScope build(Platform::Engine::ActiveScene());
    MenuView& view = BuildView(*root, settings, built);
    built.view = &view;
    BuildGameButtons(views, settings, built);
    // Sits on the views root and not on the menu's own node, which is inactive at this point.
    auto& opener = root->AddComponent<MenuOpener>();
    opener.menu = &view;
    built.opener = &opener;
    auto& keys = root->AddComponent<DesktopKeys>();
    keys.undoButton = views.undoButton;
    keys.newLineButton = views.newLineButton;
    // Left empty when no menu button was made; Esc then does nothing in the game, as DesktopKeys
    // skips an empty reference.
    if (OpenMenuButton* menuButton = built.menuButton.Get()) keys.menuButton = menuButton->button;
    keys.menu = &view;
    built.keys = &keys;
    return built;
}

}  // namespace Stackrise
