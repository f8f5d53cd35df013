// The skin check; see SkinCheck.h.
#include "SkinCheck.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <system_error>

#include "platform/core/AssetPackage.h"

namespace StackriseSkin {
namespace fs = std::filesystem;
namespace {

// Every check here appends text lines to a Findings list instead of stopping at the first problem,
// so one run reports all it can. CheckSkin looks at the path and turns a folder or a package into
// the same SkinEntries, a list of names plus a read function, and CheckEntries works on that
// alone. It compares the names with those the sprite table calls for, then reads each entry found
// on both sides and sends it to the picture size check, CheckColors or CheckMaterial. ToolError is
// kept for a skin that cannot be opened or listed at all.
constexpr std::string_view ColourFields[] = {"cameraBackground", "popupBackground", "normalText", "timeComboText"};

// The type test has to come first, because get<double> throws on a string or an array. Both ends
// count as valid, and the integers 0 and 1 pass like 0.0 and 1.0.
bool IsUnit(const nlohmann::json& value) {
    return value.is_number() && value.get<double>() >= 0.0 && value.get<double>() <= 1.0;
}

// [r, g, b] or [r, g, b, a] with every value 0..1.
bool IsColour(const nlohmann::json& value, std::size_t channels) {
    // The length must match exactly: [1, 0.5, 0] passes for 3 channels and fails for 4.
    return value.is_array() && value.size() == channels && std::all_of(value.begin(), value.end(), IsUnit);
}

// A gradient's key list: a non-empty array of {"time": 0..1, <valueKey>: valid}.
template <class Valid>
bool IsKeyList(const nlohmann::json& keys, std::string_view valueKey, Valid valid) {
    // all_of is true for an empty range, so an empty list has to be refused separately.
    if (!keys.is_array() || keys.empty()) return false;
    return std::all_of(keys.begin(), keys.end(), [&](const nlohmann::json& key) {
        // Each contains call guards the lookup after it, since operator[] on a const object
        // requires the key to exist.
        return key.is_object() && key.contains("time") && IsUnit(key["time"]) && key.contains(valueKey) &&
               valid(key[std::string(valueKey)]);
    });
}

// A missing gradient gives one line and ends the check. Otherwise mode, colour keys and alpha keys
// are judged independently, so a single gradient can add up to three lines.
void CheckGradient(const nlohmann::json& colors, Findings& findings) {
    if (!colors.contains("mainGradient") || !colors["mainGradient"].is_object()) {
        findings.push_back("mainGradient must be an object");
        return;
    }
    const nlohmann::json& gradient = colors["mainGradient"];
    if (!gradient.contains("mode") || !gradient["mode"].is_string() ||
        (gradient["mode"] != "Blend" && gradient["mode"] != "Fixed")) {
        findings.push_back("mainGradient.mode must be \"Blend\" or \"Fixed\"");
    }
    if (!gradient.contains("colorKeys") ||
        !IsKeyList(gradient["colorKeys"], "color", [](const nlohmann::json& c) { return IsColour(c, 3); })) {
        findings.push_back("mainGradient.colorKeys must list {\"time\": 0..1, \"color\": [r, g, b]}");
    }
    // An alpha key holds a bare number where a colour key holds an array, so IsUnit itself serves
    // as the validator.
    if (!gradient.contains("alphaKeys") || !IsKeyList(gradient["alphaKeys"], "alpha", IsUnit)) {
        findings.push_back("mainGradient.alphaKeys must list {\"time\": 0..1, \"alpha\": 0..1}");
    }
}

// The problems of one present entry.
void CheckEntry(const std::string& name, const SkinEntries& entries, const SpriteTable& table, Findings& findings) {
    std::vector<std::uint8_t> bytes;
    // Any failure to read becomes a finding for this entry, and the caller goes on with the
    // remaining ones.
    try {
        bytes = entries.read(name);
    } catch (const std::exception& error) {
        findings.push_back("unreadable " + name + ": " + error.what());
        return;
    }
    if (name.ends_with(".png")) {
        // The result of find is used without a test for end, so name must be one the table
        // produced. CheckEntries ensures this by passing only expected names. Cutting the four
        // characters of ".png" turns "tile_3.png" into the table key "tile_3".
        const SpriteSize expected = table.Sprites().find(std::string_view(name).substr(0, name.size() - 4))->second;
        try {
            const Platform::Image image = Platform::AssetPackage::DecodePng(bytes);
            if (image.width != expected.width || image.height != expected.height) {
                findings.push_back("wrong size " + name + ": " + std::to_string(image.width) + "x" +
                                   std::to_string(image.height) + ", expected " + std::to_string(expected.width) +
                                   "x" + std::to_string(expected.height));
            }
        } catch (const Platform::AssetPackageError& error) {
            findings.push_back("unreadable " + name + ": " + error.what());
        }
        return;
    }
    // Only the two JSON assets get this far, because every other expected name ends in .png.
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(bytes.begin(), bytes.end());
    } catch (const nlohmann::json::exception& error) {
        findings.push_back("unreadable " + name + ": " + error.what());
        return;
    }
    // A name that is not ColorsEntry is taken to be the material. A further JSON asset would need
    // its own branch here as well as a place in the expected set.
    for (const std::string& problem : name == ColorsEntry ? CheckColors(json) : CheckMaterial(json)) {
        findings.push_back("invalid " + name + ": " + problem);
    }
}

// Errors leave as runtime_error, which CheckEntry turns into an "unreadable" line. The size is
// compared with the package entry limit before the buffer is allocated, so an oversized file is
// refused without being loaded.
std::vector<std::uint8_t> ReadFile(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error) throw std::runtime_error(error.message());
    if (size > Platform::AssetPackage::MaxEntryBytes) {
        throw std::runtime_error(std::to_string(size) + " bytes is more than the limit of " +
                                 std::to_string(Platform::AssetPackage::MaxEntryBytes));
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(size);
    // read fails unless it delivers all size bytes, so a file that shrank since its size was taken
    // is reported, not returned with a tail of zeros.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        throw std::runtime_error("cannot read the file");
    }
    return bytes;
}

}  // namespace

Findings CheckColors(const nlohmann::json& colors) {
    // Returning at once gives one clear line where a non-object would otherwise be reported as
    // lacking every field.
    if (!colors.is_object()) return {"expected an object"};
    Findings findings;
    for (const std::string_view field : ColourFields) {
        const std::string key(field);
        if (!colors.contains(key) || !IsColour(colors[key], 4)) {
            findings.push_back(key + " must be [r, g, b, a] with values 0 to 1");
        }
    }
    CheckGradient(colors, findings);
    return findings;
}

// name and shader are required, while colors and floats may be absent and are checked only when
// present.
Findings CheckMaterial(const nlohmann::json& material) {
    if (!material.is_object()) return {"expected an object"};
    Findings findings;
    // A value of another type simply compares unequal to the text, so no type test is needed. The
    // shader test below does need one, because get<std::string> throws on a non-string.
    if (!material.contains("name") || material["name"] != "BackgroundMat") {
        findings.push_back("name must be \"BackgroundMat\"");
    }
    if (!material.contains("shader") || !material["shader"].is_string() || material["shader"].get<std::string>().empty()) {
        findings.push_back("shader must name a shader");
    }
    if (material.contains("colors")) {
        const nlohmann::json& colors = material["colors"];
        // Iterating an object visits its values, so the names go unchecked and an empty object
        // passes.
        if (!colors.is_object() || !std::all_of(colors.begin(), colors.end(),
                                                [](const nlohmann::json& c) { return IsColour(c, 4); })) {
            findings.push_back("colors must map names to [r, g, b, a] with values 0 to 1");
        }
    }
    if (material.contains("floats")) {
        const nlohmann::json& values = material["floats"];
        if (!values.is_object() ||
            !std::all_of(values.begin(), values.end(), [](const nlohmann::json& v) { return v.is_number(); })) {
            findings.push_back("floats must map names to numbers");
        }
    }
    return findings;
}

Findings CheckEntries(const SkinEntries& entries, const SpriteTable& table) {
    // Sets put the findings in name order whatever order the source lists its entries in, and fold
    // repeated names into one. A table with only tile_1 expects three entries: _colors.json,
    // BackgroundMat.json and tile_1.png.
    std::set<std::string, std::less<>> expected{std::string(ColorsEntry), std::string(MaterialEntry)};
    for (const auto& [name, size] : table.Sprites()) expected.insert(name + ".png");
    const std::set<std::string, std::less<>> present(entries.names.begin(), entries.names.end());

    Findings findings;
    for (const std::string& name : expected) {
        if (!present.contains(name)) findings.push_back("missing " + name);
    }
    for (const std::string& name : present) {
        if (!expected.contains(name)) findings.push_back("extra " + name);
    }
    // Extra entries are reported above but never read, and the table lookup in CheckEntry depends
    // on this filter.
    for (const std::string& name : present) {
        if (expected.contains(name)) CheckEntry(name, entries, table, findings);
    }
    return findings;
}

SkinEntries FolderEntries(const fs::path& folder) {
    SkinEntries entries;
    std::error_code error;
    // When the folder cannot be opened, the iterator equals the end, the loop body never runs and
    // the error is thrown below.
    for (const fs::directory_entry& item : fs::directory_iterator(folder, error)) {
        entries.names.push_back(item.path().filename().string());
    }
    if (error) throw ToolError("cannot list " + folder.string() + ": " + error.message());
    // The lambda holds its own copy of folder, so the entries stay usable after the caller's path
    // is gone.
    entries.read = [folder](const std::string& name) { return ReadFile(folder / name); };
    return entries;
}

SkinEntries PackageEntries(const fs::path& package) {
    // The read function shares ownership of the package, which keeps it alive as long as any copy
    // of the entries exists. std::function also needs a callable that can be copied, and a shared
    // pointer can be.
    std::shared_ptr<Platform::AssetPackage> opened;
    try {
        opened = std::make_shared<Platform::AssetPackage>(Platform::AssetPackage::Open(package));
    } catch (const Platform::AssetPackageError& error) {
        throw ToolError(error.what());
    }
    SkinEntries entries;
    entries.names = opened->EntryNames();
    entries.read = [opened](const std::string& name) { return opened->LoadBytes(name); };
    return entries;
}

Findings CheckSkin(const fs::path& path, const SpriteTable& table) {
    std::error_code error;
    // status follows symbolic links, so a link to a folder or a package works like its target. A
    // missing path is neither kind and ends in the throw.
    const fs::file_status status = fs::status(path, error);
    if (fs::is_directory(status)) return CheckEntries(FolderEntries(path), table);
    if (fs::is_regular_file(status)) return CheckEntries(PackageEntries(path), table);
    throw ToolError(path.string() + " is neither a skin folder nor a package");
}

}  // namespace StackriseSkin
