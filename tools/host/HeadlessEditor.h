// A plug-in's editor run without a window through our vendor extension
// (vst/SpindrelExtensions.h): the host opens it, renders frames into memory
// and sends it mouse events, all through the dispatcher of the built binary.
// Header-only so that every host-side target can use it as it is.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/host/HostedPlugin.h"
#include "vst/SpindrelExtensions.h"

class HeadlessEditor {
public:
    explicit HeadlessEditor(HostedPlugin& plugin) : plugin_(plugin) {}
    // Closes the editor if it is still open.
    ~HeadlessEditor() {
        if (open_) close();
    }
    HeadlessEditor(const HeadlessEditor&) = delete;
    HeadlessEditor& operator=(const HeadlessEditor&) = delete;

    // False when the plug-in has no such extension or refuses.
    bool open() {
        HeadlessEditorRequest request;
        request.action = HeadlessEditorAction::Open;
        open_ = send(request);
        width_ = open_ ? request.width : 0;
        height_ = open_ ? request.height : 0;
        return open_;
    }

    // One frame; width() * height() RGBA pixels, row-major, or empty when
    // the plug-in refuses.
    std::vector<std::uint8_t> render() {
        std::vector<std::uint8_t> pixels(std::size_t(width_) * std::size_t(height_) * 4);
        HeadlessEditorRequest request;
        request.action = HeadlessEditorAction::Render;
        request.width = width_;
        request.height = height_;
        request.pixels = pixels.data();
        request.pixelBytes = pixels.size();
        if (pixels.empty() || !send(request)) pixels.clear();
        return pixels;
    }

    bool mouseDown(double x, double y, std::int32_t buttons) {
        return mouse(HeadlessEditorAction::MouseDown, x, y, buttons);
    }
    bool mouseUp(double x, double y, std::int32_t buttons) {
        return mouse(HeadlessEditorAction::MouseUp, x, y, buttons);
    }
    bool mouseMoved(double x, double y, std::int32_t buttons) {
        return mouse(HeadlessEditorAction::MouseMoved, x, y, buttons);
    }

    bool close() {
        HeadlessEditorRequest request;
        request.action = HeadlessEditorAction::Close;
        open_ = false;
        return send(request);
    }

    int width() const { return width_; }
    int height() const { return height_; }

private:
    bool mouse(HeadlessEditorAction action, double x, double y, std::int32_t buttons) {
        HeadlessEditorRequest request;
        request.action = action;
        request.x = x;
        request.y = y;
        request.buttons = buttons;
        return send(request);
    }

    bool send(HeadlessEditorRequest& request) {
        return plugin_.dispatch(effVendorSpecific, kSpindrelExtensionTag, 0, &request) == 1;
    }

    HostedPlugin& plugin_;
    bool open_ = false;
    int width_ = 0;
    int height_ = 0;
};
