// The editor drawn and clicked through the built binary, with our vendor
// extension standing in for a window.
#include <cstring>
#include <vector>

#include "tests/plugin/PluginFixture.h"
#include "tools/host/HeadlessEditor.h"

namespace {

// Each test gets an instance started at 44100 Hz with 512-frame blocks, which has already
// processed one silent stereo block before any editor request.
class EditorExtension : public PluginTest {
protected:
    // A failed load stops SetUp with a fatal assertion, and the test body then does not run, so
    // plugin is non-null in every test.
    void SetUp() override {
        plugin = Instance();
        ASSERT_TRUE(plugin);
        plugin->start(44100, 512);
        std::vector<float> left(512), right(512);
        plugin->processStereo(left, right);  // a running host: the scope has its size
    }

    // Reads an RGBA pixel with a fixed 400-pixel row stride and 4 bytes per pixel. For example
    // (399, 150) starts at byte (150 * 400 + 399) * 4 = 241596. The caller must keep x below 400
    // and y below 300. Only opaque pure red matches.
    static bool Red(const std::vector<std::uint8_t>& pixels, int x, int y) {
        const std::uint8_t* p = &pixels[(std::size_t(y) * 400 + std::size_t(x)) * 4];
        return p[0] == 255 && p[1] == 0 && p[2] == 0 && p[3] == 255;
    }

    // The tag goes in the index slot and the request's address in ptr. The default is the
    // extension's own tag, so a test can try a foreign one.
    VstIntPtr Send(HeadlessEditorRequest& request, VstInt32 tag = kSpindrelExtensionTag) {
        return plugin->dispatch(effVendorSpecific, tag, 0, &request);
    }

    std::unique_ptr<HostedPlugin> plugin;
};

}  // namespace

// The opened editor reports 400 by 300 and renders 400 * 300 * 4 = 480000 bytes.
TEST_F(EditorExtension, RendersTheWholeEditor) {
    HeadlessEditor editor(*plugin);
    ASSERT_TRUE(editor.open());
    EXPECT_EQ(editor.width(), 400);
    EXPECT_EQ(editor.height(), 300);
    const std::vector<std::uint8_t> pixels = editor.render();
    ASSERT_EQ(pixels.size(), 400u * 300 * 4);
    // The red outline of the window.
    EXPECT_TRUE(Red(pixels, 0, 0));
    // Samples the middle of the right edge and of the bottom edge, beside the top-left corner.
    EXPECT_TRUE(Red(pixels, 399, 150));
    EXPECT_TRUE(Red(pixels, 200, 299));
    // The turntable photo from x = 258.
    const std::uint8_t* photo = &pixels[(std::size_t(50) * 400 + 300) * 4];
    // The channel sum at (300, 50) is above zero only if that pixel is not pure black.
    EXPECT_GT(photo[0] + photo[1] + photo[2], 0);
    EXPECT_TRUE(editor.close());
}

TEST_F(EditorExtension, APressOnFortyFiveSwitchesTheSpeed) {
    HeadlessEditor editor(*plugin);
    ASSERT_TRUE(editor.open());
    editor.render();
    const VstInt32 speed = ParameterOf(kSpeedSlider);
    EXPECT_EQ(plugin->getParameter(speed), 0.0f);
    // The parameter is read only after a render that follows the press.
    ASSERT_TRUE(editor.mouseDown(130, 30, kEditorLeftButton));
    ASSERT_FALSE(editor.render().empty());
    EXPECT_EQ(plugin->getParameter(speed), 1.0f);
    EXPECT_TRUE(editor.mouseUp(130, 30, kEditorLeftButton));

    // Closed and opened again, the editor still answers the mouse.
    ASSERT_TRUE(editor.close());
    // After the reopen, a press lower down at (130, 80) brings the speed back to 0.
    ASSERT_TRUE(editor.open());
    ASSERT_TRUE(editor.mouseDown(130, 80, kEditorLeftButton));
    editor.render();
    EXPECT_EQ(plugin->getParameter(speed), 0.0f);
}

// Refused requests answer 0 and accepted ones 1. The sends build on one another, because the open
// or closed state carries from one send to the next.
TEST_F(EditorExtension, OddRequestsAreRefused) {
    HeadlessEditorRequest request;
    request.action = HeadlessEditorAction::Render;
    EXPECT_EQ(Send(request), 0);  // not open
    // A null request with the right tag is refused as well.
    EXPECT_EQ(plugin->dispatch(effVendorSpecific, kSpindrelExtensionTag, 0, nullptr), 0);

    request.action = HeadlessEditorAction::Open;
    EXPECT_EQ(Send(request, 0x12345678), 0);  // another tag
    // The size field carries the layout. Any value other than sizeof the request is refused.
    request.size = 8;
    EXPECT_EQ(Send(request), 0);  // another layout
    request.size = sizeof request;
    // Only the right tag, a matching size and Open on a closed editor give 1.
    ASSERT_EQ(Send(request), 1);
    EXPECT_EQ(Send(request), 0);  // already open

    // A buffer sized exactly for 400 by 300 RGBA.
    std::vector<std::uint8_t> pixels(400 * 300 * 4);
    request.action = HeadlessEditorAction::Render;
    request.pixels = pixels.data();
    request.pixelBytes = pixels.size() - 1;  // one byte short
    EXPECT_EQ(Send(request), 0);
    request.pixelBytes = pixels.size();
    // Every other field is valid here, so the width mismatch alone is refused.
    request.width = 200;  // not the editor's size
    EXPECT_EQ(Send(request), 0);
    request.width = 400;
    request.pixels = nullptr;
    EXPECT_EQ(Send(request), 0);
    request.pixels = pixels.data();
    EXPECT_EQ(Send(request), 1);

    // An action outside the enum's named values is refused even while the editor is open.
    request.action = static_cast<HeadlessEditorAction>(99);
    EXPECT_EQ(Send(request), 0);
    request.action = HeadlessEditorAction::Close;
    EXPECT_EQ(Send(request), 1);
    request.action = HeadlessEditorAction::MouseDown;
    EXPECT_EQ(Send(request), 0);  // closed again
}

TEST_F(EditorExtension, TheHostsOwnEditorRequestsStillWork) {
    ERect* rect = nullptr;
    // The plug-in writes the address of its own ERect into rect, so a pointer to the pointer is
    // passed.
    ASSERT_EQ(plugin->dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right, 400);
    EXPECT_EQ(plugin->dispatch(effEditOpen, 0, 0, nullptr), 0);  // no parent window, no editor
    HeadlessEditor editor(*plugin);
    ASSERT_TRUE(editor.open());
    plugin->dispatch(effEditIdle);
    plugin->dispatch(effEditClose);
    // The idle and close here go through the host's opcodes, not through HeadlessEditor. An empty
    // render shows that the host's close reaches the headless editor too.
    EXPECT_TRUE(editor.render().empty());  // closed by the host
}
