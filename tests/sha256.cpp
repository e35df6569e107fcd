/*
 * Hashes a byte string held whole in memory with SHA-256 and gives the digest as 64 lower-case hex
 * digits. The whole 64-byte blocks are compressed where they lie, then the one or two blocks that
 * padding builds from the remainder. Only the eight-word state passes from one block to the next,
 * so the blocks must go in message order. Sums of words rely on uint32_t wrapping modulo 2^32.
 */
#include "sha256.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace {

using State = std::array<uint32_t, 8>;

constexpr uint32_t roundconstants[64] = {
    0x428a2f98,
    0x71374491,
    0xb5c0fbcf,
    0xe9b5dba5,
    0x3956c25b,
    0x59f111f1,
    0x923f82a4,
    0xab1c5ed5,
    0xd807aa98,
    0x12835b01,
    0x243185be,
    0x550c7dc3,
    0x72be5d74,
    0x80deb1fe,
    0x9bdc06a7,
    0xc19bf174,
    0xe49b69c1,
    0xefbe4786,
    0x0fc19dc6,
    0x240ca1cc,
    0x2de92c6f,
    0x4a7484aa,
    0x5cb0a9dc,
    0x76f988da,
    0x983e5152,
    0xa831c66d,
    0xb00327c8,
    0xbf597fc7,
    0xc6e00bf3,
    0xd5a79147,
    0x06ca6351,
    0x14292967,
    0x27b70a85,
    0x2e1b2138,
    0x4d2c6dfc,
    0x53380d13,
    0x650a7354,
    0x766a0abb,
    0x81c2c92e,
    0x92722c85,
    0xa2bfe8a1,
    0xa81a664b,
    0xc24b8b70,
    0xc76c51a3,
    0xd192e819,
    0xd6990624,
    0xf40e3585,
    0x106aa070,
    0x19a4c116,
    0x1e376c08,
    0x2748774c,
    0x34b0bcb5,
    0x391c0cb3,
    0x4ed8aa4a,
    0x5b9cca4f,
    0x682e6ff3,
    0x748f82ee,
    0x78a5636f,
    0x84c87814,
    0x8cc70208,
    0x90befffa,
    0xa4506ceb,
    0xbef9a3f7,
    0xc67178f2,
};

constexpr State initialstate = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

uint32_t rotr(uint32_t x, int n)
{
    // n must stay within 1 to 31, since a shift by 32 is undefined; the calls here use 2 to 25.
    return (x >> n) | (x << (32 - n));
}

// The 64-word message schedule of one 64-byte block, read big-endian.
std::array<uint32_t, 64> schedule(const unsigned char* block)
{
    std::array<uint32_t, 64> w{};
    // Each byte is widened before its shift, as a promoted int would overflow at 0x80 << 24. Bytes
    // 61 62 63 80 give 0x61626380.
    for (int t = 0; t < 16; ++t)
        w[t] = uint32_t{block[4 * t]} << 24 | uint32_t{block[4 * t + 1]} << 16 |
               uint32_t{block[4 * t + 2]} << 8 | uint32_t{block[4 * t + 3]};
    // Must run upwards: from t = 18 on, w[t - 2] is a word this loop made.
    for (int t = 16; t < 64; ++t) {
        uint32_t s0 = rotr(w[t - 15], 7) ^ rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
        uint32_t s1 = rotr(w[t - 2], 17) ^ rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    return w;
}

void compress(State& h, const unsigned char* block)
{
    const std::array<uint32_t, 64> w = schedule(block);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int t = 0; t < 64; ++t) {
        uint32_t t1 = k + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) +
                      roundconstants[t] + w[t];
        uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The order matters: each variable hands on its old value before it is overwritten, and e
        // takes d before d becomes c.
        k = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    const uint32_t next[8] = {a, b, c, d, e, f, g, k};
    for (int i = 0; i < 8; ++i)
        h[i] += next[i];
}

// The message's tail: the bytes after its last whole block, a 1 bit, zeros,
// and the length in bits as a big-endian 64-bit number; one or two blocks.
std::string padding(const std::string& bytes)
{
    // For 130 bytes this keeps the last 2; for a multiple of 64, or no bytes, it is empty and
    // padding alone fills a block.
    std::string tail = bytes.substr(bytes.size() - bytes.size() % 64);
    tail += '\x80';
    // Stopping at 56 leaves 8 bytes for the length. A 55-byte remainder fits one block, while 56
    // bytes run on to 120 and make two.
    while (tail.size() % 64 != 56)
        tail += '\0';
    const uint64_t bits = uint64_t{bytes.size()} * 8;
    for (int shift = 56; shift >= 0; shift -= 8)
        tail += static_cast<char>(bits >> shift & 0xff);
    return tail;
}

}  // namespace

std::string sha256hex(const std::string& bytes)
{
    State h = initialstate;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t at = 0; at + 64 <= bytes.size(); at += 64)
        compress(h, data + at);
    const std::string tail = padding(bytes);
    for (size_t at = 0; at < tail.size(); at += 64)
        compress(h, reinterpret_cast<const unsigned char*>(tail.data()) + at);
    std::string hex;
    char digits[9];
    for (uint32_t word : h) {
        // Zero-padding keeps every word at eight digits; the ninth char holds the terminator.
        std::snprintf(digits, sizeof digits, "%08x", word);
        hex += digits;
    }
    return hex;
}
