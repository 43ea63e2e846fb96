#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Shared by the fuzz targets: each defines LLVMFuzzerTestOneInput; libFuzzer drives it in a fuzz
// build, and ReplayMain.cpp feeds it the kept cases in every build.
namespace fuzz {

// The game's saved state and settings as a fresh install has them: an empty store in memory, the
// packaged settings document, a fixed clock. Cheap enough to call for every input.
void freshGame();
// Drops what one input left behind (autoreleased objects, observers of alerts left open).
void endInput();

// Cuts an input into pieces at `separator`, at most `count` of them.
std::vector<std::string> pieces(std::string_view input, char separator, std::size_t count);

}  // namespace fuzz
