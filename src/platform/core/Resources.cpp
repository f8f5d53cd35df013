// In-memory registry and file lookup of built-in resources; see Resources.h.
#include "platform/core/Resources.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"

namespace Platform {
namespace {

// Finds resource bytes by name, first among those registered in memory, then in a file under the
// root folder. LoadBytes returns the contents, while FileName and FilePath just locate the file.
// One mutex guards the registered map and the root override; it is held in short scopes and
// released before the disk is touched.
struct ResourceState {
    std::mutex mutex;
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> registered;
    std::filesystem::path rootOverride;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

// Names come from content; they must never reach outside the resource folder.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return false;
    }
    // No ".." part: split on '/' by hand (a std::filesystem::path walk costs more than the look-up).
    for (std::size_t begin = 0; begin <= name.size();) {
        // With no further slash, end becomes the name's size, so begin then passes it and the loop
        // stops. "a/../b" yields "a", then ".." and is refused; "a..b" is one part and passes.
        const std::size_t end = std::min(name.find('/', begin), name.size());
        if (name.substr(begin, end - begin) == "..") return false;
        begin = end + 1;
    }
    return true;
}

// The root folder as a string: the override, the environment variable, or the folder beside the
// executable (worked out once).
std::string RootName() {
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        if (!state.rootOverride.empty()) return state.rootOverride.native();
    }
    if (const char* root = std::getenv(Resources::RootVariable); root != nullptr && root[0] != '\0') return root;
    // Root() locks the same non-recursive mutex, so this call must stay outside the scope above.
    return Resources::Root().native();
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view name) {
    if (!IsPlainName(name)) {
        Log::Error("RESOURCES: invalid resource name '" + std::string(name) + "' -> not loaded");
        return std::nullopt;
    }
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        // The copy is made under the lock, so a later Register or Unregister cannot affect the
        // caller's bytes.
        if (const auto found = state.registered.find(name); found != state.registered.end())
            return found->second;
    }
    std::ifstream file(Root() / (std::string(name) + FileExtension), std::ios::binary);
    // A file that cannot be opened gives nullopt without a log entry, unlike an invalid name or a
    // failed read.
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        Log::Error("RESOURCES: cannot read resource '" + std::string(name) + "' -> not loaded");
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::filesystem::path> Resources::FilePath(std::string_view name) {
    std::optional<std::string> file = FileName(name);
    struct stat status {};
    // FileName only builds the path; this check makes a missing file or a folder give nullopt.
    if (!file || ::stat(file->c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return std::filesystem::path(std::move(*file));
}

std::optional<std::string> Resources::FileName(std::string_view name) {
    if (!IsPlainName(name)) return std::nullopt;
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        // Registered bytes take precedence over a file of the same name, so no path is given that
        // could lead to different contents.
        if (!state.registered.empty() && state.registered.contains(name)) return std::nullopt;
    }
    std::string file = RootName();
    if (!file.empty() && file.back() != '/') file += '/';
    file.append(name);
    file += FileExtension;
    return file;
}

void Resources::Register(std::string name, std::vector<std::uint8_t> bytes) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Registering a name again replaces its bytes.
    state.registered.insert_or_assign(std::move(name), std::move(bytes));
}

void Resources::Unregister(std::string_view name) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (const auto found = state.registered.find(name); found != state.registered.end()) {
        state.registered.erase(found);
    }
}

void Resources::ClearRegistered() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.registered.clear();
}

std::filesystem::path Resources::Root() {
    {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        if (!state.rootOverride.empty()) return state.rootOverride;
    }
    if (const char* root = std::getenv(RootVariable); root != nullptr && root[0] != '\0') return root;
    // Worked out on the first call that gets here, then reused; the override and the variable are
    // still checked each time. An executable in /app/bin gives /app/resources.
    static const std::filesystem::path beside =
        (DataFolder::ExecutableDirectory() / ".." / "resources").lexically_normal();
    return beside;
}

void Resources::SetRoot(const std::filesystem::path& root) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // An empty path removes the override, because the readers treat empty as not set.
    state.rootOverride = root;
}

}  // namespace Platform
