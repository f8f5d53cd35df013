// nuvik-loc commands: transcode JSON sources, inspect and upgrade loc files, parse cultures, check
// translations against a reference culture, and resolve a device culture as the game does at start-up.
#include "NuvikLoc.h"

#include <algorithm>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "localization/Localization.h"
#include "localization/LocalizationUtils.h"
#include "localization/culture/CountryCode.h"
#include "localization/culture/LanguageCodeUtils.h"
#include "localization/culture/platform/DeviceLocale.h"
#include "localization/data/Errors.h"
#include "localization/data/LocFileUtils.h"
#include "localization/transcoder/JsonSource.h"
#include "localization/transcoder/Transcoders.h"
#include "localization/utils/Utf8.h"

namespace NuvikLoc {

namespace {

namespace fs = std::filesystem;
using namespace Nuvik::Localization;
using Args = std::vector<std::string>;

constexpr std::string_view Usage = R"(Usage: nuvik-loc <command> [arguments]

  transcode INPUT OUTPUT [--index]  INPUT a .json file (culture from its name) or a folder of *.json
                                    files (taken in byte order of their names); writes a version 2 loc file;
                                    --index adds a key index (after the directory, each table after its
                                    block), so the game loads a locale without reading all its entries
                                    (other readers find the blocks by the directory and ignore it)
  header FILE                       version, tag, locale count, then "<culture> <offset>" per locale
  dump FILE [--culture C]           "[<culture>]" then "<key> : <text>" lines, per locale or for C only
  get FILE CULTURE KEY              the text of KEY in CULTURE (the key itself when missing)
  upgrade IN OUT [--index]          reads IN (version 1 or 2), writes OUT as version 2 (--index: with
                                    the key index, as transcode --index writes it)
  culture TEXT...                   the name of the culture parsed from each TEXT
  check FOLDER --reference CULTURE  compares every *.json of FOLDER with the reference culture's file:
                                    missing or extra keys, differing {0} placeholders, invalid UTF-8;
                                    one line per finding, exit status 1 when there is any; a clean
                                    check prints one line saying what it compared
  resolve --device C FILE...        the culture the game picks on a device set to C with these loc files
  --help                            this text

Exit status: 0 success, 1 error (its message on standard error; nothing is written), 2 bad arguments.
A JSON source is named after its culture (fr-FR.json); a name that is not a culture is refused.
)";

struct BadArguments {
    std::string what;
};

// A failure about one file or folder the user named, reported as "nuvik-loc: <path>: <what>".
struct FileError {
    std::string path;
    std::string what;
};

// The tool's own description of a failure followed by the library's message, which says the detail.
std::string Because(const std::string& what, const std::exception& error) {
    return what + " (" + error.what() + ")";
}

// Opens a loc file from its path; a missing or unreadable file is reported against that path.
std::unique_ptr<Data::LocFile> OpenLocFile(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) throw FileError{path, "no such file"};
    if (status.type() == fs::file_type::directory) throw FileError{path, "is a folder, not a loc file"};
    try {
        return Data::LocFileUtils::ReadFrom(path);
    } catch (const std::exception& failure) {
        throw FileError{path, Because("not a loc file", failure)};
    }
}

// The culture a command line names. Text that reads as no culture is refused unless it names the
// unknown culture itself ("und"), so a typing error never silently selects an und-XX locale.
CultureDefinition TypedCulture(const std::string& typed) {
    CultureDefinition culture(typed);
    if (!(culture == CultureDefinition::UnknownCulture())) return culture;
    std::string lower;
    for (const char c : typed) lower += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != "und" && lower != "und-xx") throw FileError{typed, "not a culture name"};
    return culture;
}

// How an error names a culture: as typed, with the name it was read as when that differs.
std::string AsTyped(const std::string& typed, const CultureDefinition& culture) {
    return typed == culture.Name() ? typed : typed + " (read as " + culture.Name() + ")";
}

// Whether `flag` is in `args` (removed from them).
bool TakeFlag(Args& args, const std::string& flag) {
    const auto found = std::find(args.begin(), args.end(), flag);
    if (found == args.end()) return false;
    args.erase(found);
    return true;
}

// The value after `flag` in `args` (removed with it), if present.
std::optional<std::string> TakeOption(Args& args, const std::string& flag) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != flag) continue;
        if (i + 1 >= args.size()) throw BadArguments{flag + " needs a value"};
        std::string value = args[i + 1];
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return value;
    }
    return std::nullopt;
}

void ExpectCount(const Args& args, std::size_t count, const char* command) {
    for (const std::string& arg : args)
        if (arg.starts_with("--")) throw BadArguments{std::string("unknown option ") + arg};
    if (args.size() != count) throw BadArguments{std::string(command) + " takes " + std::to_string(count) +
                                                   (count == 1 ? " argument" : " arguments")};
}

// What a file system entry is, for the error that refuses to replace it.
std::string KindOf(fs::file_type type) {
    switch (type) {
        case fs::file_type::symlink: return "a symbolic link";
        case fs::file_type::directory: return "a directory";
        case fs::file_type::fifo: return "a FIFO";
        case fs::file_type::character: return "a character device";
        case fs::file_type::block: return "a block device";
        case fs::file_type::socket: return "a socket";
        default: return "not a file";
    }
}

// Refuses an output that exists and is anything but a regular file. The rename would replace the entry
// itself: a device node or a FIFO would become a plain file and a symbolic link would stop being one,
// its target left stale. The entry is looked at without following links.
void ExpectReplaceable(const fs::path& output) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(output, error);
    if (status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular) return;
    if (error) throw FileError{output.string(), "cannot be written: " + error.message()};
    throw FileError{output.string(), "cannot be replaced: it is " + KindOf(status.type()) + ", not a regular file"};
}

// Saves through `save` to a temporary file beside `output`, then renames it into place, so a failure
// leaves no output behind. Only an absent output or a regular file is replaced.
template <typename Save>
void WriteAtomically(const fs::path& output, Save save) {
    ExpectReplaceable(output);
    const fs::path temp = output.string() + ".tmp-" + std::to_string(::getpid());
    try {
        try {
            save(temp);
        } catch (const std::exception& failure) {
            throw FileError{output.string(), Because("cannot be written", failure)};
        }
        ExpectReplaceable(output);  // again, as the save may have taken a while
        std::error_code error;
        fs::rename(temp, output, error);
        if (error) throw FileError{output.string(), "cannot be written: " + error.message()};
    } catch (...) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw;
    }
}

std::vector<std::pair<CultureDefinition, Data::Locale*>> Locales(Data::LocFile& file) {
    std::vector<std::pair<CultureDefinition, Data::Locale*>> locales;
    file.GetLocaleMap().ForEach([&](const CultureDefinition& c, std::unique_ptr<Data::Locale>& l) {
        locales.emplace_back(c, l.get());
    });
    return locales;
}

// Gives the locale its data block when making it current did not. A file's current culture is und-XX
// while no locale is current, so making an und-XX locale current first is a no-op; the tool still has to
// show and save that locale's texts.
void EnsureData(Data::Locale& locale, const std::string& path) {
    if (!locale.Data()) locale.SetData(Data::LocaleDataUtils::ReadFrom(path, locale.Definition()));
}

// Makes the culture's locale current with its texts; a damaged block is reported against the file.
Data::LocaleData& LoadTexts(Data::LocFile& file, const CultureDefinition& culture, Data::Locale& locale,
                            const std::string& path, bool unloadPrevious) {
    try {
        file.LoadLocale(culture, unloadPrevious);
        EnsureData(locale, path);
    } catch (const std::exception& failure) {
        throw FileError{path, Because("the " + culture.Name() + " texts cannot be read", failure)};
    }
    return *locale.Data();
}

// The locale of the culture named on the command line; a file without it is reported against the file.
Data::Locale& TypedLocale(Data::LocFile& file, const std::string& path, const std::string& typed,
                          CultureDefinition& culture) {
    culture = TypedCulture(typed);
    std::unique_ptr<Data::Locale>* found = file.GetLocaleMap().Find(culture);
    if (!found) throw FileError{path, "has no locale for " + AsTyped(typed, culture)};
    return **found;
}

// The JSON sources a transcode reads: the file itself or the folder's *.json files. Each must be named
// after its culture (the loc file would otherwise hold an und-XX locale that no device ever selects), and
// no two of a folder may name the same culture.
void CheckSourceNames(const fs::path& input) {
    std::vector<fs::path> sources;
    if (fs::is_directory(input)) {
        sources = Transcoder::JsonTranscoder::ListSources(input);
    } else {
        sources.push_back(input);
    }
    std::map<std::string, std::string> cultureFiles;  // culture name -> first file
    for (const fs::path& source : sources) {
        const CultureDefinition culture(source.stem().string());
        if (culture == CultureDefinition::UnknownCulture())
            throw FileError{source.string(), "its name is not a culture (read as " + culture.Name() +
                                                 "); name each source after its culture, as in fr-FR.json"};
        const auto [first, fresh] = cultureFiles.emplace(culture.Name(), source.filename().string());
        if (!fresh)
            throw FileError{source.string(), "names the culture of " + first->second + " (" + culture.Name() + ")"};
    }
}

int Transcode(Args args, std::ostream&) {
    const bool withIndex = TakeFlag(args, "--index");
    ExpectCount(args, 2, "transcode");
    const fs::path input = args[0], output = args[1];
    Transcoder::JsonTranscoder folderTranscoder;
    std::unique_ptr<Data::LocFile> file;
    std::unique_ptr<Transcoder::IFileTranscoder> transcoder;
    const bool folder = fs::is_directory(input);
    if (!folder) {
        if (!fs::exists(input)) throw FileError{input.string(), "no such file or folder"};
        try {
            transcoder = Transcoder::FileTranscoderFactory::GetTranscoder(input);
        } catch (const std::exception& failure) {
            throw FileError{input.string(), Because("not a source this tool reads", failure)};
        }
    }
    CheckSourceNames(input);
    try {
        file = folder ? folderTranscoder.ParseDirectoryToLocFile(input) : transcoder->ParseToLocFile(input);
    } catch (const std::exception& failure) {
        throw FileError{input.string(), Because("cannot be transcoded", failure)};
    }
    WriteAtomically(output, [&](const fs::path& temp) {
        if (withIndex) return file->Save(temp, Data::SaveOptions{.withIndex = true});
        Transcoder::ITranscoder& exporter = transcoder ? static_cast<Transcoder::ITranscoder&>(*transcoder)
                                                       : static_cast<Transcoder::ITranscoder&>(folderTranscoder);
        exporter.ExportData(file.get(), temp);
    });
    return ExitOk;
}

int Header(Args args, std::ostream& out) {
    ExpectCount(args, 1, "header");
    auto file = OpenLocFile(args[0]);
    const Data::LocFileHeader& header = file->Header();
    out << "version " << header.Version << '\n';
    out << "tag" << (header.VersionTag && !header.VersionTag->empty() ? " " + *header.VersionTag : "") << '\n';
    out << "locales " << header.LocalesCount << '\n';
    for (const auto& [culture, locale] : Locales(*file)) out << culture.Name() << ' ' << locale->Definition().Offset << '\n';
    return ExitOk;
}

int Dump(Args args, std::ostream& out) {
    const std::optional<std::string> only = TakeOption(args, "--culture");
    ExpectCount(args, 1, "dump");
    auto file = OpenLocFile(args[0]);
    std::optional<CultureDefinition> wanted;
    if (only) {
        CultureDefinition culture = CultureDefinition::UnknownCulture();
        (void)TypedLocale(*file, args[0], *only, culture);
        wanted = culture;
    }
    for (const auto& [culture, locale] : Locales(*file)) {
        if (wanted && !(culture == *wanted)) continue;
        out << '[' << culture.Name() << "]\n" << LoadTexts(*file, culture, *locale, args[0], true).OutputEntries();
    }
    return ExitOk;
}

int Get(Args args, std::ostream& out) {
    ExpectCount(args, 3, "get");
    auto file = OpenLocFile(args[0]);
    CultureDefinition culture = CultureDefinition::UnknownCulture();
    Data::Locale& locale = TypedLocale(*file, args[0], args[1], culture);
    out << LoadTexts(*file, culture, locale, args[0], true).GetString(args[2]) << '\n';
    return ExitOk;
}

int Upgrade(Args args, std::ostream&) {
    const bool withIndex = TakeFlag(args, "--index");
    ExpectCount(args, 2, "upgrade");
    auto file = OpenLocFile(args[0]);
    for (const auto& [culture, locale] : Locales(*file)) (void)LoadTexts(*file, culture, *locale, args[0], false);
    WriteAtomically(args[1], [&](const fs::path& temp) { file->Save(temp, Data::SaveOptions{.withIndex = withIndex}); });
    return ExitOk;
}

int CultureNames(Args args, std::ostream& out) {
    if (args.empty()) throw BadArguments{"culture takes at least one text"};
    for (const std::string& text : args) out << CultureDefinition(text).Name() << '\n';
    return ExitOk;
}

// One source file as the check sees it.
struct Source {
    std::string name;  // file name
    CultureDefinition culture = CultureDefinition::UnknownCulture();
    std::optional<Transcoder::JsonSourceContent> content;  // absent when it is not valid JSON
};

constexpr std::string_view InvalidMarker = "\xEF\xB7\x90";  // U+FDD0, a noncharacter no source uses

// What a check found, and what it compared.
struct CheckReport {
    std::vector<std::string> findings;
    std::size_t sources = 0;        // JSON files read
    std::size_t referenceKeys = 0;  // keys of the reference culture's source
};

CheckReport CheckFolder(const fs::path& folder, const CultureDefinition& reference) {
    if (!fs::is_directory(folder)) throw FileError{folder.string(), "no such folder"};
    CheckReport report;
    std::vector<std::string>& findings = report.findings;
    std::vector<Source> sources;
    std::map<std::string, std::string> cultureFiles;  // culture name -> first file
    for (const fs::path& path : Transcoder::JsonTranscoder::ListSources(folder)) {
        Source source;
        source.name = path.filename().string();
        source.culture = CultureDefinition(path.stem().string());
        const auto [it, fresh] = cultureFiles.emplace(source.culture.Name(), source.name);
        if (!fresh) findings.push_back(source.name + ": names the culture of " + it->second);
        const std::string raw = Transcoder::JsonSource::ReadFileText(path.string());
        std::string text;
        Utils::Utf8::DecodeAppend(raw, text, InvalidMarker);
        try {
            source.content = Transcoder::JsonSource::ReadAll(text);
        } catch (const std::exception& error) {
            findings.push_back(source.name + ": " + error.what());
        }
        sources.push_back(std::move(source));
    }
    const Source* ref = nullptr;
    for (const Source& s : sources)
        if (s.culture == reference && s.content) ref = &s;
    if (!ref && std::none_of(sources.begin(), sources.end(), [&](const Source& s) { return s.culture == reference; }))
        throw FileError{folder.string(), "has no source of the reference culture " + reference.Name()};
    report.sources = sources.size();

    auto printable = [](const std::string& text) {
        std::string out;
        std::size_t at = 0;
        for (std::size_t hit; (hit = text.find(InvalidMarker, at)) != std::string::npos; at = hit + InvalidMarker.size())
            out += text.substr(at, hit - at) + "\xEF\xBF\xBD";
        return out + text.substr(at);
    };
    auto placeholders = [](const std::string& text) -> std::optional<std::set<int>> {
        try {
            return LocalizationUtils::PlaceholderIndices(text);
        } catch (const FormatError&) {
            return std::nullopt;
        }
    };
    std::map<std::string, std::string> refTexts;
    if (ref)
        for (const auto& [key, text] : ref->content->pairs) refTexts.emplace(key, text);
    report.referenceKeys = refTexts.size();

    for (const Source& source : sources) {
        if (!source.content) continue;
        const std::string& file = source.name;
        for (const auto& problem : source.content->problems) findings.push_back(file + ": " + printable(problem.key) + " " + problem.what);
        std::set<std::string> keys;
        for (const auto& [rawKey, text] : source.content->pairs) {
            const std::string key = printable(rawKey);
            if (!keys.insert(rawKey).second) continue;  // repeats were reported above
            if (rawKey.find(InvalidMarker) != std::string::npos || text.find(InvalidMarker) != std::string::npos) {
                findings.push_back(file + ": " + key + " is not valid UTF-8");
                continue;
            }
            const std::optional<std::set<int>> own = placeholders(text);
            if (!own) {
                findings.push_back(file + ": " + key + " has a malformed placeholder");
                continue;
            }
            if (!ref || &source == ref) continue;
            const auto found = refTexts.find(rawKey);
            if (found == refTexts.end()) {
                findings.push_back(file + ": extra " + key);
                continue;
            }
            const std::optional<std::set<int>> theirs = placeholders(found->second);
            if (!theirs) continue;  // reported on the reference itself
            for (int index : *own)
                if (!theirs->contains(index))
                    findings.push_back(file + ": " + key + " has {" + std::to_string(index) + "} where " +
                                       reference.Name() + " has none");
            for (int index : *theirs)
                if (!own->contains(index))
                    findings.push_back(file + ": " + key + " has no {" + std::to_string(index) + "} where " +
                                       reference.Name() + " has one");
        }
        if (!ref || &source == ref) continue;
        for (const auto& [rawKey, text] : ref->content->pairs)
            if (!keys.contains(rawKey) && rawKey.find(InvalidMarker) == std::string::npos)
                findings.push_back(file + ": missing " + rawKey);
    }
    return report;
}

int Check(Args args, std::ostream& out) {
    const std::optional<std::string> reference = TakeOption(args, "--reference");
    if (!reference) throw BadArguments{"check needs --reference CULTURE"};
    ExpectCount(args, 1, "check");
    const CultureDefinition culture = TypedCulture(*reference);
    const CheckReport report = CheckFolder(args[0], culture);
    for (const std::string& finding : report.findings) out << finding << '\n';
    if (!report.findings.empty()) return ExitFailure;
    out << "checked " << report.sources << (report.sources == 1 ? " source" : " sources") << " in " << args[0]
        << " against " << culture.Name() << " (" << report.referenceKeys
        << (report.referenceKeys == 1 ? " key" : " keys") << "): no findings\n";
    return ExitOk;
}

int Resolve(Args args, std::ostream& out) {
    const std::optional<std::string> device = TakeOption(args, "--device");
    if (!device) throw BadArguments{"resolve needs --device CULTURE"};
    if (args.empty()) throw BadArguments{"resolve needs at least one loc file"};
    for (const std::string& arg : args)
        if (arg.starts_with("--")) throw BadArguments{"unknown option " + arg};
    const CultureDefinition deviceCulture(*device);
    Culture::Platform::DeviceLocale::SetProvider(
        [deviceCulture] { return Culture::LanguageCodeEngineExtensions::ToISOString(deviceCulture.LanguageCode()); },
        [deviceCulture] { return Culture::ToString(deviceCulture.CountryCode()); });
    Localization::SetLocFilesManager(std::make_shared<Data::LocFilesManager>());  // a fresh facade
    for (const std::string& path : args) Localization::Load([&path] { return OpenLocFile(path); }, path);
    out << Localization::ResolveDeviceCulture().Name() << '\n';
    Culture::Platform::DeviceLocale::SetProvider(nullptr, nullptr);
    return ExitOk;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << Usage;
        return ExitBadArguments;
    }
    const std::string& command = args[0];
    const Args rest(args.begin() + 1, args.end());
    try {
        if (command == "--help" || command == "-h" || command == "help") {
            out << Usage;
            return ExitOk;
        }
        if (command == "transcode") return Transcode(rest, out);
        if (command == "header") return Header(rest, out);
        if (command == "dump") return Dump(rest, out);
        if (command == "get") return Get(rest, out);
        if (command == "upgrade") return Upgrade(rest, out);
        if (command == "culture") return CultureNames(rest, out);
        if (command == "check") return Check(rest, out);
        if (command == "resolve") return Resolve(rest, out);
        throw BadArguments{"unknown command " + command};
    } catch (const BadArguments& bad) {
        err << "nuvik-loc: " << bad.what << "\n\n" << Usage;
        return ExitBadArguments;
    } catch (const FileError& error) {
        err << "nuvik-loc: " << error.path << ": " << error.what << '\n';
        return ExitFailure;
    } catch (const std::exception& error) {
        err << "nuvik-loc: " << error.what() << '\n';
        return ExitFailure;
    }
}

}  // namespace NuvikLoc
