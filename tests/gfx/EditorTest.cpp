// The editor, its frame and its view: opening and closing, the repaint rate
// driven by idle calls, and how paints and events reach the effect.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gfx/FrameBackendFactory.h"
#include "gfx/VUvAZEditor.h"
#include "runtime/HostQueries.h"
#include "shell/EditorFunctions.h"
#include "tests/gfx/EditorRig.h"

namespace {

std::int64_t fakeNow = 0;
std::int64_t FakeClock() { return fakeNow; }

// Frames drawn so far, read from the logo's glow (0.07 per frame).
long FramesDrawn(const TMorvaEffect& effect) { return std::lround(effect.v.glowPhase / 0.07); }

class Editor : public ::testing::Test {
protected:
    Editor() {
        fakeNow = 1000;
        effect().clockMilliseconds = &FakeClock;
    }

    TMorvaEffect& effect() { return *rig.effect; }
    VUvAZEditor& editor() { return *static_cast<VUvAZEditor*>(rig.wrapper->getEditor()); }

    // `count` idle calls `period` milliseconds apart.
    void IdleFor(int count, int period) {
        for (int i = 0; i < count; ++i) {
            fakeNow += period;
            editor().idle();
        }
    }

    TemporaryLibraryFolder library;
    EffectRig rig{44100};
};

// Records what a frame asks of its back end.
struct RecordingBackend : FrameBackend {
    void attach(CFrame* frame) override { attached.push_back(frame); }
    bool requestPaint() override { return systemPaints; }
    void present(const std::uint8_t* rgba, int width, int height) override {
        presented.assign(rgba, rgba + std::size_t(width) * std::size_t(height) * 4);
    }
    void captureMouse() override { ++captures; }
    void releaseMouse() override { ++releases; }
    void pumpEvents() override { ++pumps; }

    bool systemPaints = false;
    std::vector<CFrame*> attached;
    std::vector<std::uint8_t> presented;
    int captures = 0, releases = 0, pumps = 0;
};

// A view that fills itself in one colour and counts its events.
class PlainView : public CView {
public:
    PlainView(const CRect& size, CColor color, std::int32_t answer) : CView(size), color_(color), answer_(answer) {}
    void draw(CDrawContext* context) override {
        context->setFillColor(color_);
        context->drawRect({0, 0, 1000, 1000}, kDrawFilled);  // the frame clips it to the view
    }
    std::int32_t onMouseDown(const CPoint& where, std::int32_t) override { return record(where); }
    std::int32_t onMouseUp(const CPoint& where, std::int32_t) override { return record(where); }
    std::int32_t onMouseMoved(const CPoint& where, std::int32_t) override { return record(where); }

    std::vector<CPoint> events;

private:
    std::int32_t record(const CPoint& where) {
        events.push_back(where);
        return answer_;
    }
    CColor color_;
    std::int32_t answer_;
};

}  // namespace

TEST_F(Editor, ClosedItHasItsSizeAndIgnoresIdle) {
    ERect* rect = nullptr;
    ASSERT_TRUE(editor().getRect(&rect));
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 300);
    EXPECT_EQ(rect->right, 400);
    EXPECT_FALSE(editor().getRect(nullptr));
    EXPECT_FALSE(editor().isOpen());
    IdleFor(10, 50);
    EXPECT_EQ(FramesDrawn(effect()), 0);
    EXPECT_FALSE(VeSTRedraw(rig.wrapper.get()));
    EXPECT_FALSE(VeSTRedraw(nullptr));
}

TEST_F(Editor, OpensOnlyWhereAWindowCanBeMade) {
    EXPECT_FALSE(editor().open(nullptr));
    EXPECT_FALSE(editor().isOpen());
    EXPECT_EQ(CreateFrameBackend(nullptr, 400, 300), nullptr);
    ASSERT_TRUE(editor().open(HeadlessParent()));
    EXPECT_TRUE(editor().isOpen());
    EXPECT_EQ(editor().getFrame()->offscreen().width(), 400);
    EXPECT_EQ(editor().getFrame()->offscreen().height(), 300);
}

TEST_F(Editor, IdleCallsTenMillisecondsApartRepaintEveryFourth) {
    ASSERT_TRUE(editor().open(HeadlessParent()));
    IdleFor(1, 10);  // the first paint, as a window being shown
    ASSERT_EQ(FramesDrawn(effect()), 1);
    IdleFor(40, 10);
    EXPECT_EQ(FramesDrawn(effect()), 11);
    EXPECT_EQ(EditorOf(rig.wrapper.get())->drawContext(), nullptr);  // set only while the view draws
}

TEST_F(Editor, WithoutADrawingRateOnlyTheFirstShowPaints) {
    effect().drawRate = 0;
    ASSERT_TRUE(editor().open(HeadlessParent()));
    IdleFor(20, 50);
    EXPECT_EQ(FramesDrawn(effect()), 1);
    EXPECT_TRUE(VeSTRedraw(rig.wrapper.get()));  // an explicit request still paints
    IdleFor(1, 1);
    EXPECT_EQ(FramesDrawn(effect()), 2);
}

TEST_F(Editor, ReopenedItPaintsAndTakesTheMouseAgain) {
    ASSERT_TRUE(editor().open(HeadlessParent()));
    IdleFor(1, 10);
    editor().close();
    EXPECT_FALSE(editor().isOpen());
    EXPECT_FALSE(editor().redraw());
    IdleFor(10, 50);
    EXPECT_EQ(FramesDrawn(effect()), 1);
    editor().close();  // closing twice is harmless

    ASSERT_TRUE(editor().open(HeadlessParent()));
    ASSERT_TRUE(editor().open(HeadlessParent()));  // open again: the old frame goes first
    CFrame* frame = editor().getFrame();
    EXPECT_EQ(frame->onMouseDown({130, 30}, 2), 1);
    IdleFor(1, 50);
    EXPECT_EQ(FramesDrawn(effect()), 2);
    EXPECT_EQ(effect().sharedSliders.Get(kSpeedSlider), kSpeed45Rpm);
    EXPECT_EQ(effect().mouseCap, 1);
    EXPECT_EQ(frame->onMouseUp({500, -20}, 0), 1);  // held: seen outside the window
    EXPECT_EQ(effect().mouseX, 500);
    EXPECT_EQ(effect().mouseCap, 0);
}

TEST_F(Editor, ClosedInTheMiddleOfADragItsPressEndsAndNeverComesBack) {
    ASSERT_TRUE(editor().open(HeadlessParent()));
    IdleFor(1, 50);
    const double volume = effect().sharedSliders.Get(kNoiseVolumeSlider);
    editor().getFrame()->onMouseDown({200, 120}, 2);  // on the volume bar, not yet painted
    editor().getFrame()->onMouseMoved({250, 120}, 2);
    editor().close();
    EXPECT_EQ(effect().mouseCap, 0);
    EXPECT_EQ(effect().mouseX, 250);

    // Without the release, the reopened editor's paints would go on dragging.
    ASSERT_TRUE(editor().open(HeadlessParent()));
    IdleFor(3, 50);
    EXPECT_EQ(effect().sharedSliders.Get(kNoiseVolumeSlider), volume);
}

TEST_F(Editor, KeysAreTakenThoughTheEffectIgnoresThem) {
    EXPECT_FALSE(editor().onKeyDown('a', 0, 0));
    ASSERT_TRUE(editor().open(HeadlessParent()));
    EXPECT_TRUE(editor().onKeyDown('a', 0, 0));
    EXPECT_TRUE(editor().onKeyUp('a', 0, 0));
}

TEST(Frame, PaintsBlackThenEachViewAndPresents) {
    auto* backend = new RecordingBackend;
    auto frame = SharedPointer<CFrame>::adopt(new CFrame({0, 0, 40, 20}, std::unique_ptr<FrameBackend>(backend)));
    ASSERT_EQ(backend->attached, std::vector<CFrame*>{frame.get()});
    frame->addView(new PlainView({0, 0, 10, 10}, {255, 0, 0, 255}, 1));
    frame->addView(new PlainView({5, 0, 20, 10}, {0, 255, 0, 255}, 0));
    EXPECT_TRUE(frame->isDirty());
    frame->idle();
    EXPECT_EQ(backend->pumps, 1);
    EXPECT_FALSE(frame->isDirty());
    const CDrawContext& picture = frame->offscreen();
    EXPECT_EQ(picture.pixelAt(2, 2), (CColor{255, 0, 0, 255}));
    EXPECT_EQ(picture.pixelAt(7, 2), (CColor{0, 255, 0, 255}));  // added later, on top
    EXPECT_EQ(picture.pixelAt(30, 15), (CColor{0, 0, 0, 255}));
    ASSERT_EQ(backend->presented.size(), 40u * 20 * 4);
    EXPECT_EQ(backend->presented[0], 255);

    frame->idle();  // nothing asked for a paint
    EXPECT_EQ(backend->pumps, 2);
    backend->presented.clear();
    backend->systemPaints = true;
    frame->invalidate();  // the system will call paint itself
    frame->idle();
    EXPECT_TRUE(backend->presented.empty());
}

TEST(Frame, AHandledPressHoldsTheMouseUntilRelease) {
    auto* backend = new RecordingBackend;
    auto frame = SharedPointer<CFrame>::adopt(new CFrame({0, 0, 40, 20}, std::unique_ptr<FrameBackend>(backend)));
    auto* taking = new PlainView({0, 0, 10, 10}, {}, 1);
    auto* ignoring = new PlainView({20, 0, 30, 10}, {}, 0);
    frame->addView(taking);
    frame->addView(ignoring);

    EXPECT_EQ(frame->onMouseMoved({35, 15}, 0), 0);  // over no view
    EXPECT_EQ(frame->onMouseDown({25, 5}, 2), 0);
    EXPECT_EQ(backend->captures, 0);

    EXPECT_EQ(frame->onMouseDown({5, 5}, 2), 1);
    EXPECT_EQ(backend->captures, 1);
    frame->onMouseMoved({25, 5}, 2);  // over the other view, still ours
    frame->onMouseMoved({-50, 90}, 2);
    frame->onMouseUp({-50, 90}, 0);
    EXPECT_EQ(backend->releases, 1);
    ASSERT_EQ(taking->events.size(), 4u);
    EXPECT_EQ(taking->events[2].x, -50);
    EXPECT_EQ(ignoring->events.size(), 1u);  // only its own press

    frame->onMouseMoved({25, 5}, 0);
    EXPECT_EQ(ignoring->events.size(), 2u);
}
