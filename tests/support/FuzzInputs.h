// The inputs a fuzz regression test replays: every file of the fuzz target's seed folder and of the
// folder of inputs kept from fuzzing (a folder that does not exist holds none). Seeds named "valid-…"
// are inputs the reader must accept, so a seed that rots into one it refuses is noticed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace TestSupport {

struct FuzzInput {
    std::string name;  // file name, for the failure message
    std::vector<std::uint8_t> bytes;
    bool mustBeAccepted = false;  // a "valid-…" seed
};

inline std::vector<FuzzInput> FuzzInputs(std::initializer_list<std::filesystem::path> folders) {
    std::vector<FuzzInput> inputs;
    for (const std::filesystem::path& folder : folders) {
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream file(entry.path(), std::ios::binary);
            FuzzInput input{entry.path().filename().string(),
                            {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()}};
            input.mustBeAccepted = input.name.starts_with("valid-");
            inputs.push_back(std::move(input));
        }
    }
    return inputs;
}

}  // namespace TestSupport
