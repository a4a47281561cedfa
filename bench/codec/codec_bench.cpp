// The payload path (LZ4 block, AES-128-CBC, Base64) of a 16 KiB JSON text, through the engine
// wrappers and through the raw library calls on the same bytes, both directions. The wrappers
// should cost under 1.2 times the raw calls. On a shared machine compare them with
//   bench_codec --benchmark_enable_random_interleaving=true --benchmark_repetitions=12
// so that load changes hit both sides alike.
#include <benchmark/benchmark.h>
#include <lz4.h>

#include <string>

#include "bench/common/raw_codec.hpp"
#include "engine/codec/aes.hpp"
#include "engine/codec/base64.hpp"
#include "engine/codec/lz4.hpp"

namespace {

// Holds the plain text and its encoded form together, so that all four benchmarks work on the same
// data. Key and IV are 16 bytes each, the sizes AES-128-CBC requires.
struct Payload {
    std::string json;
    eng::Bytes key = eng::Bytes(16, 0x5A);
    eng::Bytes iv = eng::Bytes(16, 0xA5);
    std::string encoded;  // the wrapper output, input of the decode direction
};

// Built once, on the first call, and shared read-only afterwards. Each benchmark calls it before
// its loop, which keeps the building out of the timing.
const Payload& TestPayload() {
    static const Payload payload = [] {
        Payload p;
        p.json = R"({"ALL_PROPS":["gamer","gttg","material"],"GID":1234567,"ListMaterials":[)";
        // Stops adding at 16320 characters. An item is at most 46 long, so the text and its four
        // closing characters stay below 16384.
        for (int i = 0; p.json.size() < 16 * 1024 - 64; ++i) {
            // The products vary the digits yet repeat exactly from run to run: i = 1 gives
            // Item_919 and 4729, i = 2 gives Item_838 and 9458.
            p.json += R"({"GID":1234567,"Name":"Item_)" + std::to_string(i * 7919 % 1000) + R"(","Num":)" +
                      std::to_string(i * 104729 % 100000) + "},";
        }
        // The empty object follows the last item's comma and keeps the array valid JSON.
        p.json += R"({}]})";
        // Pads with spaces, which JSON allows after the value, to exactly 16 KiB.
        p.json.resize(16 * 1024, ' ');
        // Compression comes first because enciphered bytes hardly compress.
        const auto block = eng::Lz4Compress(eng::AsBytes(p.json));
        p.encoded = eng::Base64Encode(*eng::AesCbcEncrypt(p.key, p.iv, block));
        return p;
    }();
    return payload;
}

void BM_EncodeWrappers(benchmark::State& state) {
    const Payload& p = TestPayload();
    for (auto _ : state) {
        const eng::Bytes block = eng::Lz4Compress(eng::AsBytes(p.json));
        const auto cipher = eng::AesCbcEncrypt(p.key, p.iv, block);
        std::string text = eng::Base64Encode(*cipher);
        benchmark::DoNotOptimize(text);
    }
    // Throughput counts the JSON's bytes, not the packed ones, in both directions, so the four
    // rates can be compared directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(p.json.size()));
}

void BM_EncodeRaw(benchmark::State& state) {
    const Payload& p = TestPayload();
    for (auto _ : state) {
        const int srcSize = static_cast<int>(p.json.size());
        // LZ4_compressBound gives the worst-case size, 16464 bytes for 16384, so incompressible
        // input would still fit.
        eng::Bytes block(static_cast<size_t>(LZ4_compressBound(srcSize)));
        const int packed = LZ4_compress_default(p.json.data(), reinterpret_cast<char*>(block.data()), srcSize,
                                                static_cast<int>(block.size()));
        // Cuts off the unused tail, which would otherwise be enciphered and encoded too.
        block.resize(static_cast<size_t>(packed));

        const eng::Bytes cipher = benchraw::AesCbc(true, p.key, p.iv, block);
        std::string text = benchraw::Base64Encode(cipher);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(p.json.size()));
}

void BM_DecodeWrappers(benchmark::State& state) {
    const Payload& p = TestPayload();
    for (auto _ : state) {
        const auto cipher = eng::Base64Decode(p.encoded);
        const auto block = eng::AesCbcDecrypt(p.key, p.iv, *cipher);
        // An LZ4 block does not record its unpacked size, so the known length is passed in.
        auto json = eng::Lz4Decompress(*block, p.json.size());
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(p.json.size()));
}

void BM_DecodeRaw(benchmark::State& state) {
    const Payload& p = TestPayload();
    for (auto _ : state) {
        // Undoes the steps in reverse order, starting from the text the wrappers produced.
        const eng::Bytes block = benchraw::AesCbc(false, p.key, p.iv, benchraw::Base64Decode(p.encoded));

        eng::Bytes json(p.json.size());
        LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()), reinterpret_cast<char*>(json.data()),
                            static_cast<int>(block.size()), static_cast<int>(json.size()));
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(p.json.size()));
}

BENCHMARK(BM_EncodeWrappers);
BENCHMARK(BM_EncodeRaw);
BENCHMARK(BM_DecodeWrappers);
BENCHMARK(BM_DecodeRaw);

}  // namespace
