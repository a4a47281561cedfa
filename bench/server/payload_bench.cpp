// The game-server payload of a 30 KB player-record text, both directions: through ReadText
// (the wrap container, AES-128-CBC, Base64, with its checks) and through the raw library calls
// on the same bytes. ReadText should cost under 1.2 times the raw calls. On a shared machine
// compare them with
//   bench_server_codec --benchmark_enable_random_interleaving=true --benchmark_repetitions=12
#include <benchmark/benchmark.h>
#include <lz4.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "bench/common/raw_codec.hpp"
#include "engine/codec/base64.hpp"
#include "player/server/read_text.hpp"
#include "player/server/zembra_aes.hpp"

namespace {

// Compares the game's text codec with a hand-written chain of LZ4, AES-CBC and Base64 steps, in
// both directions. The four benchmarks share one payload, built on first use, which also installs
// the AES key that ReadText needs. The encoded text made there by ReadText feeds both decoders, so
// the raw chain has to follow the same layout: an 8-byte header, then the LZ4 block, encrypted and
// written as Base64.
constexpr size_t kRecordBytes = 30 * 1024;

struct Payload {
    std::string json;
    eng::Bytes key = eng::Bytes(16, 0x5A);
    eng::Bytes iv = eng::Bytes(16, 0xA5);
    // Initialised from iv, so it must stay declared after it.
    std::string ivText = eng::Base64Encode(iv);
    std::string encoded;  // ReadText's output, the input of the decode direction
};

const Payload& TestPayload() {
    static const Payload payload = [] {
        Payload p;
        p.json = R"({"GID":640000000000000001,"ServerTimeTick":638452156281234567,"ListMaterials":[)";
        // An entry takes at most 61 characters. The last one starts at 30655 or less, so with the
        // 4 closing characters the text ends at 30720 or less, and the resize below only pads and
        // never cuts.
        for (int i = 0; p.json.size() < kRecordBytes - 64; ++i) {
            p.json += R"({"GID":640000000000000001,"Name":"Material_)" + std::to_string(i * 7919 % 1000) +
                      R"(","Num":)" + std::to_string(i * 104729 % 100000) + "},";
        }
        // The empty object follows the last entry's trailing comma and keeps the array valid JSON.
        p.json += R"({}]})";
        p.json.resize(kRecordBytes, ' ');
        // Must run before CompressString, which receives the IV but no key.
        ZembraAes::Use(p.key);
        p.encoded = ReadText::CompressString(p.json, p.ivText, true);
        return p;
    }();
    return payload;
}

void PutU32(uint8_t* out, uint32_t value) {
    // Lowest byte first: 30720 (0x7800) becomes 00 78 00 00.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

void BM_PayloadEncode(benchmark::State& state) {
    const Payload& p = TestPayload();
    for (auto _ : state) {
        std::string text = ReadText::CompressString(p.json, p.ivText, true);
        benchmark::DoNotOptimize(text);
    }
    // Counts plain JSON bytes, not encoded ones, as the other three benchmarks do, so their rates
    // compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(p.json.size()));
}

void BM_PayloadEncodeRaw(benchmark::State& state) {
    const Payload& p = TestPayload();
    for (auto _ : state) {
        const int srcSize = static_cast<int>(p.json.size());
        // Eight header bytes, then room for a block as long as the plain text. The repetitive JSON
        // packs smaller than that.
        eng::Bytes container(8 + p.json.size());
        const int packed = LZ4_compress_default(p.json.data(), reinterpret_cast<char*>(container.data() + 8), srcSize, srcSize);
        PutU32(container.data(), static_cast<uint32_t>(srcSize));
        PutU32(container.data() + 4, static_cast<uint32_t>(packed));
        // Drops the unused tail so that only the header and the packed bytes are encrypted.
        container.resize(8 + static_cast<size_t>(packed));

        const eng::Bytes cipher = benchraw::AesCbc(true, p.key, p.iv, container);
        std::string text = benchraw::Base64Encode(cipher);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(p.json.size()));
}

void BM_PayloadDecode(benchmark::State& state) {
    const Payload& p = TestPayload();
    for (auto _ : state) {
        auto text = ReadText::DecompressString(p.encoded, p.ivText, true);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(p.json.size()));
}

void BM_PayloadDecodeRaw(benchmark::State& state) {
    const Payload& p = TestPayload();
    for (auto _ : state) {
        const eng::Bytes container = benchraw::AesCbc(false, p.key, p.iv, benchraw::Base64Decode(p.encoded));

        uint32_t unwrapped = 0;
        uint32_t stored = 0;
        // Reads the plain size, then the packed size, in the machine's byte order, which matches
        // PutU32 on little-endian hosts.
        std::memcpy(&unwrapped, container.data(), 4);
        std::memcpy(&stored, container.data() + 4, 4);
        // Sized first because LZ4 writes straight into this buffer and takes its length as the
        // output limit.
        std::string json(unwrapped, '\0');
        LZ4_decompress_safe(reinterpret_cast<const char*>(container.data() + 8), json.data(), static_cast<int>(stored),
                            static_cast<int>(unwrapped));
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(p.json.size()));
}

BENCHMARK(BM_PayloadEncode);
BENCHMARK(BM_PayloadEncodeRaw);
BENCHMARK(BM_PayloadDecode);
BENCHMARK(BM_PayloadDecodeRaw);

}  // namespace
