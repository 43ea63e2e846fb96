#include "engine/base/Random.h"

namespace eng {

Random& Random::shared() {
    static Random generator;
    return generator;
}

void Random::seed(std::uint64_t seed) {
    // splitmix64 spreads small seeds such as a time in seconds over the whole state.
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    state_ = z ^ (z >> 31);
}

std::int32_t Random::next() {
    // xorshift64*: fast, and its upper bits are good enough for a game.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t mixed = state_ * 0x2545f4914f6cdd1dULL;
    return std::int32_t(mixed >> 33);
}

}  // namespace eng
