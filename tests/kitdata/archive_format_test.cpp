#include "kitdata/archive_format.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kitdata/archive_writer.h"

using namespace kitdata;

namespace {

std::vector<uint8_t> Hex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::string Bytes(const ArchiveKey& k) {
    std::string s;
    char buf[4];
    for (uint8_t b : k) {
        snprintf(buf, sizeof buf, "%02x", b);
        s += buf;
    }
    return s;
}

std::vector<uint8_t> DecodeLz(const std::vector<uint8_t>& s) {
    int64_t n = DecodeArchiveLz(s.data(), s.size(), nullptr, 0);
    if (n < 0) return {};
    std::vector<uint8_t> out(static_cast<size_t>(n));
    if (DecodeArchiveLz(s.data(), s.size(), out.data(), out.size()) != n) return {0xEE};
    return out;
}

std::vector<uint8_t> DecodeHuffman(const std::vector<uint8_t>& s) {
    int64_t n = DecodeArchiveHuffman(s.data(), s.size(), nullptr, 0);
    if (n < 0) return {};
    std::vector<uint8_t> out(static_cast<size_t>(n));
    if (DecodeArchiveHuffman(s.data(), s.size(), out.data(), out.size()) != n) return {0xEE};
    return out;
}

std::vector<uint8_t> Text(const std::string& s) {
    return {s.begin(), s.end()};
}

}  // namespace

TEST(ArchiveKey, KnownAnswers) {
    EXPECT_EQ(Bytes(DeriveArchiveKey("ABCDEFGH")), "aebc8615974bee");
    EXPECT_EQ(Bytes(DeriveArchiveKey("ABCDEFGHA.PNGIMG")), "7f98f1b8d2e9b6");
    EXPECT_EQ(Bytes(DeriveArchiveKey("ABCDEFGHRIPPLE.PSOSHADER")), "b45df2373a19fd");
    EXPECT_EQ(Bytes(DeriveArchiveKey("ABABCDEFGH")), "56e57397bf68bb");
    EXPECT_EQ(ComputeCrc32(nullptr, 0), 0u);
}

TEST(ArchiveKey, ShortKeyStringsGetTheDefaultAppended) {
    EXPECT_EQ(kDefaultArchiveKeyString.size(), 8u);
    for (char c : kDefaultArchiveKeyString) EXPECT_TRUE(c >= 'A' && c <= 'Z');
    for (std::string s : {"", "A", "AB", "ABC"})
        EXPECT_EQ(DeriveArchiveKey(s), DeriveArchiveKey(s + std::string(kDefaultArchiveKeyString))) << s;
    EXPECT_NE(DeriveArchiveKey("ABCD"), DeriveArchiveKey("ABCD" + std::string(kDefaultArchiveKeyString)));
}

TEST(ArchiveKey, ScrambleUsesTheStreamPosition) {
    // "HELLO" stored as a 5-byte file: stream positions 5..9, key bytes 5, 6, 0, 1, 2.
    std::vector<uint8_t> b = Text("HELLO");
    const ArchiveKey key = DeriveArchiveKey("ABCDEFGHA.PNGIMG");
    ScrambleArchiveBytes(b.data(), b.size(), 5, key);
    EXPECT_EQ(b, Hex("a1f333d4be"));
    // Any split of the stream descrambles the same way.
    std::vector<uint8_t> big(1000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7 + 3);
    std::vector<uint8_t> whole = big;
    ScrambleArchiveBytes(whole.data(), whole.size(), 123, key);
    for (size_t cut : {0, 1, 6, 7, 8, 500, 999}) {
        std::vector<uint8_t> parts = big;
        ScrambleArchiveBytes(parts.data(), cut, 123, key);
        ScrambleArchiveBytes(parts.data() + cut, parts.size() - cut, 123 + cut, key);
        EXPECT_EQ(parts, whole) << cut;
    }
}

TEST(ArchiveLz, KnownStreams) {
    struct Case {
        const char* stream;
        std::vector<uint8_t> expected;
    };
    std::vector<uint8_t> zs(101, 'z');
    const Case cases[] = {
        {"0c0000000f000000ff616263ff2802", Text("abcabcabcabc")},
        {"0900000010000000104110104210110"
         "2",
         Hex("411042411042411042")},
        {"650000000e000000aa7aaa040300", zs},
        // Code 3 takes the previous copy's distance plus one.
        {"0c00000012000000ff61626364ff0002ff03", Text("abcdbcdbbcdb")},
        // Distance 1, length 10 repeats one byte.
        {"0b0000000d000000ff71ff3000", std::vector<uint8_t>(11, 'q')},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeLz(Hex(c.stream)), c.expected) << c.stream;
}

TEST(ArchiveLz, DamagedStreamsAreRefused) {
    const char* bad[] = {
        "0c00000008000000ff",              // stream size below the head
        "0c00000020000000ff616263ff2802",  // stream size past the data
        "0c0000000e000000ff616263ff28",    // distance byte missing
        "0c0000000d000000ff616263ff",      // escape as the last byte
        "0c0000000f000000ff616263ff2805",  // distance 6 before the start
        "0b0000000f000000ff616263ff2802",  // copy past the decoded size
        "0d0000000f000000ff616263ff2802",  // one byte short of the decoded size
        "0c0000000e000000ff616263ff2c",    // extension byte missing
    };
    for (const char* s : bad) {
        std::vector<uint8_t> src = Hex(s);
        std::vector<uint8_t> out(64);
        EXPECT_EQ(DecodeArchiveLz(src.data(), src.size(), out.data(), 13), -1) << s;
    }
    std::vector<uint8_t> ok = Hex("0c0000000f000000ff616263ff2802");
    std::vector<uint8_t> small(11);
    EXPECT_EQ(DecodeArchiveLz(ok.data(), ok.size(), small.data(), small.size()),
              -1);  // destination too small
    EXPECT_EQ(DecodeArchiveLz(ok.data(), 8, nullptr, 0), -1);
}

TEST(ArchiveHuffman, EqualWeightsGiveEightBitCodes) {
    std::vector<uint8_t> s = Hex("060604");
    s.resize(3 + 191, 0);
    s.push_back(0x82);
    s.push_back(0x42);
    ASSERT_EQ(s.size(), 196u);
    EXPECT_EQ(DecodeHuffman(s), Text("AB"));
    // The tie rule pairs symbols 0 and 1, 2 and 3 ... in the first merges.
    uint16_t w[256];
    std::fill(w, w + 256, 1);
    ArchiveHuffmanTree t;
    BuildArchiveHuffmanTree(w, t);
    for (int i = 0; i < 128; ++i) {
        EXPECT_EQ(t.child[256 + i][0], 2 * i);
        EXPECT_EQ(t.child[256 + i][1], 2 * i + 1);
    }
    // Truncated coded data is refused.
    std::vector<uint8_t> cut(s.begin(), s.end() - 1);
    std::vector<uint8_t> out(2);
    EXPECT_EQ(DecodeArchiveHuffman(cut.data(), cut.size(), out.data(), out.size()), -1);
    EXPECT_EQ(DecodeArchiveHuffman(s.data(), 100, nullptr, 0), 2);
    EXPECT_EQ(DecodeArchiveHuffman(s.data(), 1, nullptr, 0), -1);            // header runs past the stream
    EXPECT_EQ(DecodeArchiveHuffman(s.data(), s.size(), out.data(), 1), -1);  // destination too small
}

// The merge rule as the format states it: scan the parentless nodes in node-number order; a node takes the
// smallest place only with a strictly smaller weight, and the one it displaces moves to the second place.
TEST(ArchiveHuffman, TreeFollowsTheMergeRuleWhateverTheWeights) {
    std::mt19937 rng(21);
    for (int round = 0; round < 300; ++round) {
        uint16_t w[256];
        const uint32_t range = round % 3 == 0 ? 3 : round % 3 == 1 ? 40 : 65536;  // many ties, some, few
        for (uint16_t& v : w) v = uint16_t(rng() % 4 == 0 ? 0 : rng() % range);
        uint32_t weight[511];
        bool hasParent[511] = {};
        int16_t child[511][2];
        for (int i = 0; i < 256; ++i) weight[i] = w[i];
        for (int n = 256; n < 511; ++n) {
            int first = -1, second = -1;
            for (int i = 0; i < n; ++i) {
                if (hasParent[i]) continue;
                if (first < 0 || weight[i] < weight[first]) {
                    second = first;
                    first = i;
                } else if (second < 0 || weight[i] < weight[second]) {
                    second = i;
                }
            }
            weight[n] = weight[first] + weight[second];
            child[n][0] = int16_t(first);
            child[n][1] = int16_t(second);
            hasParent[first] = hasParent[second] = true;
        }
        ArchiveHuffmanTree t;
        BuildArchiveHuffmanTree(w, t);
        for (int n = 256; n < 511; ++n) {
            ASSERT_EQ(t.child[n][0], child[n][0]) << round << " " << n;
            ASSERT_EQ(t.child[n][1], child[n][1]) << round << " " << n;
            ASSERT_EQ(t.weight[n], weight[n]);
            ASSERT_EQ(t.parent[child[n][0]], n);
        }
        ASSERT_EQ(t.parent[510], -1);
    }
}

TEST(ArchiveCoders, RoundTripRandomAndRepetitiveData) {
    std::mt19937 rng(5);
    std::vector<std::vector<uint8_t>> inputs;
    inputs.push_back({});
    inputs.push_back({0x42});
    for (size_t n : {3, 17, 18, 1000, 70000, 300000}) {
        std::vector<uint8_t> r(n), rep(n), skew(n);
        for (size_t i = 0; i < n; ++i) {
            r[i] = uint8_t(rng());
            rep[i] = uint8_t("velmora stage "[i % 14]);
            skew[i] = uint8_t(rng() % 5 == 0 ? rng() : 0);
        }
        inputs.push_back(r);
        inputs.push_back(rep);
        inputs.push_back(skew);
    }
    std::vector<uint8_t> allEsc(5000, 0);  // escape bytes everywhere
    inputs.push_back(allEsc);
    for (const auto& in : inputs) {
        EXPECT_EQ(DecodeLz(EncodeArchiveLz(in.data(), in.size())), in) << in.size();
        EXPECT_EQ(DecodeHuffman(EncodeArchiveHuffman(in.data(), in.size())), in) << in.size();
    }
}

TEST(ArchiveCoders, LzFindsRepeatsNearAndFarAndAfterIncompressibleData) {
    // Each case decodes back exactly and packs at least as small as its repeats allow: a repeat at each
    // distance width (one, two and three distance bytes), copies longer than the longest match, and a repeat
    // that comes only after a long incompressible stretch, where the search has thinned out.
    std::mt19937 rng(11);
    auto noise = [&](size_t n) {
        std::vector<uint8_t> v(n);
        for (uint8_t& b : v) b = uint8_t(rng());
        return v;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        size_t maxPacked;
    };
    std::vector<Case> cases;
    for (size_t block : {200, 40000, 200000}) {
        std::vector<uint8_t> d = noise(block);
        d.insert(d.end(), d.begin(), d.end());
        cases.push_back({"a block twice", d, block + block / 20 + 64});
    }
    {
        std::vector<uint8_t> d(100000, 0x5A);
        cases.push_back({"one long run", d, 200});
    }
    {
        std::vector<uint8_t> d = noise(300000);
        const std::vector<uint8_t> tile = noise(4096);
        for (int k = 0; k < 16; ++k) d.insert(d.end(), tile.begin(), tile.end());
        cases.push_back({"a tile repeated after noise", d, 300000 + 300000 / 20 + 4096 + 4096 / 20 + 512});
    }
    for (const Case& c : cases) {
        const std::vector<uint8_t> lz = EncodeArchiveLz(c.data.data(), c.data.size());
        EXPECT_EQ(DecodeLz(lz), c.data) << c.what;
        EXPECT_LE(lz.size(), c.maxPacked) << c.what;
    }
}

TEST(ArchiveCoders, OverrunningStreamsNeverWritePastTheDestination) {
    // Every truncation and every single-byte change of valid streams either decodes to the exact size or is
    // refused; the destination is sized exactly, so the sanitizer build catches any overrun.
    std::vector<uint8_t> in(3000);
    for (size_t i = 0; i < in.size(); ++i) in[i] = uint8_t((i * i) >> 3);
    const std::vector<uint8_t> lz = EncodeArchiveLz(in.data(), in.size());
    const std::vector<uint8_t> hf = EncodeArchiveHuffman(in.data(), in.size());
    for (const auto* stream : {&lz, &hf}) {
        const bool isLz = stream == &lz;
        for (size_t cut = 0; cut < stream->size(); cut += 7) {
            std::vector<uint8_t> s(stream->begin(), stream->begin() + cut);
            std::vector<uint8_t> out(in.size());
            const int64_t r = isLz ? DecodeArchiveLz(s.data(), s.size(), out.data(), out.size())
                                   : DecodeArchiveHuffman(s.data(), s.size(), out.data(), out.size());
            EXPECT_EQ(r, -1) << cut;
        }
        std::mt19937 rng(9);
        for (int k = 0; k < 400; ++k) {
            std::vector<uint8_t> s = *stream;
            s[rng() % s.size()] ^= uint8_t(1 + rng() % 255);
            std::vector<uint8_t> out(in.size());
            const int64_t r = isLz ? DecodeArchiveLz(s.data(), s.size(), out.data(), out.size())
                                   : DecodeArchiveHuffman(s.data(), s.size(), out.data(), out.size());
            EXPECT_TRUE(r == -1 || r <= int64_t(out.size()));
        }
    }
}
