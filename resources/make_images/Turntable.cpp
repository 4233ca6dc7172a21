// The turntable photo (image 4): seen from above, a walnut plinth with an
// aluminium platter, a blue record and a tone arm resting in its grooves. The
// light comes from the upper left.
#include <algorithm>
#include <cmath>

#include "Pictures.h"

namespace {

// The picture is 133 × 100 pixels.
constexpr int kWidth = 133;
constexpr int kHeight = 100;
constexpr float kPi = 3.14159265f;

constexpr Vec2 kPlinthCentre{66.5f, 50};
// The plinth spans x 5 to 128 and y 4.5 to 95.5, with 5-pixel rounded corners.
constexpr Vec2 kPlinthHalf{61.5f, 45.5f};
// The record is set left of the plinth's centre, leaving the right side for the arm and the
// controls.
constexpr Vec2 kCentre{53, 50};  // of platter and record
// The platter is 2.5 pixels larger than the record, so a ring of aluminium with its strobe dots
// shows around it.
constexpr float kPlatterRadius = 44.5f;
constexpr float kRecordRadius = 42.0f;
constexpr float kLabelRadius = 13.5f;

// The tone arm runs from the upper-right pivot to the elbow, then bends along the headshell to
// kHeadEnd.
constexpr Vec2 kPivot{113, 22};
constexpr Vec2 kElbow{92, 66};
constexpr Vec2 kHeadEnd{81.5f, 74.5f};
constexpr float kTubeHalfWidth = 1.4f;

// Since y points down, (−1, −1.2) aims up and to the left: about (−0.64, −0.77) once normalized.
const Vec2 kLight = Normalized({-1, -1.2f});  // towards the light, on screen

// t is an elliptical distance from (60, 40) with radii 90 and 70, darkening outwards.
Rgb Backdrop(Vec2 p) {
    const float t = Length({(p.x - 60) / 90, (p.y - 40) / 70});
    return Mix(Hex(0x2b2c31), Hex(0x050506), Smoothstep(0.0f, 1.0f, t));
}

float PlinthDistance(Vec2 p) { return BoxDistance(p, kPlinthCentre, kPlinthHalf, 5); }

// The noise is stretched, at 0.035 along x against 0.5 along y, so the grain runs in long
// horizontal streaks. figure adds bands that wave with both the grain and the height.
Rgb Walnut(Vec2 p) {
    const float grain = Fractal({p.x * 0.035f, p.y * 0.5f}, 31, 5);
    const float figure = 0.5f + 0.5f * std::sin(grain * 26 + p.y * 0.35f);
    const Rgb c = Mix(Hex(0x2e170b), Hex(0x7a4526), Smoothstep(0.25f, 0.75f, grain));
    return c * (0.82f + 0.22f * figure);
}

// Light on the rounded edge of a shape, from its distance field.
float EdgeLight(float (*distance)(Vec2), Vec2 p) {
    // Central differences 0.25 pixels apart give the distance field's gradient, which is the
    // outward normal. Its dot product with kLight is positive on edges that face the light and
    // negative on those that face away.
    const float e = 0.25f;
    const Vec2 normal = Normalized(
        {distance(p + Vec2{e, 0}) - distance(p - Vec2{e, 0}), distance(p + Vec2{0, e}) - distance(p - Vec2{0, e})});
    return Dot(normal, kLight);
}

// The streak peaks at two opposite angles, like brushed metal spun on a lathe. shine raises the
// brightness before the clamp.
Rgb Aluminium(float angle, float shine) {
    const float streak = std::pow(std::fabs(std::cos(angle + 0.7f)), 4.0f);
    return Mix(Hex(0x6d7076), Hex(0xe9ecf0), Clamp01(0.35f + 0.55f * streak + shine));
}

Rgb PlatterRim(Vec2 p) {
    const Vec2 d = p - kCentre;
    const float angle = std::atan2(d.y, d.x);
    Rgb c = Aluminium(angle, 0.0f);
    // Strobe dots around the rim.
    const float step = 2 * kPi / 96;
    // With 96 dots, step is 3.75°. Rounding the angle to a whole step picks the nearest dot. Dots
    // of radius 0.45 sit at radius 43.4, inside the 42 to 44.5 rim.
    const float nearest = std::round(angle / step) * step;
    const Vec2 dot = kCentre + Vec2{std::cos(nearest), std::sin(nearest)} * (kPlatterRadius - 1.1f);
    return Mix(c, Hex(0x1a1b1e), 0.8f * Coverage(Length(p - dot) - 0.45f));
}

// The first layer varies with both radius and angle. The second is sampled at a fixed height, so
// it varies only with radius and forms concentric rings.
float GrooveTexture(float r, float angle) {
    return 0.6f * ValueNoise({r * 3.5f, angle * 1.5f}, 51) + 0.4f * ValueNoise({r * 9, 0.5f}, 52);
}

Rgb BlueVinyl(Vec2 p) {
    const Vec2 d = p - kCentre;
    const float r = Length(d);
    const float angle = std::atan2(d.y, d.x);
    const float lightAngle = std::atan2(kLight.y, kLight.x);
    // The sheen peaks along the light's axis, on both the lit and the far side. The power of 9
    // keeps it narrow.
    const float sheen = std::pow(std::fabs(std::cos(angle - lightAngle)), 9.0f);
    // The grooved area runs from just outside the label (radius 15) to just inside the edge (about
    // 41).
    const float grooved = Smoothstep(14.5f, 15.5f, r) * (1 - Smoothstep(40.8f, 41.4f, r));
    float gaps = 0;
    // Four Gaussian bands mark the gaps between tracks. There the texture is removed, and the
    // sheen term below is raised by 0.35 × gaps.
    for (float g : {21.0f, 26.5f, 31.5f, 36.5f}) gaps += Gauss(r - g, 0.45f);
    const float texture = GrooveTexture(r, angle) * grooved * (1 - gaps);

    Rgb c = Mix(Hex(0x0e2f84), Hex(0x1d4fc2), 0.35f + 0.65f * texture);
    // The record darkens by up to 25% between radii 30 and 42.
    c = c * (1 - 0.25f * Smoothstep(30, 42, r));
    c = c + Hex(0x8fb8ff) * (sheen * (0.15f + 0.55f * texture + 0.35f * gaps));
    // A thin bright ring at 41.6 catches the record's rounded edge.
    c = c + Hex(0x5d8cff) * (0.35f * Gauss(r - 41.6f, 0.5f));
    return c;
}

Rgb PaperLabel(Vec2 p) {
    const Vec2 d = p - kCentre;
    const float r = Length(d);
    // (d.x + d.y) / 27 + 0.5 is 0 at (−6.75, −6.75) from the centre and 1 at (+6.75, +6.75), so
    // the paper darkens away from the light.
    Rgb c = Mix(Hex(0xf2ead2), Hex(0xcfc3a2), Clamp01((d.x + d.y) / 27 + 0.5f));
    c = Mix(c, Hex(0xc8322a), Coverage(std::fabs(r - 11.5f) - 0.6f));
    // The blue ring outlines a circle of radius 2.2 centred 6 pixels above the spindle.
    c = Mix(c, Hex(0x1d4fb8), Coverage(std::fabs(CircleDistance(p, kCentre - Vec2{0, 6}, 2.2f)) - 0.5f));
    // Two rounded bars below the spindle, 4.5 and 7 pixels down and 10 and 7 pixels long, read as
    // printed lines.
    for (const Vec2 line : {Vec2{5, 4.5f}, Vec2{3.5f, 7}}) {
        const float ink = BoxDistance(p, kCentre + Vec2{0, line.y}, {line.x, 0.45f}, 0.45f);
        c = Mix(c, Hex(0x3a3024), 0.65f * Coverage(ink));
    }
    return c;
}

Rgb Spindle(Vec2 p) {
    // The highlight is offset up-left toward the light.
    const float highlight = Gauss(Length(p - kCentre - Vec2{-0.5f, -0.6f}), 0.7f);
    return Mix(Hex(0x6a6d72), Hex(0xffffff), highlight);
}

// The arm: tube from the pivot, headshell bent towards the record's centre.
float ArmDistance(Vec2 p) {
    // The headshell, at 2.4 pixels, is wider than the 1.4-pixel tube.
    const float tube = SegmentDistance(p, kPivot, kElbow) - kTubeHalfWidth;
    const float shell = SegmentDistance(p, kElbow, kHeadEnd) - 2.4f;
    return std::min(tube, shell);
}

float CounterweightDistance(Vec2 p) {
    const Vec2 back = Normalized(kPivot - kElbow);
    // The counterweight is a capsule of radius 3.6 placed 5 to 10 pixels behind the pivot, on the
    // far side from the elbow.
    return SegmentDistance(p, kPivot + back * 5, kPivot + back * 10) - 3.6f;
}

float Across(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 side = Perpendicular(Normalized(b - a));
    // u is the signed distance from the line a-b over halfWidth, so it reaches ±1 at the part's
    // edges. It is flipped when needed so that +1 is the side facing the light, which Cylinder
    // treats as lit.
    const float u = Dot(p - a, side) / halfWidth;
    return Dot(side, kLight) > 0 ? u : -u;
}

void PaintArm(Pixel& out, Vec2 p) {
    // The counterweight is shaded across the same axis it lies on: from the pivot, directly away
    // from the elbow.
    Over(out, Cylinder(Across(p, kPivot, kPivot + Normalized(kPivot - kElbow), 3.6f), Hex(0x1c1d20), Hex(0x8a8e96)),
         Coverage(CounterweightDistance(p)));

    // The pivot is built up as a dark base, a rim line brighter on its lit side, and a brushed
    // cap. The tube, the hub and its highlight are painted over it.
    Over(out, Hex(0x232427), Coverage(CircleDistance(p, kPivot, 8.5f)));
    Over(out, Hex(0x9a9ea6),
         Coverage(std::fabs(CircleDistance(p, kPivot, 8.0f)) - 0.4f) *
             Clamp01(0.5f + Dot(Normalized(p - kPivot), kLight)));
    Over(out, Aluminium(std::atan2(p.y - kPivot.y, p.x - kPivot.x), 0.1f), Coverage(CircleDistance(p, kPivot, 5.5f)));

    Over(out, Cylinder(Across(p, kPivot, kElbow, kTubeHalfWidth), Hex(0x55585e), Hex(0xdfe3e8)),
         Coverage(SegmentDistance(p, kPivot, kElbow) - kTubeHalfWidth));
    Over(out, Hex(0x15161a), Coverage(CircleDistance(p, kPivot, 2.6f)));
    Over(out, Hex(0xc9ccd2), Coverage(CircleDistance(p, kPivot - Vec2{0.8f, 0.9f}, 0.8f)));

    const Vec2 shellDir = Normalized(kHeadEnd - kElbow);
    // The finger lift starts 8 pixels along the headshell and sticks out 4.5 pixels to one side.
    // It is painted before the shell, so the shell covers its root.
    const Vec2 lift = kElbow + shellDir * 8;
    Over(out, Hex(0xb9bdc4), Coverage(SegmentDistance(p, lift, lift - Perpendicular(shellDir) * 4.5f) - 0.6f));
    Over(out, Cylinder(Across(p, kElbow, kHeadEnd, 2.4f), Hex(0x1b1c1f), Hex(0x6b6e75)),
         Coverage(SegmentDistance(p, kElbow, kHeadEnd) - 2.4f));
    // A small red square 70% of the way along the headshell marks the cartridge.
    Over(out, Hex(0xb02a22), Coverage(BoxDistance(p, Lerp(kElbow, kHeadEnd, 0.7f), {1.0f, 1.0f}, 0.5f)));
}

void PaintControls(Pixel& out, Vec2 p) {
    for (const Vec2 knob : {Vec2{108, 87}, Vec2{117, 87}}) {
        // Each knob's shadow is the knob moved (0.8, 1) down-right and softened over 1.5 pixels.
        Over(out, Hex(0x000000), 0.5f * Halo(CircleDistance(p - Vec2{0.8f, 1}, knob, 3.2f), 1.5f));
        Over(out, Aluminium(std::atan2(p.y - knob.y, p.x - knob.x), 0.05f), Coverage(CircleDistance(p, knob, 3.2f)));
        Over(out, Hex(0x2a2b2e), Coverage(std::fabs(CircleDistance(p, knob, 3.2f)) - 0.3f));
    }
    const Vec2 lamp{124.5f, 87};
    Over(out, Hex(0xff3b20), 0.5f * Halo(CircleDistance(p, lamp, 1.2f), 2.5f));
    Over(out, Hex(0xff7a50), Coverage(CircleDistance(p, lamp, 1.2f)));
}

// The layers go from the bottom up: backdrop, plinth and its edge light, platter, record, label,
// spindle, controls, the arm's shadow, the arm and the vignette. Each Over covers what is below
// it.
Pixel ShadeTurntable(Vec2 p) {
    Pixel out = Opaque(Backdrop(p));
    // The plinth's shadow is moved (2, 3) down-right, away from the light.
    Over(out, Hex(0x000000), 0.75f * Halo(PlinthDistance(p - Vec2{2, 3}), 4));

    const float plinth = PlinthDistance(p);
    Over(out, Walnut(p), Coverage(plinth));
    // The Gaussian peaks one pixel inside the plinth's edge. A positive EdgeLight gives a warm
    // highlight and a negative one a black shade, each with opacity |rim| × 0.6, kept inside the
    // plinth by Coverage.
    const float rim = Gauss(plinth + 1.0f, 1.0f) * EdgeLight(PlinthDistance, p);
    Over(out, rim > 0 ? Hex(0xd9a27a) : Hex(0x000000), std::fabs(rim) * 0.6f * Coverage(plinth));

    Over(out, Hex(0x000000), 0.6f * Halo(CircleDistance(p - Vec2{1.5f, 2.5f}, kCentre, kPlatterRadius), 3.5f));
    Over(out, PlatterRim(p), Coverage(CircleDistance(p, kCentre, kPlatterRadius)));
    // A dark ring 0.5 pixels wider than the record separates it from the platter.
    Over(out, Hex(0x08090c), Coverage(CircleDistance(p, kCentre, kRecordRadius + 0.5f)));
    Over(out, BlueVinyl(p), Coverage(CircleDistance(p, kCentre, kRecordRadius)));
    Over(out, PaperLabel(p), Coverage(CircleDistance(p, kCentre, kLabelRadius)));
    Over(out, Spindle(p), Coverage(CircleDistance(p, kCentre, 1.6f)));

    PaintControls(out, p);
    const Vec2 shadowOffset{3, 3.5f};
    // The minimum of the two distances merges the arm and the counterweight into one shadow shape,
    // moved (3, 3.5) down-right.
    const float shadow = std::min(ArmDistance(p - shadowOffset), CounterweightDistance(p - shadowOffset));
    Over(out, Hex(0x000000), 0.5f * Halo(shadow, 2.5f));
    PaintArm(out, p);

    // An elliptical distance from (60, 45). Darkening starts at 0.5 and reaches 50% opacity at 1.
    const float vignette = Length({(p.x - 60) / 110, (p.y - 45) / 85});
    Over(out, Hex(0x000000), 0.5f * Smoothstep(0.5f, 1.0f, vignette));
    return out;
}

}  // namespace

Picture PaintTurntable() {
    Picture picture = Render(kWidth, kHeight, false, ShadeTurntable);
    // Grain of 0.03 makes it look more like a photo, against the logo tile's 0.012.
    AddGrain(picture, 0.03f, 401);
    return picture;
}
