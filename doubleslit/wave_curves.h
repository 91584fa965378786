// SPDX-License-Identifier: GPL-3.0-or-later
// Wave curves: the fixed sample tables of the two waves that leave the holes.
#pragma once

#include <iterator>

#include "common/table.h"

namespace qm {

// The fixed curves of the two waves leaving the holes: a small oscillation on
// a slow trend that gives the ray's slope.
namespace curves {

inline constexpr int kWave552[] = {
    35,  60,  85,  82,  78,  75,  71,  69,  69,  71,  73,  76,  79,  81,  84,  87,  89,  88,  84,  79,
    75,  70,  66,  63,  63,  65,  67,  69,  71,  74,  76,  78,  80,  79,  75,  70,  66,  61,  57,  54,
    54,  56,  58,  61,  64,  66,  69,  72,  74,  73,  69,  64,  60,  55,  51,  50,  50,  52,  55,  58,
    60,  63,  66,  68,  68,  64,  60,  56,  52,  48,  44,  43,  43,  45,  47,  49,  51,  53,  55,  57,
    57,  56,  52,  47,  43,  38,  34,  31,  31,  33,  35,  37,  39,  42,  44,  46,  48,  47,  43,  38,
    34,  29,  25,  22,  22,  24,  26,  29,  32,  34,  37,  40,  42,  41,  37,  32,  28,  23,  19,  18,
    18,  20,  23,  26,  28,  31,  34,  36,  36,  32,  28,  24,  20,  16,  12,  11,  11,  13,  15,  17,
    19,  21,  23,  25,  24};
inline constexpr int kWave553[] = {
    0,   0,   40,  38,  36,  34,  32,  30,  28,  27,  27,  30,  34,  39,  43,  48,  52,  53,  51,  48,
    45,  43,  40,  37,  35,  33,  35,  39,  43,  48,  52,  57,  61,  62,  60,  57,  54,  52,  49,  46,
    44,  42,  42,  45,  49,  54,  58,  63,  67,  68,  66,  63,  60,  58,  55,  52,  50,  48,  48,  51,
    55,  60,  64,  69,  73,  74,  72,  69,  66,  64,  61,  59,  57,  57,  59,  63,  67,  71,  75,  79,
    80,  81,  79,  76,  73,  71,  68,  65,  63,  61,  63,  67,  71,  76,  80,  85,  89,  90,  88,  85,
    82,  80,  77,  74,  72,  70,  70,  73,  77,  82,  86,  91,  95,  96,  94,  91,  88,  86,  83,  80,
    78,  76,  76,  79,  83,  88,  92,  97,  101, 102, 100, 97,  94,  92,  89,  87,  85,  85,  87,  91,
    95,  99,  103, 107, 108, 109};
inline constexpr int kWave554[] = {
    0,  0,  39, 36, 33, 31, 28, 26, 24, 24, 26, 30, 34, 38, 42, 46, 50, 50, 46, 43,
    39, 36, 33, 29, 28, 27, 29, 33, 37, 41, 45, 49, 53, 53, 49, 46, 42, 39, 36, 32,
    30, 30, 32, 36, 40, 44, 48, 52, 56, 56, 52, 49, 45, 42, 39, 35, 33, 33, 35, 39,
    43, 47, 51, 55, 59, 59, 55, 52, 48, 45, 42, 38, 36, 36, 38, 42, 45, 48, 52, 55,
    59, 59, 56, 53, 50};
inline constexpr int kWave555[] = {
    22, 31, 40, 39, 37, 36, 34, 33, 31, 30, 30, 33, 37, 42, 46, 51, 55, 56, 54, 52,
    50, 47, 45, 43, 41, 39, 39, 42, 48, 54, 60, 66, 66, 64, 62, 61, 59, 57, 56, 54,
    52, 51, 51, 54, 60, 65, 70, 76, 77, 75, 73, 71, 68, 66, 64, 62, 60, 60, 63, 68,
    73, 78, 83, 88, 89, 87, 85, 83, 80, 78, 76, 74, 72, 72, 75, 79, 84, 88, 93, 97,
    95, 93, 91, 78, 76, 74, 72};

static_assert(std::size(kWave552) == 145);  // indices 0 to 144
static_assert(std::size(kWave553) == 146);  // 0 to 145
static_assert(std::size(kWave554) == 85);   // 0 to 84
static_assert(std::size(kWave555) == 87);   // 0 to 86

}  // namespace curves

// First pass and counter mode: the wave from the lower hole (falling trend)
// and from the upper hole (rising).
inline constexpr Table<0, 164> wave552array{curves::kWave552, 0};
inline constexpr Table<0, 164> wave553array{curves::kWave553, 0};
// Second pass: the two waves at a greater angle.
inline constexpr Table<0, 119> wave554array{curves::kWave554, 0};
inline constexpr Table<0, 119> wave555array{curves::kWave555, 1};

}  // namespace qm
