// stackrise-skin commands; see SkinTool.h and the usage text below.
#include "SkinTool.h"

#include <filesystem>
#include <string_view>

#include "SkinCheck.h"
#include "SkinPack.h"
#include "SpriteTable.h"

namespace StackriseSkin {
namespace fs = std::filesystem;
namespace {

// Run takes the first argument as the command and hands the rest to that command's function, which
// writes its results to out and returns an exit status. Failures travel as exceptions:
// BadArguments ends in status 2 and ToolError in status 1, each as one line on err. Findings of
// check are results, not errors, so they go to out although the status is 1.
constexpr std::string_view Usage = R"(Usage: stackrise-skin <command> [arguments]

  pack DIR OUT       writes the .png and .json files of the rendered skin folder DIR into the skin
                     package OUT (a zip); refuses when OUT exists and is not a regular file
  list PACKAGE       one line per entry of PACKAGE: its name and its size in bytes
  check PATH [--sprites FILE]
                     compares the rendered skin folder or package PATH with the sprite table FILE
                     (default: sprites.json in the folder that holds PATH) and prints one line per
                     missing or extra entry, wrong pixel size, unreadable picture or JSON, or invalid
                     _colors / BackgroundMat asset; exit status 1 when there is any
  --help             this text

Exit status: 0 done, 1 failed (or findings of check), 2 bad arguments.
)";

// A usage error: one line on the error stream, exit status 2.
struct BadArguments {
    // Just the complaint itself; Run adds the program name and the pointer to --help.
    std::string what;
};

// shape is the complete message shown when the count is wrong, not a pattern to match.
void ExpectCount(const std::vector<std::string>& args, std::size_t count, std::string_view shape) {
    if (args.size() != count) throw BadArguments{std::string(shape)};
}

int PackCommand(const std::vector<std::string>& args, std::ostream& out) {
    ExpectCount(args, 2, "pack needs DIR and OUT");
    const auto names = Pack(args[0], args[1]);
    out << args[1] << ": " << names.size() << " entries\n";
    return ExitOk;
}

int ListCommand(const std::vector<std::string>& args, std::ostream& out) {
    ExpectCount(args, 1, "list needs PACKAGE");
    for (const PackageEntry& entry : List(args[0])) out << entry.name << ' ' << entry.size << '\n';
    return ExitOk;
}

// args is taken by value because the options are erased from it, leaving only the positional
// arguments to count.
int CheckCommand(std::vector<std::string> args, std::ostream& out) {
    fs::path sprites;
    // The option may stand before or after PATH. With "Classic --sprites t.json" the loop steps
    // over Classic, then removes the pair and leaves one argument. If the option is repeated, the
    // last FILE wins.
    for (auto it = args.begin(); it != args.end();) {
        if (*it != "--sprites") {
            ++it;
            continue;
        }
        if (it + 1 == args.end()) throw BadArguments{"--sprites needs FILE"};
        sprites = *(it + 1);
        // erase invalidates the iterator, so the loop resumes from the one it returns.
        it = args.erase(it, it + 2);
    }
    ExpectCount(args, 1, "check needs one PATH (and optionally --sprites FILE)");
    const fs::path path = args[0];
    if (sprites.empty()) {
        // Making the path absolute gives even a bare name a parent: "Classic" run from /work
        // becomes "/work/Classic", so the table is "/work/sprites.json".
        fs::path full = fs::absolute(path).lexically_normal();
        if (!full.has_filename()) full = full.parent_path();  // "skins/Classic/" names the folder Classic
        sprites = full.parent_path() / "sprites.json";
    }
    // A table that cannot be loaded ends the command with ToolError before the skin is looked at.
    const SpriteTable table = SpriteTable::Load(sprites);
    const Findings findings = CheckSkin(path, table);
    for (const std::string& finding : findings) out << path.string() << ": " << finding << '\n';
    if (!findings.empty()) return ExitFailure;
    out << path.string() << ": " << table.Sprites().size() << " sprites ok\n";
    return ExitOk;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        // Thrown inside the try block so that a missing command gets the same message form and
        // status as other bad arguments.
        if (args.empty()) throw BadArguments{"missing command"};
        const std::string& command = args[0];
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (command == "--help" || command == "-h" || command == "help") {
            out << Usage;
            return ExitOk;
        }
        if (command == "pack") return PackCommand(rest, out);
        if (command == "list") return ListCommand(rest, out);
        if (command == "check") return CheckCommand(rest, out);
        throw BadArguments{"unknown command '" + command + "'"};
    } catch (const BadArguments& bad) {
        // Only these two exception types are turned into a status here, so a new command should
        // report its failures through them.
        err << "stackrise-skin: " << bad.what << " (see stackrise-skin --help)\n";
        return ExitBadArguments;
    } catch (const ToolError& error) {
        err << "stackrise-skin: " << error.what() << '\n';
        return ExitFailure;
    }
}

}  // namespace StackriseSkin
