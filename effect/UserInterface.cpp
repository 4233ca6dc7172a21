// The drawing section: paints the editor and is its only control logic. It
// polls the mouse once per frame and changes sliders and settings while the
// pointer presses on its controls. It runs on the host's user-interface
// thread: it reads and writes the shared slider values (the audio thread
// takes them at its next block) and reads the audio thread's meters and
// flutter ring through shared numbers.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "effect/Sliders.h"
#include "effect/TMorvaEffect.h"
#include "effect/Tuning.h"
#include "runtime/Conventions.h"

namespace {

constexpr double kLeftButton = 1;
constexpr double kRightButton = 2;
constexpr std::int32_t kMostTracePoints = 1000000;
// The logo's shade: its opacity swings round its mean as the glow's phase
// advances by a step each frame.
constexpr double kGlowStep = 0.07;
constexpr double kGlowMean = 0.5;
constexpr double kGlowSwing = 0.3;
// The level meter: the envelope's 144 dB (and the gate) across 380 pixels,
// the ticks on a scale of 143.
constexpr double kMeterPixelsPerDb = 380.0 / 144;
constexpr double kTickPixelsPerDb = 380.0 / 143;
// The flutter trace's height per unit of flutter depth, as a share of its base.
constexpr double kTraceHeightPerDepth = 0.001;

// Strings of the effect's table (its Reset stores them).
enum Text : int {
    kFontFamily = 10000,
    kVersionPrefix = 10001,
    kSpeed45 = 10002,
    kSpeed45Lit = 10003,
    kSpeed33 = 10004,
    kSpeed33Lit = 10005,
    kLink = 10006,
    kLinkLit = 10007,
    kGate = 10008,
    kGateLit = 10009,
    kVolumeNegative = 10010,
    kVolume = 10011,
    kVolumeSuffix = 10012,
    kLevelNegative = 10013,
    kLevel = 10014,
    kLevelSuffix = 10015,
    kDepthNegative = 10016,
    kDepth = 10017,
    kDepthSuffix = 10018,
    kReset = 10019,
};

enum Image : int { kLogoTile = 0, kWebAddress = 1, kVinylWord = 2, kTurntable = 4, kGramophone = 5 };

// A control's box: x in [left, right), y in [top, bottom).
struct Box {
    double left, top, right, bottom;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

class Painter {
public:
    explicit Painter(TMorvaEffect& effect) : e_(effect), v_(effect.v) {}

    void Paint() {
        CopyMouse();
        Defaults();
        LogoTile();
        PlatterPhoto();
        SpeedButton({110, 10, 150, 50}, kSpeed45Rpm, kSpeed45, kSpeed45Lit);
        SpeedButton({110, 60, 150, 100}, kSpeed33Rpm, kSpeed33, kSpeed33Lit);
        Switch({160, 10, 200, 50}, kFlutterLinkSlider, kLink, kLinkLit);
        Switch({160, 60, 200, 100}, kGateSlider, kGate, kGateLit);
        VolumeBar();
        LevelMeter();
        DepthBar();
        FlutterTrace();
        FactoryReset();
        Frame();
    }

private:
    void Colour(double r, double g, double b, double a) {
        e_.colorR = r;
        e_.colorG = g;
        e_.colorB = b;
        e_.colorA = a;
    }

    double Slider(SliderNumber number) const { return e_.sharedSliders.Get(number); }
    // A guarded store into the shared value; an unchanged value is not a
    // change for the audio thread to take.
    void SetSlider(SliderNumber number, double value) {
        double stored;
        Store(stored, value);
        if (stored != Slider(number)) e_.sharedSliders.Set(number, stored);
    }

    void Pen(double x, double y) {
        e_.penX = x;
        e_.penY = y;
    }

    bool Pressed(const Box& box, double cap) const { return Hovered(box) && Equals(v_.uiMouseCap, cap); }

    bool Hovered(const Box& box) const {
        return v_.uiMouseX >= box.left && v_.uiMouseX < box.right && v_.uiMouseY >= box.top && v_.uiMouseY < box.bottom;
    }

    // The box's top edge one pixel above it and its other three sides on
    // its bottom and side lines.
    void Outline(const Box& box) {
        e_.Line(box.left, box.top - 1, box.right, box.top - 1, 1);
        e_.Line(box.left, box.bottom, box.left, box.top, 1);
        e_.Line(box.left, box.bottom, box.right, box.bottom, 1);
        e_.Line(box.right, box.bottom, box.right, box.top, 1);
    }

    void CopyMouse() {
        Store(v_.uiMouseCap, e_.mouseCap);
        Store(v_.uiMouseX, e_.mouseX);
        Store(v_.uiMouseY, e_.mouseY);
    }

    void Defaults() {
        Colour(0, 0, 0, 1);
        Pen(0, 0);
        e_.SetFont(0, kFontFamily, 13, 0);
    }

    void LogoTile() {
        Colour(1, 1, 1, 1);
        const double q = std::cos(v_.glowPhase);
        Store(v_.glowAlpha, std::isfinite(q) ? kGlowSwing * q + kGlowMean : kGlowMean);
        Store(v_.glowPhase, v_.glowPhase + kGlowStep);
        if (v_.glowPhase >= kTwoPi) Store(v_.glowPhase, v_.glowPhase - kTwoPi);

        Pen(0, 0);
        e_.Blit(kLogoTile, 1, 0, 0, 0);
        // A black shade over the tile whose opacity pulses.
        Colour(0, 0, 0, v_.glowAlpha);
        e_.FillRect(0, 0, 120, 110);
        for (const int overlay : {kWebAddress, kVinylWord}) {
            Pen(0, 0);
            Colour(1, 1, 1, 1);
            e_.Blit(overlay, 1, 0, 0, 0);
        }

        Pen(15, 85);
        Colour(0, 0.5, 0.95, 0.5);
        e_.DrawText(kVersionPrefix);
        e_.DrawNumber(v_.versionDate, 0);
    }

    void PlatterPhoto() {
        const bool slow = Equals(Slider(kSpeedSlider), kSpeed33Rpm);
        Pen(slow ? 258 : 289, 5);
        Colour(1, 1, 1, 1);
        e_.Blit(slow ? kTurntable : kGramophone, 1, 0, 0, 0);
    }

    void Button(const Box& box, Text text) {
        e_.FillRect(box.left, box.top, box.width(), box.height());
        Pen(box.left, box.top - 2);
        e_.DrawText(text);
    }

    // Lit while the speed slider has this button's speed; a left press sets it.
    void SpeedButton(const Box& box, double speed, Text text, Text litText) {
        Colour(0, 0.5, 0.5, 0.5);
        Button(box, text);
        bool lit = Equals(Slider(kSpeedSlider), speed);
        if (Pressed(box, kLeftButton)) {
            SetSlider(kSpeedSlider, speed);
            lit = true;
        }
        if (!lit) return;
        Colour(0.3, 0.6, 0.6, 0.8);
        Button(box, litText);
    }

    // A left press toggles the slider once; the latch, shared by the
    // switches, holds until no button is pressed.
    void Switch(const Box& box, SliderNumber slider, Text text, Text litText) {
        Colour(0.5, 0.5, 0, 0.5);
        Button(box, text);
        if (Equals(Slider(slider), 1)) {
            Colour(0.6, 0.6, 0.3, 0.8);
            Button(box, litText);
        }
        if (Pressed(box, kLeftButton)) {
            if (Equals(Slider(slider), 0) && Equals(v_.toggleLatch, 0)) {
                SetSlider(slider, 1);
                Store(v_.toggleLatch, 1);
            }
            if (Equals(Slider(slider), 1) && Equals(v_.toggleLatch, 0)) {
                SetSlider(slider, 0);
                Store(v_.toggleLatch, 1);
            }
        }
        if (Equals(v_.uiMouseCap, 0)) Store(v_.toggleLatch, 0);
    }

    // A bar for a slider: filled `scale` pixels per unit; a left press sets
    // the slider from the pointer, clamped to the slider's range; a right
    // press restores its factory value. The caption shows |slider| as a
    // multiple of the factory value (" * realistic").
    struct Bar {
        Box box;
        SliderNumber slider;
        double scale;
        double perPixel;
        int decimals;
        Text negative, positive, suffix;
    };

    void SliderBar(const Bar& bar) {
        const SliderDefinition& definition = SliderOf(bar.slider);
        Colour(0, 0.5, 1, 1);
        Outline(bar.box);
        Colour(0, 0.5, 1, 0.5);
        Pen(bar.box.left + 1, bar.box.top);
        e_.FillRect(bar.box.left + 1, bar.box.top, bar.scale * Slider(bar.slider) - 1, bar.box.height());
        if (Hovered(bar.box)) {
            if (Equals(v_.uiMouseCap, kLeftButton))
                SetSlider(bar.slider, std::max(definition.minimum,
                                               std::min(definition.maximum, (v_.uiMouseX - 20) * bar.perPixel)));
            if (Equals(v_.uiMouseCap, kRightButton)) SetSlider(bar.slider, definition.factoryValue);
        }
        const double value = Slider(bar.slider);
        Pen(20, bar.box.top + 2);
        Colour(0, 0.5, 1, 1);
        e_.DrawText(value < 0 ? bar.negative : bar.positive);
        e_.DrawNumber(std::fabs(value / definition.factoryValue), bar.decimals);
        e_.DrawText(bar.suffix);
    }

    void VolumeBar() {
        SliderBar({{10, 110, 390, 130}, kNoiseVolumeSlider, 38, 0.028, 1, kVolumeNegative, kVolume, kVolumeSuffix});
    }

    void DepthBar() {
        SliderBar({{10, 270, 390, 290}, kFlutterDepthSlider, 0.38, 2.8, 2, kDepthNegative, kDepth, kDepthSuffix});
    }

    void LevelMeter() {
        Colour(0.5, 0.5, 0.5, 1);
        Outline({10, 140, 390, 160});
        Colour(0.5, 0.5, 0.5, 0.5);
        for (const double db : {-96.0, -48.0, -24.0, -12.0, 0.0}) {
            const double x = 390 + kTickPixelsPerDb * db;
            e_.Line(x, 160, x, 155, 1);
        }

        // Upper half: the gate, red when closed, dark green when open.
        Colour(1 - v_.noiseGate, 0.3 * v_.noiseGate, 0, 0.95);
        Pen(11, 140);
        e_.FillRect(11, 140, kMeterPixelsPerDb * (v_.noiseGate * 143.9), 10);
        // Lower half: the input envelope, full width at 0 dB.
        Colour(0.5, 0.5, 0.5, 0.5);
        Pen(11, 151);
        e_.FillRect(11, 151, kMeterPixelsPerDb * std::min(0.0, v_.envelopeDb.load()) + 379, 9);
        Colour(1, 0, 0, 0.4);
        Pen(11, 151);
        e_.FillRect(11, 151, 127, 9);
        Colour(0, 1, 0, 0.2);
        Pen(136, 151);
        e_.FillRect(136, 151, 254, 9);

        Pen(20, 142);
        Colour(1, 1, 1, 0.5);
        e_.DrawText(v_.envelopeDb < 0 ? kLevelNegative : kLevel);
        e_.DrawNumber(std::fabs(v_.envelopeDb), 1);
        e_.DrawText(kLevelSuffix);
    }

    double ReadFlutter(double delay) { return e_.ReadRingCubic(delay, v_.traceRead, v_.flutterRingL); }

    // The left flutter curve over its history, newest on the left.
    void FlutterTrace() {
        const double base = v_.traceBase;
        Colour(0, 1, 0.25, 0.35);
        e_.Line(10, base - 218, 390, base - 218, 1);

        v_.tracePos = 0;
        v_.traceX = 0;
        e_.penX = 0;
        Store(e_.penY, 0.4 * base * ReadFlutter(0) + 0.5 * base);
        Store(v_.traceBase, v_.scopeTop + 135);
        Store(v_.traceStep, kFlutterHistoryCells / v_.scopeWidth);
        Colour(0, 1, 1, v_.noiseGate);

        const std::int32_t points = std::min(ToInteger(v_.scopeWidth), kMostTracePoints);
        for (std::int32_t i = 0; i < points; ++i) {
            Store(v_.traceSample, ReadFlutter(v_.tracePos + 1));
            const double depth = Slider(kFlutterDepthSlider);
            e_.Line(e_.penX, e_.penY, v_.traceX,
                    0.5 * v_.traceBase + depth * kTraceHeightPerDepth * v_.traceBase * v_.traceSample, 1);
            Store(v_.tracePos, v_.tracePos + v_.traceStep);
            Store(v_.traceX, v_.traceX + 1);
        }
    }

    // A right press on the logo restores the factory settings and says so
    // for as long as it is held.
    void FactoryReset() {
        if (!Pressed({20, 20, 80, 80}, kRightButton)) return;
        for (const SliderDefinition& slider : kSliders) SetSlider(slider.number, slider.factoryValue);
        v_.flutterTimeMs = kFlutterTimeMs;
        v_.crackleLevel = kAt33Rpm.crackleLevel;
        v_.crackleRate = kAt33Rpm.crackleRate;
        v_.crackleDecaySpread = kCrackleDecaySpread;
        Colour(1.5, 1.5, 0, 0.5);
        Pen(31, 40);
        e_.DrawText(kReset);
    }

    // A red outline round the window.
    void Frame() {
        const double right = v_.scopeWidth - 1;
        const double bottom = v_.scopeTop - 1;
        Pen(0, 0);
        Colour(1, 0, 0, 1);
        e_.Line(0, 0, right, 0, 1);
        e_.Line(e_.penX, e_.penY, right, bottom, 1);
        e_.Line(e_.penX, e_.penY, 0, bottom, 1);
        e_.Line(e_.penX, e_.penY, 0, 0, 1);
    }

    TMorvaEffect& e_;
    EffectVariables& v_;
};

}  // namespace

void TMorvaEffect::OnGfx() { Painter(*this).Paint(); }
