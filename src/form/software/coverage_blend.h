#pragma once

#include "form/software/pixel_buffer.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace form::software {

// A glyph's coverage laid over a pixel: each channel moves from its value d toward the text
// colour's s by alpha/255 of the way, rounded to the nearest level,
//     (d * (255 - alpha) + s * alpha + 127) / 255,
// which is d plus (s - d) * alpha / 255 rounded half away from zero. The division is a multiply
// and shifts, (x + 1 + (x >> 8)) >> 8, exact for every x up to 65535 and so for every channel
// here (at most 255 * 255 + 127), done for the three channels at once in 16-bit lanes of one
// 64-bit word. The top byte of the result is 0, as the painter leaves it.
inline Pixel blend_coverage(Pixel dst, Pixel colour, unsigned alpha)
{
    auto lanes = [](Pixel p) {
        auto v = static_cast<std::uint64_t>(p);
        return ((v & 0xff0000) << 16) | ((v & 0xff00) << 8) | (v & 0xff);
    };
    constexpr std::uint64_t lane_low_bytes = 0x0000'00ff'00ff'00ff;
    constexpr std::uint64_t rounding = 0x0000'007f'007f'007f;
    constexpr std::uint64_t one_per_lane = 0x0000'0001'0001'0001;
    std::uint64_t x = lanes(dst) * (255 - alpha) + lanes(colour) * alpha + rounding;
    std::uint64_t q = ((x + one_per_lane + ((x >> 8) & lane_low_bytes)) >> 8) & lane_low_bytes;
    return static_cast<Pixel>(((q >> 16) & 0xff0000) | ((q >> 8) & 0xff00) | (q & 0xff));
}

// One row of a glyph laid over count pixels: the same blend, pixel for pixel, where the coverage
// is not 0. Four pixels at a time where the processor has 128-bit integer vectors (every x86-64
// has): four coverage bytes of 0 leave their pixels alone at once, four of 255 (inside a stem,
// large at high densities) make them the colour.
inline void blend_coverage_row(Pixel* row, const std::uint8_t* coverage, int count, Pixel colour)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i rounding = _mm_set1_epi16(127);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i rgb = _mm_set1_epi32(0x00ffffff);
    const __m128i solid = _mm_set1_epi32(static_cast<int>(colour & 0x00ffffff));
    // Two pixels in 16-bit lanes, each lane's coverage alpha beside them.
    auto blend_two = [&](__m128i dst16, __m128i alpha16) {
        __m128i x16 = _mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(dst16, _mm_sub_epi16(full, alpha16)), _mm_mullo_epi16(colour16, alpha16)),
            rounding);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x16, one), _mm_srli_epi16(x16, 8)), 8);
    };
    for (; x + 4 <= count; x += 4) {
        std::uint32_t four;
        std::memcpy(&four, coverage + x, sizeof four);
        if (four == 0)
            continue;
        if (four == 0xffffffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), solid);
            continue;
        }
        // Each pixel's alpha in all four of its bytes, then widened beside its channels.
        __m128i alpha8 = _mm_cvtsi32_si128(static_cast<int>(four));
        alpha8 = _mm_unpacklo_epi8(alpha8, alpha8);
        alpha8 = _mm_unpacklo_epi16(alpha8, alpha8);
        __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        __m128i low = blend_two(_mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi8(alpha8, zero));
        __m128i high = blend_two(_mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi8(alpha8, zero));
        __m128i blended = _mm_and_si128(_mm_packus_epi16(low, high), rgb);
        // Where the coverage is 0 the pixel stays as it was, its top byte too.
        __m128i untouched = _mm_cmpeq_epi32(alpha8, zero);
        blended = _mm_or_si128(_mm_and_si128(untouched, dst), _mm_andnot_si128(untouched, blended));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), blended);
    }
#endif
    for (; x < count; ++x) {
        if (coverage[x] != 0)
            row[x] = blend_coverage(row[x], colour, coverage[x]);
    }
}

} // namespace form::software
