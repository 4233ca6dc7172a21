/*
 * Provides the 2D math and the small rasteriser the picture makers share. Shapes are signed
 * distance functions, negative inside, turned into anti-aliased opacity by Coverage. Over layers
 * colour onto pixels whose colour is premultiplied by alpha. Hash, ValueNoise and Fractal give
 * repeatable noise from integer seeds. Render averages a shader over a kSamplesPerAxis grid per
 * pixel, AddGrain adds noise afterwards, and ToBytes unpremultiplies into 8-bit RGB or RGBA.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

float Length(Vec2 v) { return std::sqrt(Dot(v, v)); }

Vec2 Normalized(Vec2 v) { return v * (1.0f / Length(v)); }

Vec2 Perpendicular(Vec2 v) { return {-v.y, v.x}; }

Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

Vec2 Bezier(Vec2 a, Vec2 control, Vec2 b, float t) { return Lerp(Lerp(a, control, t), Lerp(control, b, t), t); }

Rgb Hex(std::uint32_t rrggbb) {
    return {((rrggbb >> 16) & 0xff) / 255.0f, ((rrggbb >> 8) & 0xff) / 255.0f, (rrggbb & 0xff) / 255.0f};
}

Rgb Mix(Rgb a, Rgb b, float t) { return a * (1 - t) + b * t; }

Pixel Opaque(Rgb colour) { return {colour, 1}; }

// This is premultiplied source-over. For example, white at opacity 0.5 over colour 0 and alpha 0
// gives colour 0.5 and alpha 0.5, which ToBytes turns back into white at half alpha.
void Over(Pixel& dst, Rgb colour, float opacity) {
    opacity = Clamp01(opacity);
    dst.colour = dst.colour * (1 - opacity) + colour * opacity;
    dst.alpha = dst.alpha * (1 - opacity) + opacity;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float Smoothstep(float edge0, float edge1, float v) {
    // The edges may be reversed to get a falling curve. For example, Smoothstep(24, 7, y) is 1
    // above y 7 and 0 below y 24.
    const float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

float Gauss(float v, float width) {
    const float t = v / width;
    return std::exp(-t * t);
}

Rgb Cylinder(float across, Rgb dark, Rgb light) {
    const float u = std::clamp(across, -1.0f, 1.0f);
    // facing is 1 where the surface looks straight at the viewer (u = 0) and 0 at the rims (u =
    // ±1).
    const float facing = std::sqrt(1 - u * u);
    const float diffuse = Clamp01(0.5f * u + 0.6f * facing);
    // A white highlight centred at u = 0.45 is added on top of the diffuse shade, so results can
    // exceed 1 until ToByte clamps them.
    return Mix(dark, light, diffuse) + Rgb{1, 1, 1} * (0.55f * Gauss(u - 0.45f, 0.2f));
}

float CircleDistance(Vec2 p, Vec2 centre, float radius) { return Length(p - centre) - radius; }

float BoxDistance(Vec2 p, Vec2 centre, Vec2 halfSize, float cornerRadius) {
    // q measures how far p lies past a box shrunk by cornerRadius. Subtracting cornerRadius at the
    // end rounds the corners.
    const float qx = std::fabs(p.x - centre.x) - halfSize.x + cornerRadius;
    const float qy = std::fabs(p.y - centre.y) - halfSize.y + cornerRadius;
    const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - cornerRadius;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = Clamp01(Dot(p - a, ab) / Dot(ab, ab));
    return Length(p - Lerp(a, b, t));
}

float EllipseDistance(Vec2 p, Vec2 centre, Vec2 axis, float major, float minor) {
    const Vec2 d = p - centre;
    const Vec2 local{Dot(d, axis), Dot(d, Perpendicular(axis))};
    // k0 is 1 on the outline, and dividing k0*(k0-1) by the gradient length k1 scales the result
    // to roughly pixels near the edge. At the centre k1 is 0, so minus the smaller semi-axis is
    // returned instead.
    const float k0 = Length({local.x / major, local.y / minor});
    const float k1 = Length({local.x / (major * major), local.y / (minor * minor)});
    if (k1 == 0) return -std::min(major, minor);
    return k0 * (k0 - 1) / k1;
}

float PolygonDistance(Vec2 p, const std::vector<Vec2>& corners) {
    float distance = -1e9f;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec2 a = corners[i];
        const Vec2 b = corners[(i + 1) % corners.size()];
        // With y pointing down, this normal points outward for corners listed clockwise on screen.
        // For example, (12,68) to (62,68) gives a normal pointing up. The maximum over all edges
        // is negative inside a convex polygon.
        const Vec2 outward = Normalized({b.y - a.y, a.x - b.x});
        distance = std::max(distance, Dot(p - a, outward));
    }
    return distance;
}

// The distance is in pixels. Scaling by kSamplesPerAxis gives full cover at -0.5/kSamplesPerAxis,
// 0.5 on the edge and none at +0.5/kSamplesPerAxis.
float Coverage(float distance) { return Clamp01(0.5f - distance * kSamplesPerAxis); }

float Halo(float distance, float radius) {
    // The value falls from 1 on the outline to 0 at radius outside, and it clamps to 1 everywhere
    // inside.
    const float t = Clamp01(1 - distance / radius);
    return t * t;
}

float Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9e3779b9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85ebca6bu;
    h = (h ^ (h >> 13)) * 0xc2b2ae35u;
    h ^= static_cast<std::uint32_t>(y) * 0x27d4eb2fu;
    h = (h ^ (h >> 16)) * 0x85ebca6bu;
    h ^= h >> 15;
    // The top 24 bits are scaled by 2^-24, so the result lies in [0, 1).
    return (h >> 8) * (1.0f / 16777216.0f);
}

float ValueNoise(Vec2 p, std::uint32_t seed) {
    const float fx = std::floor(p.x);
    const float fy = std::floor(p.y);
    const int x = static_cast<int>(fx);
    const int y = static_cast<int>(fy);
    // Smoothstep on the cell fraction eases between the four corner hashes, so cell borders leave
    // no creases.
    const float tx = Smoothstep(0, 1, p.x - fx);
    const float ty = Smoothstep(0, 1, p.y - fy);
    const float top = Hash(x, y, seed) * (1 - tx) + Hash(x + 1, y, seed) * tx;
    const float bottom = Hash(x, y + 1, seed) * (1 - tx) + Hash(x + 1, y + 1, seed) * tx;
    return top * (1 - ty) + bottom * ty;
}

float Fractal(Vec2 p, std::uint32_t seed, int octaves) {
    float sum = 0;
    float weight = 0.5f;
    float total = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave uses its own seed and multiplies the frequency by 2.03 at half the weight.
        // Dividing by total keeps the sum in [0, 1).
        sum += ValueNoise(p, seed + i) * weight;
        total += weight;
        p = p * 2.03f;
        weight *= 0.5f;
    }
    return sum / total;
}

namespace {

Pixel AveragePixel(int x, int y, const Shader& shade) {
    Pixel sum = kClear;
    for (int j = 0; j < kSamplesPerAxis; ++j) {
        for (int i = 0; i < kSamplesPerAxis; ++i) {
            // Samples sit at the cell centres of a kSamplesPerAxis grid inside the pixel. For
            // example, with 2 per axis they fall at offsets 0.25 and 0.75.
            const Pixel s = shade({x + (i + 0.5f) / kSamplesPerAxis, y + (j + 0.5f) / kSamplesPerAxis});
            sum.colour = sum.colour + s.colour;
            sum.alpha += s.alpha;
        }
    }
    const float n = 1.0f / (kSamplesPerAxis * kSamplesPerAxis);
    return {sum.colour * n, sum.alpha * n};
}

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255)); }

}  // namespace

Picture Render(int width, int height, bool alpha, const Shader& shade) {
    Picture picture{width, height, alpha, {}};
    // Pixels are stored row by row at index y*width+x, the layout AddGrain and ToBytes read.
    picture.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.pixels.push_back(AveragePixel(x, y, shade));
    return picture;
}

void AddGrain(Picture& picture, float amplitude, std::uint32_t seed) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            Pixel& p = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
            // The sum of two hashes minus 1 lies in (-1, 1) and clusters near 0. Scaling by alpha
            // keeps the grain in proportion with the premultiplied colour.
            const float n = (Hash(x, y, seed) + Hash(x, y, seed + 1) - 1) * amplitude * p.alpha;
            p.colour = p.colour + Rgb{n, n, n};
        }
    }
}

std::vector<std::uint8_t> ToBytes(const Picture& picture) {
    std::vector<std::uint8_t> bytes;
    for (const Pixel& p : picture.pixels) {
        const std::uint8_t a = ToByte(p.alpha);
        // When alpha rounds to byte 0, the colour bytes become 0 instead of dividing by a
        // near-zero alpha.
        const float unpremultiply = a == 0 ? 0.0f : 1 / p.alpha;
        bytes.push_back(ToByte(p.colour.r * unpremultiply));
        bytes.push_back(ToByte(p.colour.g * unpremultiply));
        bytes.push_back(ToByte(p.colour.b * unpremultiply));
        if (picture.alpha) bytes.push_back(a);
    }
    return bytes;
}
