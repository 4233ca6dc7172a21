// The gramophone photo (image 5): a mahogany box seen from the front left with
// a record on its lid, and a flared brass horn rising from the back and opening
// towards the viewer. The light comes from the upper left.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Pictures.h"

namespace {

constexpr int kWidth = 102;
constexpr int kHeight = 100;
constexpr float kPi = 3.14159265f;

const Vec2 kLight = Normalized({-1, -1.2f});  // towards the light, on screen

// Box corners, clockwise on screen.
const std::vector<Vec2> kFront = {{12, 68}, {62, 68}, {62, 92}, {12, 92}};
const std::vector<Vec2> kLid = {{12, 68}, {24, 60}, {74, 60}, {62, 68}};
const std::vector<Vec2> kSide = {{62, 68}, {74, 60}, {74, 84}, {62, 92}};

// The horn's centre line runs from its neck above the box to the bell's mouth.
constexpr Vec2 kNeck{67, 59};
constexpr Vec2 kBend{84, 30};
constexpr Vec2 kMouth{47, 28};
constexpr float kNeckRadius = 1.8f;
constexpr float kMouthRadius = 24;
// Circular sections seen at an angle look like ellipses this much narrower
// along the centre line.
constexpr float kForeshortening = 0.55f;
constexpr int kSections = 160;

constexpr Vec2 kSoundBox{33, 62.5f};

Rgb Backdrop(Vec2 p) {
    const float t = Length({(p.x - 45) / 80, (p.y - 40) / 75});
    Rgb c = Mix(Hex(0x3d2e23), Hex(0x060504), Smoothstep(0.0f, 1.0f, t));
    return Mix(c, Hex(0x120c08), 0.6f * Smoothstep(84, 90, p.y));
}

Rgb Mahogany(Vec2 p, float shade) {
    const float grain = Fractal({p.x * 0.05f, p.y * 0.6f}, 61, 5);
    const float figure = 0.5f + 0.5f * std::sin(grain * 22 + p.x * 0.08f);
    const Rgb c = Mix(Hex(0x3f160a), Hex(0x9c4a22), Smoothstep(0.25f, 0.75f, grain));
    return c * (shade * (0.85f + 0.2f * figure));
}

void PaintBox(Pixel& out, Vec2 p) {
    Over(out, Hex(0x000000), 0.7f * Halo(EllipseDistance(p, {46, 92}, {1, 0}, 38, 4), 4));
    for (const Vec2 foot : {Vec2{15, 92.5f}, Vec2{59, 92.5f}, Vec2{72, 85}})
        Over(out, Hex(0x1d0c05), Coverage(EllipseDistance(p, foot, {1, 0}, 2.6f, 1.6f)));

    Over(out, Mahogany(p, 1.0f), Coverage(PolygonDistance(p, kFront)));
    Over(out, Mahogany(p + Vec2{0, 40}, 1.3f), Coverage(PolygonDistance(p, kLid)));
    Over(out, Mahogany({p.y, p.x}, 0.55f), Coverage(PolygonDistance(p, kSide)));

    // Recessed front panel: dark on its upper left edge, lit on its lower right.
    const float panel = BoxDistance(p, {37, 80.5f}, {20, 7.5f}, 1.5f);
    Over(out, Hex(0x1a0803), 0.6f * Coverage(std::fabs(panel) - 0.4f));
    Over(out, Hex(0xe09a66),
         0.35f * Coverage(std::fabs(BoxDistance(p, {37.8f, 81.3f}, {20, 7.5f}, 1.5f)) - 0.35f) * Coverage(-panel));
    // Lit edges where the faces meet.
    Over(out, Hex(0xf0b080), 0.5f * Coverage(SegmentDistance(p, {12, 68}, {62, 68}) - 0.4f));
    Over(out, Hex(0xc07a4a), 0.35f * Coverage(SegmentDistance(p, {62, 68}, {62, 92}) - 0.35f));
}

void PaintRecord(Pixel& out, Vec2 p) {
    const Vec2 centre{43, 64};
    Over(out, Hex(0x2a1810), Coverage(EllipseDistance(p, centre + Vec2{0, 0.8f}, {1, 0}, 17, 3.4f)));
    const float disc = EllipseDistance(p, centre, {1, 0}, 17, 3.4f);
    const float sheen =
        Gauss(EllipseDistance(p, centre, {1, 0}, 11, 2.2f), 0.5f) * Smoothstep(centre.x + 6, centre.x - 10, p.x);
    Over(out, Mix(Hex(0x0d0d10), Hex(0x8a8d96), sheen), Coverage(disc));
    Over(out, Hex(0xa8362a), Coverage(EllipseDistance(p, centre, {1, 0}, 4.5f, 1.0f)));
}

void PaintToneArm(Pixel& out, Vec2 p) {
    const Vec2 joint{kNeck.x - 1, kNeck.y + 2};
    const Vec2 side = Perpendicular(Normalized(kSoundBox - joint));
    const float across = Dot(p - joint, side) / 1.3f * (Dot(side, kLight) > 0 ? 1 : -1);
    Over(out, Cylinder(across, Hex(0x5a3a14), Hex(0xf2c66a)), Coverage(SegmentDistance(p, joint, kSoundBox) - 1.3f));
    const float box = EllipseDistance(p, kSoundBox, {0, 1}, 3.6f, 2.4f);
    const float shine = Clamp01(0.5f + 0.8f * Dot(Normalized(p - kSoundBox + Vec2{0.01f, 0}), kLight));
    Over(out, Mix(Hex(0x55585e), Hex(0xe8ebf0), shine), Coverage(box));
    Over(out, Hex(0x17181b), Coverage(EllipseDistance(p, kSoundBox, {0, 1}, 2.0f, 1.2f)));
}

void PaintCrank(Pixel& out, Vec2 p) {
    Over(out, Cylinder(-(p.y - 76) / 1.0f, Hex(0x3a3c40), Hex(0xd8dbe0)),
         Coverage(SegmentDistance(p, {70, 76}, {81, 77}) - 1.0f));
    Over(out, Cylinder(-(p.x - 82) / 1.7f, Hex(0x2a0f06), Hex(0xb05a2a)),
         Coverage(SegmentDistance(p, {82, 77.5f}, {82, 84}) - 1.7f));
}

float HornRadius(float t) { return kNeckRadius + (kMouthRadius - kNeckRadius) * std::pow(t, 2.6f); }

struct Section {
    Vec2 centre;
    Vec2 along;  // unit tangent of the centre line
    float radius;
};

Section HornSection(float t) {
    const Vec2 tangent = Lerp(kBend - kNeck, kMouth - kBend, t);
    return {Bezier(kNeck, kBend, kMouth, t), Normalized(tangent), HornRadius(t)};
}

// Position of a point inside a section's outline: `across` runs -1..1 over the
// section's width, `reach` is 1 on its outline.
struct SectionPoint {
    float across;
    float along;
    float reach;
};

SectionPoint Locate(const Section& s, Vec2 p) {
    const Vec2 d = p - s.centre;
    const Vec2 normal = Perpendicular(s.along);
    const float across = Dot(d, normal) / s.radius * (Dot(normal, kLight) > 0 ? 1 : -1);
    const float along = Dot(d, s.along) / (s.radius * kForeshortening);
    return {across, along, Length({across, along})};
}

// Brass sheet shading across the body with the seams of its ten petals.
Rgb Brass(float across, float radius) {
    Rgb c = Cylinder(across, Hex(0x4a2c0c), Hex(0xf4c968));
    const float angle = std::asin(std::clamp(across, -1.0f, 1.0f));
    const float petal = 2 * kPi / 10;
    const float seamAngle = std::round(angle / petal - 0.5f) * petal + petal / 2;
    const float seam = std::fabs(std::sin(seamAngle) - across) * radius;
    return c * (1 - 0.55f * Gauss(seam, 0.5f) * Smoothstep(4, 9, radius));
}

void PaintHornBody(Pixel& out, Vec2 p) {
    float nearest = 1e9f;
    Section best{};
    SectionPoint where{};
    for (int i = 0; i < kSections; ++i) {
        const Section s = HornSection(static_cast<float>(i) / (kSections - 1));
        const SectionPoint q = Locate(s, p);
        const float distance = (q.reach - 1) * s.radius * kForeshortening;
        if (distance < nearest) {
            nearest = distance;
            best = s;
            where = q;
        }
    }
    Over(out, Brass(where.across, best.radius), Coverage(nearest));
}

void PaintMouth(Pixel& out, Vec2 p) {
    const Section mouth = HornSection(1);
    const SectionPoint q = Locate(mouth, p);
    const float outline = (q.reach - 1) * mouth.radius * kForeshortening;
    // Looking into the bell: darker towards the throat, which lies behind the
    // mouth's centre, towards the neck.
    const float depth = Length({q.across + 0.1f, q.along - 0.35f});
    Rgb inside = Mix(Hex(0x120a03), Hex(0xc08a40), Smoothstep(0.05f, 1.0f, depth));
    inside = inside + Hex(0xffe0a0) * (0.35f * Gauss(q.across - 0.55f, 0.18f) * Smoothstep(0.3f, 0.9f, depth));
    // The petals' seams run from the rim down into the throat.
    const float petal = 2 * kPi / 10;
    const float angle = std::atan2(q.along, q.across);
    const float seam = std::fabs(angle - std::round(angle / petal) * petal) * q.reach * mouth.radius;
    inside = inside * (1 - 0.4f * Gauss(seam, 0.5f) * Smoothstep(0.3f, 0.8f, q.reach));
    Over(out, inside, Coverage(outline));
    const float rolledEdge = std::fabs(q.reach - 0.95f) * mouth.radius * kForeshortening - 0.8f;
    const float lit = Clamp01(0.5f + 0.6f * q.across);
    Over(out, Mix(Hex(0x6a4514), Hex(0xfff0b8), lit), Coverage(rolledEdge));
}

Pixel ShadeGramophone(Vec2 p) {
    Pixel out = Opaque(Backdrop(p));
    PaintBox(out, p);
    PaintRecord(out, p);
    PaintCrank(out, p);
    PaintToneArm(out, p);
    PaintHornBody(out, p);
    PaintMouth(out, p);
    const float vignette = Length({(p.x - 48) / 85, (p.y - 48) / 80});
    Over(out, Hex(0x000000), 0.5f * Smoothstep(0.5f, 1.0f, vignette));
    return out;
}

}  // namespace

Picture PaintGramophone() {
    Picture picture = Render(kWidth, kHeight, false, ShadeGramophone);
    AddGrain(picture, 0.03f, 501);
    return picture;
}
