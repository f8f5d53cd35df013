// nuvik-loc entry point.
#include <iostream>

#include "NuvikLoc.h"

// Passes the arguments on without the program name; Run's result becomes the exit status.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return NuvikLoc::Run(args, std::cout, std::cerr);
}
