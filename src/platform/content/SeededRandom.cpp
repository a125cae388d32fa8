/*
 * Fills a block of state words from the seed, then hands them out one by one, scrambled, renewing
 * the whole block once it is used up. Each Random call takes two words, so mixing it with NextU32
 * shifts the later sequence.
 */
#include "platform/content/SeededRandom.h"

namespace isle {
namespace {

constexpr int kM = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpper = 0x80000000u;
constexpr uint32_t kLower = 0x7FFFFFFFu;

}  // namespace

// MT19937's init_by_array with a one-word key: what Python does for a seed
// that fits in 32 bits.
SeededRandom::SeededRandom(uint32_t seed) {
    mt_[0] = 19650218u;
    for (int i = 1; i < kN; ++i) mt_[i] = 1812433253u * (mt_[i - 1] ^ (mt_[i - 1] >> 30)) + uint32_t(i);
    int i = 1;
    for (int k = kN; k > 0; --k) {
        mt_[i] = (mt_[i] ^ ((mt_[i - 1] ^ (mt_[i - 1] >> 30)) * 1664525u)) + seed;
        if (++i >= kN) {
            // Step 1 reads word 0 as its predecessor, so the last word is carried there on
            // wrapping.
            mt_[0] = mt_[kN - 1];
            i = 1;
        }
    }
    for (int k = kN - 1; k > 0; --k) {
        mt_[i] = (mt_[i] ^ ((mt_[i - 1] ^ (mt_[i - 1] >> 30)) * 1566083941u)) - uint32_t(i);
        if (++i >= kN) {
            mt_[0] = mt_[kN - 1];
            i = 1;
        }
    }
    mt_[0] = kUpper;
}

uint32_t SeededRandom::NextU32() {
    if (index_ >= kN) {
        for (int k = 0; k < kN; ++k) {
            // Ascending order matters: from k = 227 on, the word at k + 397 wraps to one already
            // renewed in this pass.
            const uint32_t y = (mt_[k] & kUpper) | (mt_[(k + 1) % kN] & kLower);
            mt_[k] = mt_[(k + kM) % kN] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
        }
        index_ = 0;
    }
    uint32_t y = mt_[index_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

double SeededRandom::Random() {
    const uint32_t a = NextU32() >> 5;
    const uint32_t b = NextU32() >> 6;
    // 27 and 26 bits join into at most 2^53 - 1, so the result stays below 1.
    return (double(a) * 67108864.0 + double(b)) * (1.0 / 9007199254740992.0);
}

}  // namespace isle
