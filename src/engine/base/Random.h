#pragma once

#include <cstdint>

namespace eng {

// The one random generator of the process. Every draw of the engine and the game comes from here,
// so that a seed and the same input replay the same play.
class Random {
  public:
    static Random& shared();

    void seed(std::uint64_t seed);
    // A non-negative 31-bit integer, like the C library's rand().
    std::int32_t next();
    // A fraction in [0, 1): next() / 2^31.
    double fraction() { return double(next()) / 2147483648.0; }
    // A whole number in [0, n); 0 when n <= 0.
    int below(int n) { return n > 0 ? int(next() % n) : 0; }

  private:
    std::uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace eng
