// stackrise-skin entry point: packs, lists and checks skin packages.
#include <iostream>

#include "SkinTool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return StackriseSkin::Run(args, std::cout, std::cerr);
}
