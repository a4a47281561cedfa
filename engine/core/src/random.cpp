// xoshiro128** generator and the distributions used by Random and Rng.

#include "engine/core/random.hpp"

#include <optional>
#include <random>
#include <utility>

#include "function_slot.hpp"

namespace eng {

namespace {

// Advances `x` as well as returning the mixed value, so successive calls on one variable give
// different outputs.
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// `k` must be 1 to 31; 0 would shift by 32, which is undefined.
constexpr uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t SystemEntropy() {
    std::random_device rd;
    return rd();
}

// Seeds itself from system entropy on first use. The optional is filled on return, so callers
// dereference it unchecked.
std::optional<Xoshiro128>& Global() {
    static std::optional<Xoshiro128> gen;
    if (!gen) gen.emplace(SystemEntropy());
    return gen;
}

detail::FunctionSlot<uint32_t>& SeedSource() {
    static detail::FunctionSlot<uint32_t> slot;
    return slot;
}

// Uniform int in [a, b) for b > a; the span may exceed the int range.
int RangeBelow(Xoshiro128& g, int a, int b) {
    // The 64-bit subtraction avoids int overflow: from -2147483648 to 2147483647 the span is
    // 4294967295, which still fits uint32_t.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(static_cast<int64_t>(a) + g.Below(span));
}

}  // namespace

Xoshiro128::Xoshiro128(uint64_t seed) noexcept {
    uint64_t x = seed;
    const uint64_t a = SplitMix64(x), b = SplitMix64(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state never leaves zero
}

uint32_t Xoshiro128::NextU32() noexcept {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

uint32_t Xoshiro128::Below(uint32_t bound) noexcept {
    if (bound == 0) return 0;
    // Lemire's multiply-and-reject: unbiased, usually one draw.
    uint64_t m = static_cast<uint64_t>(NextU32()) * bound;
    auto low = static_cast<uint32_t>(m);
    if (low < bound) {
        // Equals 2^32 mod `bound`, the number of leftover low values that would favour some
        // results. For 6 it is 4, so products whose low half is under 4 are redrawn. The high half
        // is the result, 0 to bound - 1.
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

float Xoshiro128::UnitInclusive() noexcept {
    // 24 bits convert to float exactly, and the largest value, 16777215, gives 1.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
}

double Xoshiro128::UnitExclusive() noexcept {
    const uint64_t hi = NextU32(), lo = NextU32();
    // 53 random bits times 2^-53, so the result stays below 1.
    return static_cast<double>(((hi << 32) | lo) >> 11) * (1.0 / 9007199254740992.0);
}

// Restarts the shared generator, so the same seed repeats the same sequence.
void Random::InitState(uint32_t seed) { Global().emplace(seed); }

float Random::Value() { return Global()->UnitInclusive(); }

float Random::Range(float a, float b) {
    if (a > b) std::swap(a, b);
    const float r = a + (b - a) * Global()->UnitInclusive();
    return r > b ? b : r;  // rounding must not step past the upper end
}

int Random::Range(int a, int b) {
    // An empty range gives `a` and draws nothing from the generator.
    if (b <= a) return a;
    return RangeBelow(*Global(), a, b);
}

Rng::Rng(uint32_t seed) noexcept : gen_(seed) {}

Rng::Rng() : gen_(FreshSeed()) {}

int Rng::Next(int maxExclusive) noexcept { return maxExclusive <= 0 ? 0 : RangeBelow(gen_, 0, maxExclusive); }

int Rng::Next(int min, int maxExclusive) noexcept {
    return maxExclusive <= min ? min : RangeBelow(gen_, min, maxExclusive);
}

double Rng::NextDouble() noexcept { return gen_.UnitExclusive(); }

bool Rng::NextBool() noexcept { return (gen_.NextU32() >> 31) != 0; }

void Rng::SetSeedSource(std::function<uint32_t()> source) { SeedSource().Set(std::move(source)); }

uint32_t Rng::FreshSeed() {
    // An installed source takes priority; without one, system entropy is used.
    if (const auto seed = SeedSource().Call()) return *seed;
    return SystemEntropy();
}

}  // namespace eng
