// ListExtensions: an in-place shuffle for any indexable list. Holds one standard-library pseudo-random
// generator, seeded from the clock on first use (reseedable for tests). Pure C++.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>

namespace Stackrise {

// Static list helpers.
class ListExtensions {
public:
    ListExtensions() = delete;

    // Shuffles list in place: from the back, each element is swapped with one drawn uniformly from the
    // part not yet fixed, itself included. Works for any container with size() and operator[].
    template <class List>
    static void Shuffle(List& list) {
        auto n = static_cast<std::size_t>(list.size());
        auto& generator = Rng();
        while (n > 1) {
            std::uniform_int_distribution<std::size_t> draw(0, n - 1);
            const std::size_t k = draw(generator);
            --n;
            using std::swap;
            swap(list[k], list[n]);
        }
    }

    // Restarts the generator from a fixed seed, so that a shuffle sequence can be replayed.
    static void Seed(std::uint32_t seed) { Rng().seed(seed); }

private:
    // Created once, on first use, from the clock.
    static std::mt19937& Rng();
};

}  // namespace Stackrise
