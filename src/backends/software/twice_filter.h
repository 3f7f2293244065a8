/* The bilinear filter to exactly twice the size, in the subset of C that C++ shares, so that the
 * program's scaler (backends/software/double_scaler.cpp) and the benchmarks' picture floor
 * (bench/floor_picture.c) run the very same code. See double_scaler.h for what it computes.
 *
 * Pixels are 32-bit words of four bytes (blue, green, red, unused in memory order); the work is
 * done on 16-bit lanes, eight at a time (two pixels), which GCC (12 and later) and Clang turn
 * into SIMD instructions (SSE2 on every x86-64). */
#ifndef PAGEWISE_TWICE_FILTER_H
#define PAGEWISE_TWICE_FILTER_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

typedef uint16_t twice_lanes __attribute__((vector_size(16)));
typedef uint8_t twice_bytes __attribute__((vector_size(8)));

/* 16-bit lanes the scaler needs for a source width: three widened rows and one row of sums
 * with a padding pixel at each end. */
static inline size_t twice_scratch_lanes(int width) { return (size_t)width * 4 * 4 + 8; }

static inline twice_lanes twice_load(const uint16_t* at)
{
    twice_lanes v;
    memcpy(&v, at, sizeof v);
    return v;
}

/* A source row's bytes widened to lanes. */
static inline void twice_widen(const uint32_t* row, size_t lanes, uint16_t* into)
{
    const uint8_t* bytes = (const uint8_t*)row;
    size_t k = 0;
    for (; k + 8 <= lanes; k += 8) {
        twice_bytes eight;
        memcpy(&eight, bytes + k, sizeof eight);
        twice_lanes wide = __builtin_convertvector(eight, twice_lanes);
        memcpy(into + k, &wide, sizeof wide);
    }
    for (; k < lanes; ++k)
        into[k] = bytes[k];
}

/* near * 3 + far (quarters), into the sums after their padding pixel; the edge pixels are
 * repeated into the padding at both ends. */
static inline void twice_vertical(const uint16_t* near, const uint16_t* far, size_t lanes, uint16_t* padded)
{
    uint16_t* sums = padded + 4;
    size_t k = 0;
    for (; k + 8 <= lanes; k += 8) {
        twice_lanes v = twice_load(near + k) * 3 + twice_load(far + k);
        memcpy(sums + k, &v, sizeof v);
    }
    for (; k < lanes; ++k)
        sums[k] = (uint16_t)(near[k] * 3 + far[k]);
    memcpy(padded, sums, 4 * sizeof *sums);
    memcpy(sums + lanes, sums + lanes - 4, 4 * sizeof *sums);
}

/* One target row from the sums: source column x gives target columns 2x (3/4 of it, 1/4 of its
 * left neighbour) and 2x + 1 (3/4 of it, 1/4 of its right neighbour), in sixteenths cut to whole
 * values as pixman's bilinear filter cuts them. */
static inline void twice_horizontal(const uint16_t* padded, int width, uint32_t* out)
{
    const uint16_t* sums = padded + 4;
    int x = 0;
    for (; x + 1 < width; x += 2) {
        const uint16_t* at = sums + (size_t)x * 4;
        twice_lanes near = twice_load(at) * 3;
        twice_lanes even = near + twice_load(at - 4); /* target pixels 2x and 2x + 2 */
        twice_lanes odd = near + twice_load(at + 4);  /* target pixels 2x + 1 and 2x + 3 */
        twice_lanes first = __builtin_shufflevector(even, odd, 0, 1, 2, 3, 8, 9, 10, 11);
        twice_lanes second = __builtin_shufflevector(even, odd, 4, 5, 6, 7, 12, 13, 14, 15);
        twice_bytes a = __builtin_convertvector(first >> 4, twice_bytes);
        twice_bytes b = __builtin_convertvector(second >> 4, twice_bytes);
        memcpy(out + 2 * x, &a, sizeof a);
        memcpy(out + 2 * x + 2, &b, sizeof b);
    }
    for (; x < width; ++x) { /* an odd width's last column */
        uint8_t* even = (uint8_t*)(out + 2 * x);
        uint8_t* odd = (uint8_t*)(out + 2 * x + 1);
        for (size_t c = 0; c < 4; ++c) {
            size_t at = (size_t)x * 4 + c;
            unsigned near = 3u * sums[at];
            even[c] = (uint8_t)((near + sums[at - 4]) >> 4);
            odd[c] = (uint8_t)((near + sums[at + 4]) >> 4);
        }
    }
}

/* The whole picture: source (width x height, rows of source_stride pixels) to target (twice
 * that, rows of target_stride pixels), with scratch of twice_scratch_lanes(width) lanes. */
static inline void twice_scale(const uint32_t* source, int width, int height, size_t source_stride, uint32_t* target,
    size_t target_stride, uint16_t* scratch)
{
    if (width <= 0 || height <= 0)
        return;
    const size_t lanes = (size_t)width * 4;
    uint16_t* above = scratch;
    uint16_t* row = above + lanes;
    uint16_t* below = row + lanes;
    uint16_t* sums = below + lanes;
    twice_widen(source, lanes, above); /* above the first row: the first row, padded */
    twice_widen(source, lanes, row);
    for (int y = 0; y < height; ++y) {
        twice_widen(source + (size_t)(y + 1 < height ? y + 1 : y) * source_stride, lanes, below);
        /* Target row 2y lies a quarter of a source row above row y's centre, 2y + 1 a quarter below. */
        twice_vertical(row, above, lanes, sums);
        twice_horizontal(sums, width, target + (size_t)(2 * y) * target_stride);
        twice_vertical(row, below, lanes, sums);
        twice_horizontal(sums, width, target + (size_t)(2 * y + 1) * target_stride);
        uint16_t* free_row = above;
        above = row;
        row = below;
        below = free_row;
    }
}

#endif
