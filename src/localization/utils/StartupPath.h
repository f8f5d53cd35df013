// Marks the functions the game's start-up runs to open its loc file, load one locale and answer the
// first lookups. The compiler gives them a section of their own (.text.hot) that the linker places
// together, so a fresh process pages in one stretch of code for its first texts instead of a page of
// each object file it passes through.
#pragma once

#if defined(__GNUC__)
#define NUVIK_STARTUP_PATH [[gnu::hot]]
#else
#define NUVIK_STARTUP_PATH
#endif
