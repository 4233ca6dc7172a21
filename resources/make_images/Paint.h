// The small painting kit the picture generator draws with: 2-D vectors, colours,
// signed-distance shapes, hash noise and a supersampling renderer.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct Vec2 {
    float x, y;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
float Dot(Vec2 a, Vec2 b);
float Length(Vec2 v);
Vec2 Normalized(Vec2 v);
Vec2 Perpendicular(Vec2 v);  // v turned a quarter turn clockwise on screen
Vec2 Lerp(Vec2 a, Vec2 b, float t);
Vec2 Bezier(Vec2 a, Vec2 control, Vec2 b, float t);  // quadratic

struct Rgb {
    float r, g, b;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
Rgb Hex(std::uint32_t rrggbb);
Rgb Mix(Rgb a, Rgb b, float t);

// A colour with coverage, premultiplied, so that averaging samples is exact.
struct Pixel {
    Rgb colour;
    float alpha;
};

Pixel Opaque(Rgb colour);
constexpr Pixel kClear{{0, 0, 0}, 0};
// Paints colour over dst with the given opacity.
void Over(Pixel& dst, Rgb colour, float opacity);

float Clamp01(float v);
float Smoothstep(float edge0, float edge1, float v);
float Gauss(float v, float width);  // exp(-(v / width)^2)

// Shading across a lit cylinder: `across` runs from -1 (shadow side) to 1 (lit side).
Rgb Cylinder(float across, Rgb dark, Rgb light);

// Signed distances in pixels, negative inside.
float CircleDistance(Vec2 p, Vec2 centre, float radius);
float BoxDistance(Vec2 p, Vec2 centre, Vec2 halfSize, float cornerRadius);
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b);  // unsigned, to the segment's core line
float EllipseDistance(Vec2 p, Vec2 centre, Vec2 axis, float major, float minor);
// Convex polygon given clockwise on screen (y down).
float PolygonDistance(Vec2 p, const std::vector<Vec2>& corners);

// Share of a shape covering a sample, anti-aliased over a fraction of a pixel
// that matches the renderer's sample spacing.
float Coverage(float distance);
// Soft falloff outside a shape: 1 inside, fading to 0 at `radius` pixels away.
float Halo(float distance, float radius);

// Deterministic noise in [0, 1).
float Hash(int x, int y, std::uint32_t seed);
float ValueNoise(Vec2 p, std::uint32_t seed);
float Fractal(Vec2 p, std::uint32_t seed, int octaves);

struct Picture {
    int width;
    int height;
    bool alpha;  // RGBA when true, else RGB
    std::vector<Pixel> pixels;
};

// Colour at a point in pixel coordinates (pixel (i, j) spans [i, i+1) x [j, j+1)).
using Shader = std::function<Pixel(Vec2)>;

constexpr int kSamplesPerAxis = 4;

Picture Render(int width, int height, bool alpha, const Shader& shade);
// Film-like grain of +-amplitude (0..1 scale) on every covered pixel.
void AddGrain(Picture& picture, float amplitude, std::uint32_t seed);
// 8 bits per channel, straight alpha; fully transparent pixels are all zero.
std::vector<std::uint8_t> ToBytes(const Picture& picture);
