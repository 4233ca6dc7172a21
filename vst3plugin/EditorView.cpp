#include "vst3plugin/EditorView.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "hosted/HostedEffect.h"
#include "vst3/IPtr.h"
#include "vst3/Implements.h"
#include "vst3plugin/EditGestures.h"
#include "vst3plugin/NoThrow.h"

#if defined(_WIN32)
#include "vst3plugin/WindowIdleTimer.h"
#else
#include "vst3/RunLoop.h"
#include "vst3plugin/RunLoopIdle.h"
#endif

using namespace Steinberg;

namespace {

// A little faster than the editor's 30 frames per second, so a timed redraw
// is never a whole frame late.
constexpr std::uint32_t kIdlePeriodMs = 30;
// The editor draws at one size only.
constexpr float kNativeScale = 1.0f;

#if defined(_WIN32)
constexpr FIDString kNativePlatformType = kPlatformTypeHWND;
using ViewInterfaces = Implements<IPlugView, IPlugViewContentScaleSupport>;
#else
constexpr FIDString kNativePlatformType = kPlatformTypeX11EmbedWindowID;
using ViewInterfaces = Implements<IPlugView, IPlugViewContentScaleSupport, Linux::IEventHandler, Linux::ITimerHandler>;
#endif

class EditorView final : public ViewInterfaces {
public:
    EditorView(HostedEffect& effect, EditorHandler& handler, FUnknown* hostContext)
        : effect_(effect), gestures_(effect, handler), hostContext_(IPtr<FUnknown>::share(hostContext)) {}

    tresult isPlatformTypeSupported(FIDString type) override {
        return type != nullptr && std::strcmp(type, kNativePlatformType) == 0 ? kResultTrue : kResultFalse;
    }

    tresult attached(void* parent, FIDString type) override {
        if (parent == nullptr) return kInvalidArgument;
        if (attached_ || isPlatformTypeSupported(type) != kResultTrue || !effect_.claimEditor()) return kResultFalse;
        const tresult opened = NoThrow(
            [&] { return effect_.openEditor(reinterpret_cast<std::uintptr_t>(parent)) ? kResultOk : kResultFalse; });
        if (opened != kResultOk) {
            // Whatever an open that failed half-way left.
            effect_.closeEditor();
            effect_.releaseEditor();
            return opened;
        }
        attached_ = true;
        gestures_.start();
        startIdle();
        return kResultOk;
    }

    tresult removed() override {
        if (!attached_) return kResultFalse;
        close();
        return kResultOk;
    }

    // The editor takes neither the wheel nor keys: the host may use them.
    tresult onWheel(float) override { return kResultFalse; }
    tresult onKeyDown(char16, int16, int16) override { return kResultFalse; }
    tresult onKeyUp(char16, int16, int16) override { return kResultFalse; }
    tresult onFocus(TBool) override { return kResultOk; }

    tresult getSize(ViewRect* size) override {
        if (size == nullptr) return kInvalidArgument;
        *size = {0, 0, effect_.editorWidth(), effect_.editorHeight()};
        return kResultOk;
    }

    tresult onSize(ViewRect* size) override {
        if (size == nullptr) return kInvalidArgument;
        const bool ours =
            size->right - size->left == effect_.editorWidth() && size->bottom - size->top == effect_.editorHeight();
        return ours ? kResultOk : kResultFalse;
    }

    tresult canResize() override { return kResultFalse; }

    tresult checkSizeConstraint(ViewRect* rect) override {
        if (rect == nullptr) return kInvalidArgument;
        rect->right = rect->left + effect_.editorWidth();
        rect->bottom = rect->top + effect_.editorHeight();
        return kResultOk;
    }

    // A new frame may bring a different run loop: the idle moves to it.
    tresult setFrame(IPlugFrame* frame) override {
        stopIdle();
        frame_ = IPtr<IPlugFrame>::share(frame);
        if (attached_) startIdle();
        return kResultOk;
    }

    // The host's scale is answered, not followed: the editor keeps its size.
    tresult setContentScaleFactor(float factor) override {
        return std::fabs(factor - kNativeScale) < kScaleTolerance ? kResultOk : kResultFalse;
    }

#if !defined(_WIN32)
    void onFDIsSet(Linux::FileDescriptor) override { idle(); }
    void onTimer() override { idle(); }
#endif

private:
    static constexpr float kScaleTolerance = 1e-3f;

    // A host that releases the view without removing it first still gets
    // its window back.
    ~EditorView() override {
        if (attached_) close();
    }

    // Called from the host's loop, which no exception may reach: an idle
    // that fails skips a frame, and the next one tries again.
    void idle() noexcept {
        if (!attached_) return;
        NoThrow([&] {
            // Before the editor's idle: what changed since the last one (a
            // paint Windows asked for itself, the host's own changes).
            gestures_.observe();
            effect_.idleEditor();
            gestures_.observe();
            return kResultOk;
        });
#if !defined(_WIN32)
        if (runLoopIdle_ && effect_.editorEventDescriptor() < 0) runLoopIdle_->stopEvents();
#endif
    }

    void close() {
        stopIdle();
        // Values a press changed since the last idle still reach the host
        // before its gestures end.
        gestures_.observe();
        gestures_.endAll();
        effect_.closeEditor();
        effect_.releaseEditor();
        attached_ = false;
    }

#if defined(_WIN32)
    void startIdle() {
        timer_.emplace(reinterpret_cast<HWND>(effect_.editorWindow()), kIdlePeriodMs, &EditorView::Tick, this);
    }
    void stopIdle() { timer_.reset(); }
    static void Tick(void* view) { static_cast<EditorView*>(view)->idle(); }
#else
    void startIdle() {
        auto runLoop = IPtr<Linux::IRunLoop>::query(frame_.get());
        if (!runLoop) runLoop = IPtr<Linux::IRunLoop>::query(hostContext_.get());
        if (!runLoop) return;  // until a frame that offers one comes
        runLoopIdle_.emplace(std::move(runLoop), static_cast<Linux::IEventHandler*>(this),
                             effect_.editorEventDescriptor(), static_cast<Linux::ITimerHandler*>(this), kIdlePeriodMs);
    }
    void stopIdle() { runLoopIdle_.reset(); }
#endif

    HostedEffect& effect_;
    EditGestures gestures_;
    IPtr<FUnknown> hostContext_;
    IPtr<IPlugFrame> frame_;
    bool attached_ = false;
#if defined(_WIN32)
    std::optional<WindowIdleTimer> timer_;
#else
    std::optional<RunLoopIdle> runLoopIdle_;
#endif
};

}  // namespace

IPlugView* CreateEditorView(HostedEffect& effect, EditorHandler& handler, FUnknown* hostContext) noexcept {
    try {
        return new EditorView(effect, handler, hostContext);
    } catch (...) {
        return nullptr;
    }
}
