// libFuzzer target: the model-file reader on arbitrary bytes. Inputs that do not start with the magic are
// also tried as a body image behind it, so the fuzzer reaches the tables without having to find LZ streams.
#include <cstdint>
#include <cstring>
#include <vector>

#include "asan_options.h"
#include "kitdata/model_reader.h"

namespace {

// The bytes as an LZ stream of literals only (the escape byte doubled where it occurs): what the reader
// decodes is exactly the input. Cheaper per input than the archive writer's encoder and its match tables.
std::vector<uint8_t> LiteralLz(const uint8_t* data, size_t size) {
    constexpr uint8_t kEscape = 0xF7;
    std::vector<uint8_t> out(9);
    out.reserve(9 + size + size / 8);
    for (size_t i = 0; i < size; ++i) {
        out.push_back(data[i]);
        if (data[i] == kEscape) out.push_back(kEscape);
    }
    const uint32_t decoded = uint32_t(size), stream = uint32_t(out.size());
    for (int i = 0; i < 4; ++i) {
        out[size_t(i)] = uint8_t(decoded >> (8 * i));
        out[size_t(4 + i)] = uint8_t(stream >> (8 * i));
    }
    out[8] = kEscape;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KitModelData out;
    kitdata::ReadModelFile(data, size, "GAMEDATA/img/model/x.mv1", out);
    if (size >= 4 && std::memcmp(data, "MV11", 4) != 0 && size < (1u << 20)) {
        std::vector<uint8_t> lz = LiteralLz(data, size);
        std::vector<uint8_t> file(4 + lz.size());
        std::memcpy(file.data(), "MV11", 4);
        std::memcpy(file.data() + 4, lz.data(), lz.size());
        kitdata::ReadModelFile(file.data(), file.size(), "GAMEDATA/img/model/x.mv1", out);
    }
    return 0;
}
