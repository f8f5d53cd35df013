// SkinsController: the steps of SetSkin in their order and what each applies, the statics, names read
// from lower-case files, text positions, value bars, reloads, and packages that are missing or cannot be
// read (skin 0, then the built-in skin, never half of a skin). Packages are written by the tests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/DataCenter.h"
#include "platform/core/BuildScope.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/render/Camera.h"
#include "platform/core/render/Material.h"
#include "platform/core/render/Sprite.h"
#include "platform/core/render/SpriteRenderer.h"
#include "platform/core/render/Texture.h"
#include "platform/core/ui/Canvas.h"
#include "platform/core/ui/UIImage.h"
#include "platform/core/StoredSettings.h"
#include "skins/BuiltInSkinAssets.h"
#include "skins/ISkinRefreshable.h"
#include "skins/SkinAssetsBundle.h"
#include "skins/SkinIcon.h"
#include "skins/SkinsController.h"
#include "support/GameWorldFixture.h"
#include "support/SkinPackageWriter.h"
#include "support/StreamingAssetsFolder.h"

namespace {

using Platform::ComponentRef;
using Platform::UIImage;
using Stackrise::SkinsController;
using TestSupport::Bytes;

// Each skin has its own shade, so the camera's red channel alone tells which package was applied.
constexpr float kClassic = 0.25f;  // camera background shade of each fixture skin
constexpr float kNeon = 0.5f;
constexpr float kPaper = 0.75f;
constexpr int kDivisor = 8;  // the fixture pictures at an eighth of their size: the names are what count

// A value bar: records what the scene showed when it was asked to take the new skin's pictures.
class RecordingBar : public Platform::Behaviour, public Stackrise::ISkinRefreshable {
public:
    // Values copied at the moment of the call, because the later steps of SetSkin change the scene
    // objects they were read from.
    struct Seen {
        Platform::Color camera;
        Platform::Vector2 scoreText;
        std::string upperBackground;
        std::size_t tiles = 0;
        std::string meter;
    };
    // Must be set before the first SetSkin, since RefreshSkin reads the scene through it without a
    // check.
    SkinsController* controller = nullptr;
    std::vector<Seen> seen;

    // Needs the new assets to be in place already, as it asks them for a picture. The upper
    // background may still have no sprite, which is recorded as an empty name.
    void RefreshSkin() override {
        const auto meter = SkinsController::SkinAssets()->GetSprite("meter_combo_1");
        const auto upper = controller->upperBackground->Sprite();
        seen.push_back({controller->mainCamera->BackgroundColor(),
                        controller->scoreText->GetRectTransform()->AnchoredPosition(),
                        upper ? upper->Name() : "", SkinsController::SkinTiles().size(),
                        meter ? meter->Name() : ""});
    }
};

// The sprite's name matters more than its pixels: the controller takes the skin's name from it and
// finds the package by that name in lower case.
std::shared_ptr<Platform::Sprite> Icon(const std::string& name) {
    return Platform::Sprite::Create(Platform::Texture::Solid(name, 2, 2, Platform::Color::White()), {0, 0, 2, 2},
                                    {0.5f, 0.5f}, 100.0f, name);
}

// Gives a missing sprite a readable name, so it shows up in a compared list instead of crashing
// the test.
std::string NameOf(const std::shared_ptr<Platform::Sprite>& sprite) {
    return sprite ? sprite->Name() : "(none)";
}

class SkinsTest : public TestSupport::GameWorldFixture {
protected:
    SkinsTest() { BuildScene(); }

    // The build scope holds back the creation of the components until this method ends, so the
    // controller has all its references before it is created.
    void BuildScene() {
        Platform::BuildScope build;
        auto& scene = engine.GetScene();
        auto& camera = scene.CreateNode("Main Camera").AddComponent<Platform::Camera>();
        auto& canvas = scene.CreateNode("Canvas");
        canvas.AddComponent<Platform::Canvas>();
        auto image = [&](const char* name) -> ComponentRef<UIImage> {
            auto& node = scene.CreateNode(name, &canvas);
            node.AddRectTransform();
            return &node.AddComponent<UIImage>();
        };
        auto text = [&](const char* name) -> Platform::NodeRef {
            auto& node = scene.CreateNode(name, &canvas);
            // Starts the texts at (7, 7), a position that none of the plates used here produces,
            // so a test can see whether SetSkin has already moved a text.
            node.AddRectTransform().SetAnchoredPosition({7, 7});
            return &node;
        };
        auto& world = scene.CreateNode("World");
        controller = &scene.CreateNode("Skins").AddComponent<SkinsController>();
        SkinsController& c = *controller;
        // The position in this list is the skin number: 0 is Classic, the fallback, 1 is Neon and
        // 2 is Paper.
        c.skins = {Icon("Classic"), Icon("Neon"), Icon("Paper")};
        c.mainCamera = &camera;
        // These materials are made here because SetSkin writes colours into existing ones, and the
        // tests read the colours back from them.
        c.normalTextMaterial = Platform::Material::Create();
        c.popupBackgroundMaterial = Platform::Material::Create();
        c.timeComboTextMaterial = Platform::Material::Create();
        c.upperBackground = image("Upper");
        c.centerBackground = image("Center");
        c.lowerBackground = image("Lower");
        c.boardBackground = &scene.CreateNode("Board", &world).AddComponent<Platform::SpriteRenderer>();
        c.dangerZone = &scene.CreateNode("Danger", &world).AddComponent<Platform::SpriteRenderer>();
        c.scoreText = text("Score");
        c.timeText = text("Time");
        c.comboText = text("Combo");
        // Pairs each image field with a node name through a pointer to member, so one loop fills
        // them all. A new picture target has to be added here and in Shown(), or it stays unset or
        // unchecked.
        for (auto [field, name] : std::initializer_list<std::pair<ComponentRef<UIImage> SkinsController::*, const char*>>{
                 {&SkinsController::textButton, "TextButton"}, {&SkinsController::cancelIcon, "Cancel"},
                 {&SkinsController::confirmIcon, "Confirm"}, {&SkinsController::undoIcon, "Undo"},
                 {&SkinsController::forwardIcon, "Forward"}, {&SkinsController::menuIcon, "Menu"},
                 {&SkinsController::optionsIcon, "Options"}, {&SkinsController::optionsIconOn, "OptionsOn"},
                 {&SkinsController::scoreIcon, "ScoreTab"}, {&SkinsController::scoreIconOn, "ScoreTabOn"},
                 {&SkinsController::skinsIcon, "SkinsTab"}, {&SkinsController::skinsIconOn, "SkinsTabOn"},
                 {&SkinsController::tabBottom, "TabBottom"}, {&SkinsController::soundIcon, "Sound"},
                 {&SkinsController::soundIconOn, "SoundOn"}, {&SkinsController::musicIcon, "Music"},
                 {&SkinsController::musicIconOn, "MusicOn"}})
            c.*field = image(name);

        // Three bars cover the refresh rule: this one is active and enabled, the next sits on an
        // inactive node, and the last is itself disabled. Only the first may be refreshed.
        bar = &scene.CreateNode("Bar").AddComponent<RecordingBar>();
        bar->controller = controller;
        auto& hiddenNode = scene.CreateNode("HiddenBar");
        hiddenBar = &hiddenNode.AddComponent<RecordingBar>();
        hiddenBar->controller = controller;
        hiddenNode.SetActive(false);
        disabledBar = &scene.CreateNode("DisabledBar").AddComponent<RecordingBar>();
        disabledBar->controller = controller;
        disabledBar->SetEnabled(false);
    }

    // The file name is used as given, so callers pass it in lower case, as the controller will
    // look for it. Writing the same name again replaces the package, which the broken-package test
    // relies on.
    void WriteSkin(const std::string& file, float shade) {
        TestSupport::WriteSkinPackage(assets / file, TestSupport::FullSkin(STACKRISE_SOURCE_DIR, shade, TestSupport::PictureStyle::Flat, kDivisor));
    }

    // Each fixture skin is told apart by its red value, so one channel is enough. The camera
    // reference must be alive.
    [[nodiscard]] static float Camera(const SkinsController& c) { return c.mainCamera->BackgroundColor().r; }
    // Returns the errors in the order they were logged and leaves out warnings. It covers
    // everything since the log was last cleared, so a test with several steps clears it before the
    // step it wants to count.
    [[nodiscard]] static std::vector<std::string> ErrorsLogged() {
        std::vector<std::string> errors;
        for (const auto& entry : Platform::Log::Recent())
            if (entry.level == Platform::LogLevel::Error) errors.push_back(entry.message);
        return errors;
    }
    // Every picture the controller shows, by target, as "<target>=<sprite name>".
    [[nodiscard]] std::vector<std::string> Shown() const {
        const SkinsController& c = *controller;
        std::vector<std::string> shown;
        // Holds pointers to the references, so nothing is copied out of the controller until the
        // sprite's name is read.
        for (const auto& [name, image] : std::vector<std::pair<const char*, const ComponentRef<UIImage>*>>{
                 {"upper", &c.upperBackground}, {"center", &c.centerBackground}, {"lower", &c.lowerBackground},
                 {"text", &c.textButton}, {"cancel", &c.cancelIcon}, {"confirm", &c.confirmIcon},
                 {"undo", &c.undoIcon}, {"forward", &c.forwardIcon}, {"menu", &c.menuIcon},
                 {"options", &c.optionsIcon}, {"optionsOn", &c.optionsIconOn}, {"score", &c.scoreIcon},
                 {"scoreOn", &c.scoreIconOn}, {"skins", &c.skinsIcon}, {"skinsOn", &c.skinsIconOn},
                 {"tabBottom", &c.tabBottom}, {"sound", &c.soundIcon}, {"soundOn", &c.soundIconOn},
                 {"music", &c.musicIcon}, {"musicOn", &c.musicIconOn}})
            shown.push_back(std::string(name) + "=" + NameOf((*image)->Sprite()));
        shown.push_back("board=" + NameOf(c.boardBackground->Sprite()));
        shown.push_back("danger=" + NameOf(c.dangerZone->Sprite()));
        for (const auto& tile : SkinsController::SkinTiles()) shown.push_back("tile=" + NameOf(tile));
        return shown;
    }

    // Built from the base fixture's folder, which exists by then because a base class is
    // constructed before the members of the derived one.
    TestSupport::StreamingAssetsFolder assets{folder / "assets"};
    SkinsController* controller = nullptr;
    RecordingBar* bar = nullptr;
    RecordingBar* hiddenBar = nullptr;
    RecordingBar* disabledBar = nullptr;
};

TEST_F(SkinsTest, SetSkinAppliesEveryStepInItsOrder) {
    WriteSkin("classic", kClassic);
    // Has to be read before the first SetSkin, because the statics hold a skin from then on.
    EXPECT_EQ(SkinsController::SkinAssets(), nullptr) << "no skin before the first is set";
    EXPECT_TRUE(SkinsController::SkinTiles().empty());
    controller->SetSkin(0);
    SkinsController& c = *controller;

    // 3-4: the colours, before the value bars are refreshed (5), which come before the texts (6), the
    // pictures (7) and the tiles (8).
    ASSERT_EQ(bar->seen.size(), 1u);
    EXPECT_FLOAT_EQ(bar->seen[0].camera.r, kClassic);
    // Still the starting position: the text is moved only after the bars have been refreshed, and
    // the check further down finds it at (0, 0).
    EXPECT_EQ(bar->seen[0].scoreText, (Platform::Vector2{7, 7}));
    // An empty name means the backgrounds had no picture yet, and the zero below that the tiles
    // had not been collected, which puts both steps after the refresh.
    EXPECT_EQ(bar->seen[0].upperBackground, "");
    EXPECT_EQ(bar->seen[0].tiles, 0u);
    EXPECT_EQ(bar->seen[0].meter, "meter_combo_1") << "the bar reads the new skin's assets";
    EXPECT_TRUE(hiddenBar->seen.empty()) << "inactive value bars are not refreshed";
    EXPECT_TRUE(disabledBar->seen.empty());

    EXPECT_FLOAT_EQ(Camera(c), kClassic);
    EXPECT_EQ(c.popupBackgroundMaterial->Color(), (Platform::Color{0.9f, 0.8f, 0.7f, 0.5f}));
    EXPECT_EQ(c.normalTextMaterial->Color(), (Platform::Color{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_EQ(c.timeComboTextMaterial->Color(), (Platform::Color{1.0f, 0.5f, 0.0f, 1.0f}));
    ASSERT_NE(SkinsController::SkinColors(), nullptr);
    // Reads the gradient at its end, so the whole gradient has to arrive with the skin and not
    // just the single colours.
    EXPECT_EQ(SkinsController::SkinColors()->mainGradient.Evaluate(1.0f), (Platform::Color{0, 0, 1, 1}));
    // 6: margins are the same on every side of the fixture's plates: centred.
    EXPECT_EQ(c.scoreText->GetRectTransform()->AnchoredPosition(), (Platform::Vector2{0, 0}));
    // 7 and 8: every target, sound and music icons both from their one picture, tiles in order.
    EXPECT_EQ(Shown(), (std::vector<std::string>{
                           "upper=bg_upper", "center=bg_center", "lower=bg_lower", "text=button_text",
                           "cancel=button_no", "confirm=button_yes", "undo=button_undo",
                           "forward=button_forward", "menu=button_options", "options=tab_options_off",
                           "optionsOn=tab_options_on", "score=tab_score_off", "scoreOn=tab_score_on",
                           "skins=tab_skins_off", "skinsOn=tab_skins_on", "tabBottom=tab_bottom",
                           "sound=button_sound", "soundOn=button_sound", "music=button_music",
                           "musicOn=button_music", "board=bg_center", "danger=danger_zone", "tile=tile_1",
                           "tile=tile_2", "tile=tile_3", "tile=tile_4", "tile=tile_5"}));
    // The board takes its material from the package as well as its sprite, and the name, shader,
    // colour and float property are all checked on the shared material.
    const auto& material = c.boardBackground->SharedMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->Name(), "BackgroundMat");
    EXPECT_EQ(material->ShaderName(), "Sprites/Default");
    EXPECT_FLOAT_EQ(material->Color().r, kClassic);
    EXPECT_FLOAT_EQ(material->GetFloat("_Glow"), 0.25f);
    // Three skins are counted although only one package was written: the count comes from the
    // icons, and no package is opened for it.
    EXPECT_EQ(SkinsController::SkinCount(), 3);
    EXPECT_EQ(SkinsController::SkinIcons()[1]->Name(), "Neon");
    EXPECT_TRUE(ErrorsLogged().empty());
}

TEST_F(SkinsTest, ACapitalisedNameReadsTheLowerCaseFile) {
    WriteSkin("classic", kClassic);
    WriteSkin("neon", kNeon);
    controller->SetSkin(1);  // icon "Neon"
    EXPECT_FLOAT_EQ(Camera(*controller), kNeon);
    // The name overload also goes through lower case, so the error names the file "paper" although
    // "PAPER" was asked for.
    controller->SetSkin("PAPER");  // no such file: skin 0
    EXPECT_FLOAT_EQ(Camera(*controller), kClassic);
    // One error in all, so the successful switch to Neon logged none.
    ASSERT_EQ(ErrorsLogged().size(), 1u);
    EXPECT_NE(ErrorsLogged()[0].find((assets / "paper").string()), std::string::npos) << ErrorsLogged()[0];
}

// The offset is half the difference of opposite margins: x = (left - right) / 2 = (10 - 2) / 2 = 4
// and y = (bottom - top) / 2 = (4 - 8) / 2 = -2. Without a sprite the text goes to the centre.
TEST_F(SkinsTest, TheTextPositionCentresOnTheOpaquePart) {
    auto sprite = Icon("plate");
    sprite->SetMargins({.left = 10, .right = 2, .top = 8, .bottom = 4});
    EXPECT_EQ(SkinsController::GetTextPosition(sprite.get()), (Platform::Vector2{4, -2}));
    EXPECT_EQ(SkinsController::GetTextPosition(nullptr), (Platform::Vector2{0, 0}));

    // A plate with a wider margin on the left and at the bottom moves its text right and up.
    auto content = TestSupport::FullSkin(STACKRISE_SOURCE_DIR, kClassic, TestSupport::PictureStyle::Flat, kDivisor);
    // The margins are 20 on the left, 0 at the top, 10 on the right and 6 at the bottom, which
    // gives x = (20 - 10) / 2 = 5 and y = (6 - 0) / 2 = 3.
    content.extra["text_time.png"] = TestSupport::PngPicture(300, 118, 20, 0, 10, 6);
    TestSupport::WriteSkinPackage(assets / "classic", content);
    controller->SetSkin(0);
    EXPECT_EQ(controller->timeText->GetRectTransform()->AnchoredPosition(), (Platform::Vector2{5, 3}));
}

TEST_F(SkinsTest, SettingTheSameSkinAgainReloadsItWhole) {
    WriteSkin("classic", kClassic);
    controller->SetSkin(0);
    // Keeping this pointer holds the old bundle in memory after the controller drops it, so its
    // unloaded state can be checked and the new bundle cannot reuse its address.
    const auto first = std::dynamic_pointer_cast<Stackrise::SkinAssetsBundle>(SkinsController::SkinAssets());
    ASSERT_NE(first, nullptr);
    // Held for the same reason: while this sprite is alive, a different pointer later proves that
    // a new sprite was made.
    const auto firstTile = SkinsController::SkinTile(0);
    controller->SetSkin(0);
    const auto second = std::dynamic_pointer_cast<Stackrise::SkinAssetsBundle>(SkinsController::SkinAssets());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(first->IsLoaded()) << "the previous package is unloaded";
    EXPECT_EQ(first->GetSprite("tile_1"), nullptr);
    EXPECT_NE(SkinsController::SkinTile(0), firstTile) << "the pictures are taken again";
    EXPECT_EQ(SkinsController::SkinTile(0), second->GetSprite("tile_1"));
    // One refresh for each call: asking for the current skin is not short-cut.
    EXPECT_EQ(bar->seen.size(), 2u);
}

// The fallback has two stages, the requested skin to skin 0 and skin 0 to the built-in skin, and
// each package that fails leaves one error.
TEST_F(SkinsTest, AMissingPackageGivesSkinZeroAndThenTheBuiltInSkin) {
    WriteSkin("classic", kClassic);
    controller->SetSkin(1);  // no "neon"
    EXPECT_FLOAT_EQ(Camera(*controller), kClassic);
    auto errors = ErrorsLogged();
    ASSERT_EQ(errors.size(), 1u);
    // Searching from position 0 and expecting 0 checks that the message begins with this text, not
    // merely that it contains it.
    EXPECT_EQ(errors[0].rfind("SKINS: cannot open asset package '" + (assets / "neon").string() + "'", 0), 0u)
        << errors[0];
    EXPECT_NE(errors[0].find("-> skin 0 'Classic'"), std::string::npos) << errors[0];

    std::filesystem::remove(assets / "classic");
    // Without this the error from the first part would be counted again below.
    Platform::Log::ClearRecent();
    controller->SetSkin(1);
    errors = ErrorsLogged();
    // The first error is for "neon" and the second for "classic", in the order they were tried.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find((assets / "classic").string()), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("-> the built-in skin"), std::string::npos) << errors[1];
    EXPECT_NE(std::dynamic_pointer_cast<Stackrise::BuiltInSkinAssets>(SkinsController::SkinAssets()), nullptr);
    EXPECT_EQ(Camera(*controller), Stackrise::BuiltInSkinAssets::Colors().cameraBackground.r);
    // The built-in skin has to supply as many tiles as the packages do, and none of them may be
    // null.
    ASSERT_EQ(SkinsController::SkinTiles().size(), 5u);
    for (const auto& tile : SkinsController::SkinTiles()) EXPECT_NE(tile, nullptr);
    // The component is switched off when the skin has no picture for it, so the picture of the
    // previous skin does not stay on screen. The text button has one in the built-in skin and
    // stays on.
    EXPECT_FALSE(controller->upperBackground->Enabled()) << "a picture the skin lacks shows nothing";
    EXPECT_TRUE(controller->textButton->Enabled());

    Platform::Log::ClearRecent();
    controller->SetSkin(0);  // skin 0 itself missing: straight to the built-in skin
    // One error, not two: when skin 0 is the one requested it is not tried a second time as its
    // own fallback.
    ASSERT_EQ(ErrorsLogged().size(), 1u);
    EXPECT_NE(ErrorsLogged()[0].find("-> the built-in skin"), std::string::npos);
}

// Every case breaks the package at a different stage of loading and expects the same end: one
// error that names the cause and the file, and skin 0 complete.
TEST_F(SkinsTest, APackageThatCannotBeReadWholeLeavesNothingOfItself) {
    const auto full = TestSupport::FullSkin(STACKRISE_SOURCE_DIR, kPaper, TestSupport::PictureStyle::Flat, kDivisor);
    // One way to break a package: a label for the failure output, the function that writes the
    // file, and a piece of the error it must cause.
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> write;
        const char* logged;
    };
    // The first entry begins with the zip signature, so looking at the first bytes alone would not
    // refuse it.
    const std::vector<Case> cases = {
        {"not a zip", [](const auto& file) { std::ofstream(file, std::ios::binary) << "PK\3\4 but not really"; },
         "cannot open asset package"},
        {"a picture that is not a PNG",
         [&](const auto& file) {
             // Works on a copy, so the damage of one case does not carry over into the next.
             auto content = full;
             // Only the start of a PNG signature, stored under the name of a picture the skin
             // needs, so the package opens and the failure comes from decoding.
             content.extra["tile_3.png"] = Bytes{0x89, 'P', 'N', 'G', 1, 2, 3};
             TestSupport::WriteSkinPackage(file, content);
         },
         "cannot decode asset 'tile_3.png'"},
        {"colours without a member",
         [&](const auto& file) {
             auto content = full;
             // The one colour given is Paper's shade, 0.75. If the loader applied what it had read
             // before noticing the gap, the camera would show it.
             content.colorsJson = R"({"cameraBackground": [0.75, 0.75, 0.75, 1]})";
             TestSupport::WriteSkinPackage(file, content);
         },
         "cannot read asset '_colors'"},
        {"no material",
         [&](const auto& file) {
             auto content = full;
             // With this text empty the package has no material, and the pictures and colours
             // being good must not be enough to load it.
             content.materialJson.clear();
             TestSupport::WriteSkinPackage(file, content);
         },
         "no asset 'BackgroundMat'"},
        {"too many pictures",
         [&](const auto& file) {
             auto content = full;
             // The loop runs up to and including the limit, so it adds one picture more than
             // allowed even before the table's own sprites are counted.
             for (std::size_t i = 0; i <= Stackrise::SkinAssetsBundle::kMaxSprites; ++i)
                 content.sprites.push_back({"extra_" + std::to_string(i), 4, 4});
             TestSupport::WriteSkinPackage(file, content);
         },
         "pictures is more than the limit"},
        {"picture headers claiming more pixels than the limit",
         [&](const auto& file) {
             auto content = full;
             // Two 8192 x 8192 RGBA headers (256 MiB each) without the pixels: refused before decoding.
             const Bytes huge{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                              0, 0, 0x20, 0, 0, 0, 0x20, 0, 8, 6, 0, 0, 0, 0, 0, 0, 0};
             // The same header goes in under two names, because the limit is on the sum: 2 * 256
             // MiB = 512 MiB claimed by a few dozen bytes each.
             content.extra["huge_1.png"] = huge;
             content.extra["huge_2.png"] = huge;
             TestSupport::WriteSkinPackage(file, content);
         },
         "the pictures decode to more than the limit"},
    };
    WriteSkin("classic", kClassic);
    WriteSkin("neon", kNeon);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Starts every case from Neon, so that Classic's shade afterwards proves a change.
        // Otherwise the result of the case before could pass for this one's.
        controller->SetSkin(1);
        ASSERT_FLOAT_EQ(Camera(*controller), kNeon);
        // Held across the next switch, to check at the end that the controller unloaded it.
        const auto neon = SkinsController::SkinAssets();
        test.write(assets / "paper");
        // Cleared after the package is written and right before the switch, so the single error
        // counted below belongs to the broken package.
        Platform::Log::ClearRecent();

        // The shade read afterwards tells the outcomes apart: 0.25 is skin 0, 0.5 would mean that
        // Neon stayed, and 0.75 that part of the broken package was applied.
        controller->SetSkin(2);
        const auto errors = ErrorsLogged();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(test.logged), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find((assets / "paper").string()), std::string::npos) << errors[0];
        // Skin 0 whole: its colours and every one of its pictures, nothing of the broken package.
        EXPECT_FLOAT_EQ(Camera(*controller), kClassic);
        // The checks compare pointers with this bundle's own sprites, so a picture of the same
        // name from another package would not pass.
        const auto classic = SkinsController::SkinAssets();
        EXPECT_EQ(controller->upperBackground->Sprite(), classic->GetSprite("bg_upper"));
        EXPECT_EQ(controller->boardBackground->SharedMaterial(), classic->GetBackgroundMaterial());
        // Tile indices count from 0 and the names from 1: index 4 is "tile_5".
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(SkinsController::SkinTile(i), classic->GetSprite("tile_" + std::to_string(i + 1)));
        EXPECT_EQ(neon->GetSprite("tile_1"), nullptr) << "the skin before was let go";
    }
}

// Numbers 0 to 2 are valid here, so 7 is replaced before any package is looked for. The single
// error speaks of the number and not of a file.
TEST_F(SkinsTest, ASkinNumberOutsideTheSkinsGivesSkinZero) {
    WriteSkin("classic", kClassic);
    controller->SetSkin(7);
    EXPECT_FLOAT_EQ(Camera(*controller), kClassic);
    ASSERT_EQ(ErrorsLogged().size(), 1u);
    EXPECT_EQ(ErrorsLogged()[0], "SKINS: skin number 7 is not one of the 3 skins -> skin 0");
}

TEST_F(SkinsTest, TheDataCenterAppliesTheStoredSkinThroughTheScene) {
    WriteSkin("classic", kClassic);
    WriteSkin("neon", kNeon);
    // The stored text has to be in place before the player data is loaded, since loading reads it
    // and applies the skin at once.
    Platform::StoredSettings::SetString(Stackrise::DataCenter::kPlayerDataKey, R"({"skinId": 1, "unlockedSkins": 2})");
    Stackrise::DataCenter::LoadPlayerData();
    EXPECT_FLOAT_EQ(Camera(*controller), kNeon);
    // Changing the skin through the player data reaches the controller in the scene too, with no
    // direct call from the test.
    Stackrise::DataCenter::PlayerData()->SetSkin(0);
    EXPECT_FLOAT_EQ(Camera(*controller), kClassic);
}

// SetSkin has to check each reference before using it and go on with the rest. The lower
// background, set after the missing camera and upper background, still gets its picture.
TEST_F(SkinsTest, ADestroyedTargetIsSkipped) {
    WriteSkin("classic", kClassic);
    // Destroys the whole node, and the image with it, while the next line removes only the camera
    // component and leaves its node. The reference reads as null once its component is gone.
    Platform::DestroyImmediate(&controller->upperBackground->Node());
    Platform::DestroyImmediate(controller->mainCamera.Get());
    controller->SetSkin(0);
    EXPECT_EQ(controller->upperBackground, nullptr);
    EXPECT_EQ(NameOf(controller->lowerBackground->Sprite()), "bg_lower");
}

}  // namespace

namespace {

// Covers the three outcomes of loading an icon: a good file, a file that is not a picture, and no
// file at all.
TEST(SkinIcon, AnIconIsNamedAfterItsSkinAndAMissingOneStandsInBlank) {
    Platform::Log::SetEchoToStderr(false);
    Platform::Log::ClearRecent();
    // The process id keeps test processes that run side by side out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("stackrise-icons-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto png = TestSupport::PngPicture(32, 24, 2, 2, 2, 2);
    // The stream is a temporary, so the file is closed at the end of the statement and complete
    // before LoadAll reads it.
    std::ofstream(folder / "neon.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                               static_cast<std::streamsize>(png.size()));
    std::ofstream(folder / "paper.png", std::ios::binary) << "not a picture";

    // "Neon" is read from neon.png, while the icon keeps the capitalised name. One icon comes back
    // per name in the given order, so an index in the result stays a skin number.
    const auto icons = Stackrise::SkinIcon::LoadAll(folder, {"Neon", "Paper", "Contrast"});
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_EQ(icons[0]->Name(), "Neon");
    EXPECT_EQ(icons[0]->TextureRect().width, 32.0f);
    EXPECT_EQ(icons[1]->Name(), "Paper");
    EXPECT_EQ(icons[2]->Name(), "Contrast");
    // Each matching warning adds 1. Paper and Contrast give one each, so 2 also means that Neon
    // caused none.
    int warnings = 0;
    for (const auto& entry : Platform::Log::Recent())
        warnings += entry.level == Platform::LogLevel::Warning && entry.message.rfind("SKINS: icon '", 0) == 0 &&
                    entry.message.ends_with("-> a blank icon");
    EXPECT_EQ(warnings, 2);
    std::filesystem::remove_all(folder);
}

}  // namespace
