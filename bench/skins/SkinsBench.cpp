// SetSkin of a full skin package — every sprite name of the table at its reference size, written once
// as a fixture — on a scene with every target of the skins controller, and the package read alone.
// Counters: the decoded pixels one loaded skin holds (its memory) and the package file's size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "platform/core/AssetPackage.h"
#include "platform/core/BuildScope.h"
#include "platform/core/EngineHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/render/Camera.h"
#include "platform/core/render/Material.h"
#include "platform/core/render/Sprite.h"
#include "platform/core/render/SpriteRenderer.h"
#include "platform/core/render/Texture.h"
#include "platform/core/ui/Canvas.h"
#include "platform/core/ui/UIImage.h"
#include "skins/SkinAssetsBundle.h"
#include "skins/SkinsController.h"
#include "support/SkinPackageWriter.h"

namespace {

using Stackrise::SkinsController;

// A temporary streaming folder holding the fixture package "classic".
struct Package {
    explicit Package(TestSupport::PictureStyle style) {
        std::random_device entropy;
        folder = std::filesystem::temp_directory_path() / ("stackrise-skins-bench-" + std::to_string(entropy()));
        TestSupport::WriteSkinPackage(folder / "classic", TestSupport::FullSkin(STACKRISE_SOURCE_DIR, 0.25f, style));
        Platform::AssetPackage::SetStreamingAssetsRoot(folder);
        fileBytes = static_cast<double>(std::filesystem::file_size(folder / "classic"));
    }
    ~Package() {
        Platform::AssetPackage::SetStreamingAssetsRoot({});
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    double fileBytes = 0;
};

Platform::ComponentRef<Platform::UIImage> Image(Platform::SceneNode& canvas) {
    auto& node = Platform::Engine::ActiveScene().CreateNode("Image", &canvas);
    node.AddRectTransform();
    return &node.AddComponent<Platform::UIImage>();
}

SkinsController& BuildScene(Platform::EngineHarness& engine) {
    Platform::BuildScope build;
    auto& scene = engine.GetScene();
    auto& canvas = scene.CreateNode("Canvas");
    canvas.AddComponent<Platform::Canvas>();
    auto& c = scene.CreateNode("Skins").AddComponent<SkinsController>();
    c.skins = {Platform::Sprite::Create(Platform::Texture::Solid("Classic", 2, 2, Platform::Color::White()),
                                        {0, 0, 2, 2}, {0.5f, 0.5f}, 100.0f, "Classic")};
    c.mainCamera = &scene.CreateNode("Camera").AddComponent<Platform::Camera>();
    c.normalTextMaterial = Platform::Material::Create();
    c.popupBackgroundMaterial = Platform::Material::Create();
    c.timeComboTextMaterial = Platform::Material::Create();
    for (auto* image : {&c.upperBackground, &c.centerBackground, &c.lowerBackground, &c.textButton, &c.cancelIcon,
                        &c.confirmIcon, &c.undoIcon, &c.forwardIcon, &c.menuIcon, &c.optionsIcon, &c.optionsIconOn,
                        &c.scoreIcon, &c.scoreIconOn, &c.skinsIcon, &c.skinsIconOn, &c.tabBottom, &c.soundIcon,
                        &c.soundIconOn, &c.musicIcon, &c.musicIconOn})
        *image = Image(canvas);
    c.boardBackground = &scene.CreateNode("Board").AddComponent<Platform::SpriteRenderer>();
    c.dangerZone = &scene.CreateNode("Danger").AddComponent<Platform::SpriteRenderer>();
    for (auto* text : {&c.scoreText, &c.timeText, &c.comboText}) {
        auto& node = scene.CreateNode("Text", &canvas);
        node.AddRectTransform();
        *text = &node;
    }
    return c;
}

// state.range(0): 0 gradient pictures (every pixel differs: the slowest to decode), 1 flat vector art.
TestSupport::PictureStyle StyleOf(const benchmark::State& state) {
    return state.range(0) == 0 ? TestSupport::PictureStyle::Gradient : TestSupport::PictureStyle::Flat;
}

void BM_SetSkinFullPackage(benchmark::State& state) {
    Platform::Log::SetEchoToStderr(false);
    Package package(StyleOf(state));
    Platform::EngineHarness engine;
    SkinsController& controller = BuildScene(engine);
    for (auto _ : state) controller.SetSkin(0);
    const auto bundle = std::dynamic_pointer_cast<Stackrise::SkinAssetsBundle>(SkinsController::SkinAssets());
    state.counters["heldMiB"] = bundle ? static_cast<double>(bundle->PixelBytes()) / (1 << 20) : -1.0;
    state.counters["sprites"] = bundle ? static_cast<double>(bundle->SpriteCount()) : -1.0;
    state.counters["packageKiB"] = package.fileBytes / 1024.0;
    SkinsController::ResetStatics();
}
BENCHMARK(BM_SetSkinFullPackage)->ArgName("flat")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadPackageOnly(benchmark::State& state) {
    Package package(StyleOf(state));
    for (auto _ : state) benchmark::DoNotOptimize(Stackrise::SkinAssetsBundle::Load("classic", 124.0f));
}
BENCHMARK(BM_LoadPackageOnly)->ArgName("flat")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
