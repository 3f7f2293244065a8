#include "backends/software/coverage_blend.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace form::software {

namespace {

// One pixel at a time: on processors other than x86-64, whose vectors this file does not use,
// and beside the others for the benchmarks.
void blend_one_at_a_time(Pixel* target, std::ptrdiff_t target_stride, const std::uint8_t* coverage,
    std::ptrdiff_t coverage_stride, int width, int rows, Pixel colour)
{
    for (int y = 0; y < rows; ++y, target += target_stride, coverage += coverage_stride) {
        for (int x = 0; x < width; ++x) {
            if (coverage[x] != 0)
                target[x] = blend_coverage(target[x], colour, coverage[x]);
        }
    }
}

// The coverage of the last pixels of each row, fewer than a vector holds, in the low bytes of a
// word whose other bytes are 0. The word is read at once where the glyph's bitmap holds a whole
// word from there on (every row but the last one or few), its bytes past the row then cleared;
// else, where it holds a whole word up to the row's end (every row but the first one or few),
// that word is read and shifted down; else it is put together byte by byte.
template<typename Word> class RowEnds {
public:
    // The last count pixels of rows of width pixels, coverage_stride bytes apart.
    RowEnds(int count, int width, int rows, std::ptrdiff_t coverage_stride)
        : m_count(count)
        , m_kept(count > 0 ? (Word { 1 } << (8 * count)) - 1 : 0)
    {
        constexpr auto word = static_cast<std::ptrdiff_t>(sizeof(Word));
        std::ptrdiff_t stride = std::max<std::ptrdiff_t>(coverage_stride, 1);
        // Forward: the rows below must hold what the word takes past the row's end.
        std::ptrdiff_t rows_below = (word - count + stride - 1) / stride;
        m_forward_rows = std::max<std::ptrdiff_t>(rows - rows_below, 0);
        // Backward: the rows above and this one must hold the word up to the row's end.
        m_backward_from = std::max<std::ptrdiff_t>((word - width + stride - 1) / stride, 0);
    }

    int count() const { return m_count; }

    // The last pixels' coverage in row y, from where they start.
    Word of(const std::uint8_t* coverage, int y) const
    {
        Word bytes = 0;
        if (y < m_forward_rows) {
            std::memcpy(&bytes, coverage, sizeof bytes);
            return bytes & m_kept;
        }
        if (y >= m_backward_from) {
            std::memcpy(&bytes, coverage + m_count - sizeof bytes, sizeof bytes);
            return bytes >> (8 * (sizeof bytes - static_cast<std::size_t>(m_count)));
        }
        for (int i = m_count - 1; i >= 0; --i)
            bytes = static_cast<Word>(bytes << 8 | coverage[i]);
        return bytes;
    }

private:
    int m_count;
    Word m_kept;
    std::ptrdiff_t m_forward_rows;
    std::ptrdiff_t m_backward_from;
};

#if defined(__x86_64__)

// Four pixels at a time in 128-bit vectors (every x86-64 has them), in 16-bit lanes: two pixels
// of four channels in a vector, each channel's coverage alpha beside it.
class FourWide {
public:
    explicit FourWide(Pixel colour)
        : m_colour16(_mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), _mm_setzero_si128()))
        , m_solid(_mm_set1_epi32(static_cast<int>(colour & 0x00ffffff)))
    {
    }

    __m128i solid() const { return m_solid; }

    // Four pixels with their four coverage bytes, the lowest byte the first pixel's.
    __m128i blend(__m128i dst, std::uint32_t four) const
    {
        const __m128i zero = _mm_setzero_si128();
        // Each pixel's alpha in all four of its bytes, then widened beside its channels.
        __m128i alpha8 = _mm_cvtsi32_si128(static_cast<int>(four));
        alpha8 = _mm_unpacklo_epi8(alpha8, alpha8);
        alpha8 = _mm_unpacklo_epi16(alpha8, alpha8);
        __m128i low = blend_two(_mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi8(alpha8, zero));
        __m128i high = blend_two(_mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi8(alpha8, zero));
        __m128i blended = _mm_and_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(0x00ffffff));
        // Where the coverage is 0 the pixel stays as it was, its top byte too.
        __m128i untouched = _mm_cmpeq_epi32(alpha8, zero);
        return _mm_or_si128(_mm_and_si128(untouched, dst), _mm_andnot_si128(untouched, blended));
    }

private:
    __m128i blend_two(__m128i dst16, __m128i alpha16) const
    {
        __m128i x16 = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(dst16, _mm_sub_epi16(_mm_set1_epi16(255), alpha16)),
                                        _mm_mullo_epi16(m_colour16, alpha16)),
            _mm_set1_epi16(127));
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x16, _mm_set1_epi16(1)), _mm_srli_epi16(x16, 8)), 8);
    }

    __m128i m_colour16;
    __m128i m_solid;
};

// The last one to three pixels of a row go through a vector as well, loaded and stored no wider
// than they are: a glyph's rows are mostly a few pixels more than a multiple of four.
inline __m128i load_last(const Pixel* p, int count)
{
    switch (count) {
    case 1: return _mm_cvtsi32_si128(static_cast<int>(p[0]));
    case 2: return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    default:
        return _mm_unpacklo_epi64(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_cvtsi32_si128(static_cast<int>(p[2])));
    }
}

inline void store_last(Pixel* p, __m128i pixels, int count)
{
    if (count == 1) {
        p[0] = static_cast<Pixel>(_mm_cvtsi128_si32(pixels));
        return;
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), pixels);
    if (count == 3)
        p[2] = static_cast<Pixel>(_mm_cvtsi128_si32(_mm_srli_si128(pixels, 8)));
}

void blend_four_at_a_time(Pixel* target, std::ptrdiff_t target_stride, const std::uint8_t* coverage,
    std::ptrdiff_t coverage_stride, int width, int rows, Pixel colour)
{
    const FourWide four_wide(colour);
    const int whole = width & ~3;
    const RowEnds<std::uint32_t> ends(width - whole, width, rows, coverage_stride);
    for (int y = 0; y < rows; ++y, target += target_stride, coverage += coverage_stride) {
        for (int x = 0; x < whole; x += 4) {
            std::uint32_t four;
            std::memcpy(&four, coverage + x, sizeof four);
            // Four of 0 leave their pixels alone; four of 255 (inside a stem, large at high
            // densities) make them the colour.
            if (four == 0)
                continue;
            auto* pixels = reinterpret_cast<__m128i*>(target + x);
            _mm_storeu_si128(
                pixels, four == 0xffffffff ? four_wide.solid() : four_wide.blend(_mm_loadu_si128(pixels), four));
        }
        if (ends.count() == 0)
            continue;
        if (std::uint32_t last = ends.of(coverage + whole, y); last != 0)
            store_last(target + whole, four_wide.blend(load_last(target + whole, ends.count()), last), ends.count());
    }
}

// Eight pixels at a time in 256-bit vectors, where the processor has AVX2: the same lanes as four
// at a time, in each 128-bit half of the vector (its first four pixels in the low half). Every
// function that touches these vectors is compiled for AVX2; they are called only once the
// processor is known to have it.
#define PAGEWISE_AVX2 __attribute__((target("avx2")))

class EightWide {
public:
    PAGEWISE_AVX2 explicit EightWide(Pixel colour)
        : m_colour16(_mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(colour)), _mm256_setzero_si256()))
        , m_solid(_mm256_set1_epi32(static_cast<int>(colour & 0x00ffffff)))
    {
    }

    PAGEWISE_AVX2 __m256i solid() const { return m_solid; }

    // Eight pixels with their eight coverage bytes, the lowest byte the first pixel's.
    PAGEWISE_AVX2 __m256i blend(__m256i dst, std::uint64_t eight) const
    {
        // From the eight coverage bytes in each half, the alpha beside each channel of the pixels
        // that unpacking the low and the high bytes of each half gives: 0 and 1, 4 and 5 (low);
        // 2 and 3, 6 and 7 (high). A control byte of -1 makes a byte 0.
        const __m256i low_alpha = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 1, -1, 1, -1, 1, -1, 1, -1, //
            4, -1, 4, -1, 4, -1, 4, -1, 5, -1, 5, -1, 5, -1, 5, -1);
        const __m256i high_alpha = _mm256_setr_epi8(2, -1, 2, -1, 2, -1, 2, -1, 3, -1, 3, -1, 3, -1, 3, -1, //
            6, -1, 6, -1, 6, -1, 6, -1, 7, -1, 7, -1, 7, -1, 7, -1);
        const __m256i zero = _mm256_setzero_si256();
        __m256i alphas = _mm256_set1_epi64x(static_cast<long long>(eight));
        __m256i low = blend_two(_mm256_unpacklo_epi8(dst, zero), _mm256_shuffle_epi8(alphas, low_alpha));
        __m256i high = blend_two(_mm256_unpackhi_epi8(dst, zero), _mm256_shuffle_epi8(alphas, high_alpha));
        __m256i blended = _mm256_and_si256(_mm256_packus_epi16(low, high), _mm256_set1_epi32(0x00ffffff));
        // Where the coverage is 0 the pixel stays as it was, its top byte too.
        __m256i untouched
            = _mm256_cmpeq_epi32(_mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(eight))), zero);
        return _mm256_blendv_epi8(blended, dst, untouched);
    }

private:
    PAGEWISE_AVX2 __m256i blend_two(__m256i dst16, __m256i alpha16) const
    {
        __m256i x16 = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(dst16, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha16)),
                _mm256_mullo_epi16(m_colour16, alpha16)),
            _mm256_set1_epi16(127));
        return _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_add_epi16(x16, _mm256_set1_epi16(1)), _mm256_srli_epi16(x16, 8)), 8);
    }

    __m256i m_colour16;
    __m256i m_solid;
};

// The last pixels of a row, fewer than eight, are loaded and stored under a mask.
PAGEWISE_AVX2 void blend_eight_at_a_time(Pixel* target, std::ptrdiff_t target_stride, const std::uint8_t* coverage,
    std::ptrdiff_t coverage_stride, int width, int rows, Pixel colour)
{
    const EightWide eight_wide(colour);
    const int whole = width & ~7;
    const RowEnds<std::uint64_t> ends(width - whole, width, rows, coverage_stride);
    const __m256i inside
        = _mm256_cmpgt_epi32(_mm256_set1_epi32(ends.count()), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    for (int y = 0; y < rows; ++y, target += target_stride, coverage += coverage_stride) {
        for (int x = 0; x < whole; x += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, coverage + x, sizeof eight);
            if (eight == 0)
                continue;
            auto* pixels = reinterpret_cast<__m256i*>(target + x);
            _mm256_storeu_si256(pixels,
                eight == ~std::uint64_t { 0 } ? eight_wide.solid()
                                              : eight_wide.blend(_mm256_loadu_si256(pixels), eight));
        }
        if (ends.count() == 0)
            continue;
        if (std::uint64_t last = ends.of(coverage + whole, y); last != 0) {
            auto* pixels = reinterpret_cast<int*>(target + whole);
            _mm256_maskstore_epi32(pixels, inside, eight_wide.blend(_mm256_maskload_epi32(pixels, inside), last));
        }
    }
}

#undef PAGEWISE_AVX2

const std::array<CoverageBlenderKind, 3> all_blenders { {
    { "one at a time", blend_one_at_a_time },
    { "four at a time", blend_four_at_a_time },
    { "eight at a time", blend_eight_at_a_time },
} };

#else

const std::array<CoverageBlenderKind, 1> all_blenders { { { "one at a time", blend_one_at_a_time } } };

#endif

std::span<const CoverageBlenderKind> available_blenders()
{
#if defined(__x86_64__)
    if (!__builtin_cpu_supports("avx2"))
        return std::span(all_blenders).first(2);
#endif
    return all_blenders;
}

} // namespace

std::span<const CoverageBlenderKind> coverage_blenders()
{
    static const std::span<const CoverageBlenderKind> available = available_blenders();
    return available;
}

void blend_coverage_rows(Pixel* target, std::ptrdiff_t target_stride, const std::uint8_t* coverage,
    std::ptrdiff_t coverage_stride, int width, int rows, Pixel colour)
{
    static const CoverageBlender widest = coverage_blenders().back().blend;
    widest(target, target_stride, coverage, coverage_stride, width, rows, colour);
}

} // namespace form::software
