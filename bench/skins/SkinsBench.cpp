// SetSkin of a full skin package — every sprite name of the table at its reference size, written once
// as a fixture — on a scene with every target of the skins controller, and the package read alone.
// Counters: the decoded pixels one loaded skin holds (its memory) and the package file's size.
// Then a skin change among the four packages the build ships, as a pick in the menu makes it, beside its
// anchor: the same packages' pictures read with libzip and decoded with libpng on one thread, nothing
// else; the program ends with the change's time as a ratio of the anchor's.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zip.h>

#include <array>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "AnchorRatios.h"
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
        folder =
            std::filesystem::temp_directory_path() / ("stackrise-skins-bench-" + std::to_string(entropy()));
        TestSupport::WriteSkinPackage(folder / "classic",
                                      TestSupport::FullSkin(STACKRISE_SOURCE_DIR, 0.25f, style));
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
    for (auto* image :
         {&c.upperBackground, &c.centerBackground, &c.lowerBackground, &c.textButton, &c.cancelIcon,
          &c.confirmIcon,     &c.undoIcon,         &c.forwardIcon,     &c.menuIcon,   &c.optionsIcon,
          &c.optionsIconOn,   &c.scoreIcon,        &c.scoreIconOn,     &c.skinsIcon,  &c.skinsIconOn,
          &c.tabBottom,       &c.soundIcon,        &c.soundIconOn,     &c.musicIcon,  &c.musicIconOn})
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
BENCHMARK(BM_SetSkinFullPackage)
    ->ArgName("flat")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_LoadPackageOnly(benchmark::State& state) {
    Package package(StyleOf(state));
    for (auto _ : state) benchmark::DoNotOptimize(Stackrise::SkinAssetsBundle::Load("classic", 124.0f));
}
BENCHMARK(BM_LoadPackageOnly)->ArgName("flat")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The packages the build ships, in the order of the skins, and the skins' sprites named after them.
constexpr std::array<const char*, 4> kBuiltSkins = {"classic", "neon", "paper", "contrast"};
constexpr int kChanges = 20;  // five rounds through the four skins

std::filesystem::path BuiltAssets() {
    return std::filesystem::path(STACKRISE_BINARY_DIR) / "assets";
}

// Each iteration changes to the next of the built skins (the previous one let go, the next read whole
// and applied to every target).
void BM_SkinChangeBuiltPackages(benchmark::State& state) {
    Platform::Log::SetEchoToStderr(false);
    Platform::AssetPackage::SetStreamingAssetsRoot(BuiltAssets());
    Platform::EngineHarness engine;
    SkinsController& controller = BuildScene(engine);
    controller.skins.clear();
    for (const char* name : kBuiltSkins)
        controller.skins.push_back(
            Platform::Sprite::Create(Platform::Texture::Solid(name, 2, 2, Platform::Color::White()),
                                     {0, 0, 2, 2}, {0.5f, 0.5f}, 100.0f, name));
    int next = 0;
    for (auto _ : state) controller.SetSkin(next++ % int(kBuiltSkins.size()));
    const auto bundle = std::dynamic_pointer_cast<Stackrise::SkinAssetsBundle>(SkinsController::SkinAssets());
    if (!bundle) state.SkipWithError("the built skin packages did not load (build the skin_packages target)");
    SkinsController::ResetStatics();
    Platform::AssetPackage::SetStreamingAssetsRoot({});
}
BENCHMARK(BM_SkinChangeBuiltPackages)->Iterations(kChanges)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every .png entry of the package decoded to RGBA by libpng's simplified reader; returns the pixel bytes.
std::size_t DecodeEveryPicture(const std::filesystem::path& package) {
    int error = 0;
    zip_t* archive = zip_open(package.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) return 0;
    std::size_t pixels = 0;
    std::vector<unsigned char> bytes, rgba;
    for (zip_int64_t i = 0, n = zip_get_num_entries(archive, 0); i < n; ++i) {
        const std::string name = zip_get_name(archive, zip_uint64_t(i), 0);
        zip_stat_t info;
        if (!name.ends_with(".png") || zip_stat_index(archive, zip_uint64_t(i), 0, &info) != 0) continue;
        bytes.resize(info.size);
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (file == nullptr) continue;
        const bool read = zip_fread(file, bytes.data(), info.size) == zip_int64_t(info.size);
        zip_fclose(file);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!read || png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) continue;
        image.format = PNG_FORMAT_RGBA;
        rgba.resize(PNG_IMAGE_SIZE(image));
        if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0) pixels += rgba.size();
    }
    zip_close(archive);
    return pixels;
}

void BM_DecodeBuiltPackagesOneThread(benchmark::State& state) {
    int next = 0;
    for (auto _ : state) {
        const std::size_t pixels = DecodeEveryPicture(BuiltAssets() / kBuiltSkins[std::size_t(next++ % 4)]);
        if (pixels == 0) state.SkipWithError("the built skin packages cannot be read");
        benchmark::DoNotOptimize(pixels);
    }
}
BENCHMARK(BM_DecodeBuiltPackagesOneThread)
    ->Iterations(kChanges)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return StackriseBench::RunWithAnchors(argc, argv,
                                          {{"BM_SkinChangeBuiltPackages/iterations:20/real_time",
                                            "BM_DecodeBuiltPackagesOneThread/iterations:20/real_time"}});
}
