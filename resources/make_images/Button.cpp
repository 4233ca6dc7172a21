// The lit square button face (image 3): a glowing yellow-green key cap.
#include <cmath>

#include "Pictures.h"

namespace {

constexpr int kSize = 50;
constexpr Vec2 kCentre{25, 25};
// The face spans 6 to 44 on each axis of the 50-pixel square, leaving a margin for the halo.
constexpr Vec2 kHalfSize{19, 19};
constexpr float kCornerRadius = 6;

Rgb FaceColour(Vec2 p, float edgeDistance) {
    const float t = Length(p - Vec2{25, 22}) / 27;
    Rgb c = Mix(Hex(0xf4ffa6), Hex(0x86bf16), Smoothstep(0.0f, 1.0f, t));
    // Gauss of the signed edge distance peaks on the outline, so the face darkens toward its
    // border.
    c = Mix(c, Hex(0x4a7a08), 0.45f * Gauss(edgeDistance, 2.5f));
    return c * (0.97f + 0.06f * Fractal(p * 0.35f, 41, 3));
}

// Gloss over the upper half, brightest at the top.
float Gloss(Vec2 p) {
    const float inside = EllipseDistance(p, {25, 15}, {1, 0}, 16, 9);
    return 0.4f * Coverage(inside + 0.5f) * Smoothstep(24, 7, p.y);
}

Pixel ShadeButton(Vec2 p) {
    const float d = BoxDistance(p, kCentre, kHalfSize, kCornerRadius);
    Pixel out = kClear;
    Over(out, Hex(0xc6ff3a), 0.6f * Halo(d, 6));
    Over(out, FaceColour(p, d), Coverage(d));
    Over(out, Hex(0xffffff), Gloss(p));
    // This draws a thin lit ring 1.6 inside the outline. It is full above y 8 and gone below y 30.
    Over(out, Hex(0xfbffd6), 0.45f * Coverage(std::fabs(d + 1.6f) - 0.35f) * Smoothstep(30, 8, p.y));
    // This dark outline band straddles d = 0 and covers about 1.1 pixels, where |d| is under 0.55.
    Over(out, Hex(0x2c5404), 0.9f * Coverage(std::fabs(d) - 0.55f));
    return out;
}

}  // namespace

Picture PaintButtonFace() {
    Picture picture = Render(kSize, kSize, true, ShadeButton);
    AddGrain(picture, 0.01f, 301);
    return picture;
}
