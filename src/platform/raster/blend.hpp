#pragma once
// Pixel blending on 0xAARRGGBB words. Opaque targets keep their alpha; alpha targets hold
// straight (not premultiplied) colour and are painted "over".

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raster {

// round(v / 255) for 0 <= v <= 255 * 255, exactly.
constexpr std::uint32_t div255(std::uint32_t v) {
    v += 128;
    return (v + (v >> 8)) >> 8;
}

// round(x * y / 255) for bytes.
constexpr std::uint32_t mul255(std::uint32_t x, std::uint32_t y) { return div255(x * y); }

constexpr std::uint32_t pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Colour `src` (alpha ignored) over `dst` with coverage `a`, per channel
// round((src * a + dst * (255 - a)) / 255). The alpha of `dst` is kept.
constexpr std::uint32_t blend_keep_alpha(std::uint32_t dst, std::uint32_t src, std::uint32_t a) {
    const std::uint32_t na = 255 - a;
    std::uint32_t rb = (src & 0xFF00FFu) * a + (dst & 0xFF00FFu) * na + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    std::uint32_t g = ((src >> 8) & 0xFFu) * a + ((dst >> 8) & 0xFFu) * na + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    return (dst & 0xFF000000u) | rb | (g << 8);
}

// Two pixels of an opaque target each painted with `colour` (alpha 255) at its own coverage, as
// one pixel at a time would be: coverage 255 gives the colour, 0 leaves the pixel, anything
// between blends as blend_keep_alpha. The channels of both go through one vector.
inline void blend_pair_keep_alpha(std::uint32_t& d0, std::uint32_t& d1, std::uint32_t colour, std::uint32_t a0,
                                  std::uint32_t a1) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i d = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(d0)), _mm_cvtsi32_si128(static_cast<int>(d1)));
    const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
    const __m128i a = _mm_set_epi16(static_cast<short>(a1), static_cast<short>(a1), static_cast<short>(a1),
                                    static_cast<short>(a1), static_cast<short>(a0), static_cast<short>(a0),
                                    static_cast<short>(a0), static_cast<short>(a0));
    const __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(c, a), _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), na));
    v = _mm_add_epi16(v, _mm_set1_epi16(128));
    v = _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
    const __m128i rgb = _mm_packus_epi16(v, zero);
    const std::uint32_t r0 = static_cast<std::uint32_t>(_mm_cvtsi128_si32(rgb));
    const std::uint32_t r1 = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(rgb, 4)));
    d0 = (r0 & 0x00FFFFFFu) | (a0 >= 255 ? 0xFF000000u : d0 & 0xFF000000u);
    d1 = (r1 & 0x00FFFFFFu) | (a1 >= 255 ? 0xFF000000u : d1 & 0xFF000000u);
#else
    d0 = a0 >= 255 ? colour : a0 == 0 ? d0 : blend_keep_alpha(d0, colour, a0);
    d1 = a1 >= 255 ? colour : a1 == 0 ? d1 : blend_keep_alpha(d1, colour, a1);
#endif
}

// Colour `src` (alpha ignored) with coverage `a` painted over a straight-alpha pixel.
// Over transparent it gives the colour with alpha `a`; over opaque it equals blend_keep_alpha.
inline std::uint32_t blend_over(std::uint32_t dst, std::uint32_t src, std::uint32_t a) {
    const std::uint32_t da = dst >> 24;
    if (a == 255 || da == 0) return (src & 0x00FFFFFFu) | (a << 24);
    if (da == 255) return blend_keep_alpha(dst, src, a);
    // out_a = a + da (1 - a); out_c = (c a + d da (1 - a)) / out_a, in 0..255 units.
    const std::uint32_t dw = da * (255 - a);             // destination weight, x255
    const std::uint32_t sw = a * 255;                     // source weight, x255
    const std::uint32_t ow = sw + dw;                     // out alpha, x255
    const auto chan = [&](int shift) {
        const std::uint32_t s = (src >> shift) & 0xFFu;
        const std::uint32_t d = (dst >> shift) & 0xFFu;
        return (s * sw + d * dw + ow / 2) / ow;
    };
    return pack(div255(ow), chan(16), chan(8), chan(0));
}

// Sets n words to `value`, sixteen bytes at a time.
inline void fill_span(std::uint32_t* d, std::ptrdiff_t n, std::uint32_t value) {
    std::ptrdiff_t i = 0;
#if defined(__SSE2__)
    if (n >= 8) {
        const __m128i v = _mm_set1_epi32(static_cast<int>(value));
        for (; i + 16 <= n; i += 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4), v);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 8), v);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 12), v);
        }
        for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
    }
#endif
    for (; i < n; ++i) d[i] = value;
}

}  // namespace raster
