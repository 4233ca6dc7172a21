// Counts the images other clients put into windows (PutImage requests), with
// the server's time of each, through the RECORD extension: how a test sees
// the editor's paints from outside the plug-in.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include <memory>
#include <string>
#include <vector>

class PaintRecorder {
public:
    // Recording starts at once. Null with a reason when the server has no
    // RECORD extension.
    static std::unique_ptr<PaintRecorder> Start(std::string& error);
    ~PaintRecorder();
    PaintRecorder(const PaintRecorder&) = delete;
    PaintRecorder& operator=(const PaintRecorder&) = delete;

    // Ends recording and answers the server time, in milliseconds, of every
    // image put since the start, oldest first. Requests the server has
    // already handled are all included.
    std::vector<Time> stop();

private:
    PaintRecorder(Display* control, Display* data, XRecordContext context);
    static void Intercepted(XPointer self, XRecordInterceptData* data);

    Display* control_;
    Display* data_;
    XRecordContext context_;
    std::vector<Time> paints_;
    bool ended_ = false;
    bool stopped_ = false;
};
