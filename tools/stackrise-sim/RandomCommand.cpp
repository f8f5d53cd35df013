// stackrise-sim random: the seeded generator's raw values, one per line.
#include <string>

#include "Args.h"
#include "SimCommand.h"
#include "board/Random.h"

namespace StackriseSim {

namespace {

// Seeds the generator once, then draws from it in sequence, so the same seed and a larger count
// extend the same list. The generator's state is static, not held here, which is why seeding must
// come before the first draw.
int RunRandom(std::span<const std::string> tokens, std::ostream& out) {
    const Args args = Args::Parse(tokens, {"--seed", "--count"});
    if (args.Help()) {
        out << kRandomCommand.help;
        return 0;
    }
    const int32_t seed = args.Int32("--seed");
    const int32_t count = args.Count("--count");
    Nuvik::Math::Random::InitState(seed);
    std::string text;
    for (int32_t i = 0; i < count; ++i) {
        text += std::to_string(Nuvik::Math::Random::Next());
        text += '\n';
        // Passes the text on whenever it exceeds 65536 bytes, so memory stays bounded for a large
        // count; the write after the loop sends the rest.
        if (text.size() > 1 << 16) {
            out << text;
            text.clear();
        }
    }
    out << text;
    return 0;
}

}  // namespace

const SimCommand kRandomCommand{
    "random",
    "print values of the seeded generator",
    "Usage: stackrise-sim random --seed S --count N\n"
    "\n"
    "Seeds the game's line generator with S (any int32, negative included), then prints the next N\n"
    "values it draws, one per line.\n",
    RunRandom,
};

}  // namespace StackriseSim
