// stackrise-soundgen: synthesises the game's sound effects and music loop into WAV files.
//   stackrise-soundgen OUT_DIR   writes every clip as OUT_DIR/<name>.wav
//   stackrise-soundgen --list    prints the clip names, one a line
// The build runs it to fill <build>/resources/sounds/. Exit code 0 on success, 1 on a write failure,
// 2 on a usage error.
#include <exception>
#include <iostream>
#include <string>

#include "SoundBank.h"

int main(int argc, char** argv) {
    const std::string usage = "usage: stackrise-soundgen OUT_DIR | --list | --help";
    if (argc != 2) {
        std::cerr << usage << '\n';
        return 2;
    }
    const std::string arg = argv[1];
    if (arg == "--help" || arg == "-h") {
        std::cout << usage << "\nSynthesises the game's sounds as 16-bit mono 48 kHz WAV files.\n";
        return 0;
    }
    if (arg == "--list") {
        for (const auto& entry : SoundGen::SoundBank::Entries()) std::cout << entry.name << '\n';
        return 0;
    }
    try {
        for (const auto& path : SoundGen::SoundBank::WriteAll(arg))
            std::cout << "wrote " << path.string() << '\n';
    } catch (const std::exception& error) {
        std::cerr << "stackrise-soundgen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
