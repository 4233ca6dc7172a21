// tan(x) for the rotating rumble stage, whose half angle per sample stays
// small at the usual rates (at most 0.134 at 44.1 kHz): the Taylor series to
// x^17 is then within 1e-17 relative of the true value, and costs a few
// multiplications instead of the library's call. Elsewhere the library.
#pragma once

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Below this the series' first omitted term (x^19) is under 1e-18 of x.
constexpr double kSmallTangentLimit = 0.15;

namespace small_tangent {
// The coefficients of x, x^3, ..., x^17 (the tangent numbers over (2k-1)!).
constexpr double c3 = 1.0 / 3, c5 = 2.0 / 15, c7 = 17.0 / 315, c9 = 62.0 / 2835, c11 = 1382.0 / 155925,
                 c13 = 21844.0 / 6081075, c15 = 929569.0 / 638512875, c17 = 6404582.0 / 10854718875;
}  // namespace small_tangent

inline double SmallTangent(double x) {
    using namespace small_tangent;
    if (!(std::fabs(x) <= kSmallTangentLimit)) return std::tan(x);
    const double x2 = x * x;
    const double x4 = x2 * x2;
    // Estrin's scheme: pairs evaluated side by side, a shorter chain than Horner's.
    const double a = c3 + c5 * x2, b = c7 + c9 * x2, c = c11 + c13 * x2, d = c15 + c17 * x2;
    const double ab = a + b * x4, cd = c + d * x4;
    const double x8 = x4 * x4;
    return x + x * x2 * (ab + cd * x8);
}

#if defined(__SSE2__)
// Whether both lanes lie where the series serves (NaN does not).
inline bool SmallTangentCovers(__m128d x) {
    const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), x);
    return _mm_movemask_pd(_mm_cmple_pd(magnitude, _mm_set1_pd(kSmallTangentLimit))) == 0x3;
}

// The series for two covered lanes, in the same order as for one.
inline __m128d SmallTangent(__m128d x) {
    using namespace small_tangent;
    const auto pair = [](double low, double high, __m128d v) {
        return _mm_add_pd(_mm_set1_pd(low), _mm_mul_pd(_mm_set1_pd(high), v));
    };
    const __m128d x2 = _mm_mul_pd(x, x);
    const __m128d x4 = _mm_mul_pd(x2, x2);
    const __m128d a = pair(c3, c5, x2), b = pair(c7, c9, x2), c = pair(c11, c13, x2), d = pair(c15, c17, x2);
    const __m128d ab = _mm_add_pd(a, _mm_mul_pd(b, x4)), cd = _mm_add_pd(c, _mm_mul_pd(d, x4));
    const __m128d x8 = _mm_mul_pd(x4, x4);
    return _mm_add_pd(x, _mm_mul_pd(_mm_mul_pd(x, x2), _mm_add_pd(ab, _mm_mul_pd(cd, x8))));
}
#endif
