// Packing and listing skin packages with libzip; see SkinPack.h.
#include "SkinPack.h"

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

namespace StackriseSkin {
namespace fs = std::filesystem;
namespace {

// Pack collects the files, has WriteArchive build the zip in a temporary file beside the target,
// then sets its mode and renames it into place; List only reads a package's directory. libzip
// reports failure through return values, which are turned into ToolError here. Two lifetimes
// matter throughout: the file buffers must survive until zip_close has read them, and each opened
// archive must be ended exactly once, by a successful zip_close or by zip_discard.
constexpr std::time_t PackedTime = 946684800;  // 2000-01-01 00:00 UTC, the time stamp of every entry
constexpr auto PackageMode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read;  // 0644, like any other build output

// Used when zip_open fails and there is no archive to ask for its message. The text is copied
// before zip_error_fini, which releases the storage it may point into.
std::string ZipError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// The files that go into a package: regular .png and .json files directly in the folder, by name.
std::vector<fs::path> PackedFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& item : fs::directory_iterator(folder, error)) {
        const std::string extension = item.path().extension().string();
        // The extension is compared exactly, so "tile_1.PNG" is left out, and subfolders are not
        // entered.
        if (item.is_regular_file() && (extension == ".png" || extension == ".json")) files.push_back(item.path());
    }
    if (error) throw ToolError("cannot list " + folder.string() + ": " + error.message());
    // Directory iteration has no defined order. Sorting fixes the entry order, without which equal
    // folders could give different packages.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<char> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ToolError("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh empty file next to `out` for the package under construction.
fs::path MakeTemporary(const fs::path& out) {
    // For "skins/Classic.zip" the pattern is "skins/.Classic.zip.XXXXXX". Staying in the target's
    // folder keeps both names on one file system, which the final rename needs. mkstemp overwrites
    // the X characters in place, so the string must be writable.
    std::string pattern = (out.parent_path() / ("." + out.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) throw ToolError("cannot create a temporary file beside " + out.string());
    // Only the reserved name is needed, as libzip opens the file again by path.
    close(fd);
    return pattern;
}

// Adds every file to the open archive. The archive reads the buffers when it is closed, so `contents`
// must outlive that.
void AddFiles(zip_t* archive, const std::vector<fs::path>& files, std::vector<std::vector<char>>& contents) {
    for (const fs::path& file : files) {
        // Growing the outer vector moves the inner ones, but their heap buffers stay where they
        // are, so pointers already given to libzip remain valid.
        contents.push_back(ReadFile(file));
        const std::vector<char>& bytes = contents.back();
        // The final 0 tells libzip not to free the buffer, which still belongs to contents.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const std::string name = file.filename().string();
        const zip_int64_t index =
            source == nullptr ? -1 : zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // zip_file_add takes over the source only when it succeeds, so after a failure it must
            // be freed here.
            if (source != nullptr) zip_source_free(source);
            throw ToolError("cannot add " + name + ": " + zip_strerror(archive));
        }
        const auto entry = static_cast<zip_uint64_t>(index);
        // PNG data is already compressed; storing it keeps loading a skin to one copy per picture.
        const zip_int32_t method = file.extension() == ".png" ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        if (zip_set_file_compression(archive, entry, method, 0) != 0 ||
            zip_file_set_mtime(archive, entry, PackedTime, 0) != 0) {
            throw ToolError("cannot add " + name + ": " + zip_strerror(archive));
        }
    }
}

void WriteArchive(const fs::path& temporary, const std::vector<fs::path>& files) {
    int code = 0;
    // The temporary file already exists and is empty; ZIP_TRUNCATE makes libzip ignore its content
    // and start a new archive.
    zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) throw ToolError("cannot write " + temporary.string() + ": " + ZipError(code));
    std::vector<std::vector<char>> contents;
    try {
        AddFiles(archive, files, contents);
    } catch (...) {
        // Discarding frees the archive without writing anything, whichever exception ended the
        // adding.
        zip_discard(archive);
        throw;
    }
    // The actual writing happens in zip_close, so a full disk shows up here. A failed close leaves
    // the archive open: its message must be copied first and the archive then discarded.
    if (zip_close(archive) != 0) {
        const std::string reason = zip_strerror(archive);
        zip_discard(archive);
        throw ToolError("cannot write " + temporary.string() + ": " + reason);
    }
}

}  // namespace

std::vector<std::string> Pack(const fs::path& folder, const fs::path& out) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) throw ToolError(folder.string() + " is not a folder");
    // symlink_status does not follow links, so a link at out is refused even when it points to a
    // regular file. A missing out passes.
    const fs::file_status existing = fs::symlink_status(out, error);
    if (fs::exists(existing) && !fs::is_regular_file(existing)) {
        throw ToolError(out.string() + " exists and is not a regular file");
    }
    const std::vector<fs::path> files = PackedFiles(folder);
    if (files.empty()) throw ToolError("no PNG or JSON files in " + folder.string());

    // A bare "Classic.zip" has an empty parent path. As "./Classic.zip" it gives the steps below a
    // real folder to create and to place the temporary file in.
    const fs::path target = out.has_parent_path() ? out : fs::path(".") / out;
    fs::create_directories(target.parent_path(), error);
    if (error) throw ToolError("cannot create " + target.parent_path().string() + ": " + error.message());
    const fs::path temporary = MakeTemporary(target);
    try {
        WriteArchive(temporary, files);
        // mkstemp creates the file with access for its owner only. Widening the mode before the
        // rename means the package appears at its target already readable.
        fs::permissions(temporary, PackageMode);
        fs::rename(temporary, target);
    } catch (const fs::filesystem_error& failure) {
        // The error-code form of remove does not throw, so a failed cleanup cannot replace the
        // failure being reported.
        fs::remove(temporary, error);
        throw ToolError("cannot write " + out.string() + ": " + failure.code().message());
    } catch (...) {
        fs::remove(temporary, error);
        throw;
    }
    std::vector<std::string> names;
    for (const fs::path& file : files) names.push_back(file.filename().string());
    return names;
}

std::vector<PackageEntry> List(const fs::path& package) {
    int code = 0;
    // ZIP_CHECKCONS adds consistency checks on opening, so an inconsistent archive fails here
    // instead of being listed.
    zip_t* archive = zip_open(package.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive == nullptr) throw ToolError("cannot open package " + package.string() + ": " + ZipError(code));
    std::vector<PackageEntry> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || stat.name == nullptr) continue;
        // libzip flags which fields it filled in; an entry without a known size is listed as 0.
        entries.push_back({stat.name, (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0});
    }
    // Nothing was changed, so the archive is dropped without the write step of zip_close.
    zip_discard(archive);
    return entries;
}

}  // namespace StackriseSkin
