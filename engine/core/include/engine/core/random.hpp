#pragma once
/// Seedable pseudo-random numbers with the same results on every platform and standard library.
///
/// Both generators are xoshiro128** with state filled from the seed by splitmix64, and all
/// distributions are our own code. `Random` is the process-wide generator for gameplay code on
/// the main thread (not synchronised); it seeds itself from the system's entropy on first use
/// unless `InitState` was called. `Rng` is an instance generator, e.g. one per shuffle; built
/// without a seed it asks the seed source, which is the system's entropy unless a test installed
/// its own with `Rng::SetSeedSource`.

#include <cstdint>
#include <functional>

namespace eng {

/// The raw generator behind `Random` and `Rng`.
class Xoshiro128 {
public:
    /// Generator whose whole state follows from `seed`.
    explicit Xoshiro128(uint64_t seed) noexcept;
    /// Next 32 random bits.
    uint32_t NextU32() noexcept;
    /// Uniform integer in [0, bound) without modulo bias; 0 when bound is 0.
    uint32_t Below(uint32_t bound) noexcept;
    /// Uniform float in [0, 1], both ends reachable (24-bit resolution).
    float UnitInclusive() noexcept;
    /// Uniform double in [0, 1) (53-bit resolution).
    double UnitExclusive() noexcept;

private:
    uint32_t s_[4];
};

class Random {
public:
    /// Restarts the process-wide sequence from `seed`.
    static void InitState(uint32_t seed);
    /// Uniform float in [0, 1], both ends included.
    static float Value();
    /// Uniform float in [a, b], both ends included; a > b is treated as [b, a].
    static float Range(float a, float b);
    /// Uniform int in [a, b); returns a when b <= a.
    static int Range(int a, int b);
};

class Rng {
public:
    /// Generator from a fixed seed.
    explicit Rng(uint32_t seed) noexcept;
    /// Generator from a fresh seed taken from the seed source.
    Rng();

    /// Uniform int in [0, maxExclusive); 0 when maxExclusive <= 0.
    int Next(int maxExclusive) noexcept;
    /// Uniform int in [min, maxExclusive); min when maxExclusive <= min.
    int Next(int min, int maxExclusive) noexcept;
    /// Uniform double in [0, 1).
    double NextDouble() noexcept;
    /// Fair coin.
    bool NextBool() noexcept;

    /// Replaces the source of fresh seeds (tests); an empty function restores system entropy.
    static void SetSeedSource(std::function<uint32_t()> source);
    /// A fresh seed from the current source.
    static uint32_t FreshSeed();

private:
    Xoshiro128 gen_;
};

}  // namespace eng
