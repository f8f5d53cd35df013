// The game binary `stackrise`: parses the command line and runs the game (see AppOptions.h for the
// options, GameApp.h for the run).
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = Stackrise::AppOptions::Parse(args);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "stackrise: " << *error << " (see --help)\n";
        return 2;
    }
    const auto& options = std::get<Stackrise::AppOptions>(parsed);
    if (options.help) {
        std::cout << Stackrise::AppOptions::Usage();
        return 0;
    }
    return Stackrise::GameApp::Run(options, std::cout, std::cerr);
}
