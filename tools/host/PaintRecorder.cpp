#include "tools/host/PaintRecorder.h"

#include <X11/Xproto.h>
#include <poll.h>

std::unique_ptr<PaintRecorder> PaintRecorder::Start(std::string& error) {
    // The recorded data arrives on a connection of its own, which does
    // nothing else while the context is enabled.
    Display* control = XOpenDisplay(nullptr);
    Display* data = XOpenDisplay(nullptr);
    int major = 0, minor = 0;
    if (!control || !data || !XRecordQueryVersion(control, &major, &minor)) {
        error = "no X server with the RECORD extension";
        if (control) XCloseDisplay(control);
        if (data) XCloseDisplay(data);
        return nullptr;
    }
    XRecordRange* range = XRecordAllocRange();
    range->core_requests.first = X_PutImage;
    range->core_requests.last = X_PutImage;
    XRecordClientSpec clients = XRecordAllClients;
    const XRecordContext context = XRecordCreateContext(control, XRecordFromClientTime, &clients, 1, &range, 1);
    XFree(range);
    XSync(control, False);
    std::unique_ptr<PaintRecorder> recorder(new PaintRecorder(control, data, context));
    XRecordEnableContextAsync(data, context, &Intercepted, reinterpret_cast<XPointer>(recorder.get()));
    XSync(control, False);
    return recorder;
}

PaintRecorder::PaintRecorder(Display* control, Display* data, XRecordContext context)
    : control_(control), data_(data), context_(context) {}

PaintRecorder::~PaintRecorder() {
    stop();
    XRecordFreeContext(control_, context_);
    XCloseDisplay(data_);
    XCloseDisplay(control_);
}

void PaintRecorder::Intercepted(XPointer self, XRecordInterceptData* data) {
    auto* recorder = reinterpret_cast<PaintRecorder*>(self);
    // Xlib sends an image bigger than 256 kB as strips of rows, one request
    // each; the strip at the top row starts an image.
    if (data->category == XRecordFromClient && data->data_len * 4 >= sz_xPutImageReq) {
        const auto* request = reinterpret_cast<const xPutImageReq*>(data->data);
        if (request->dstY == 0) recorder->paints_.push_back(data->server_time);
    }
    if (data->category == XRecordEndOfData) recorder->ended_ = true;
    XRecordFreeData(data);
}

std::vector<Time> PaintRecorder::stop() {
    if (!stopped_) {
        stopped_ = true;
        // The server answers a disable with the rest of the data and an end
        // mark on the data connection.
        XRecordDisableContext(control_, context_);
        XSync(control_, False);
        pollfd watch{ConnectionNumber(data_), POLLIN, 0};
        while (!ended_) {
            XRecordProcessReplies(data_);
            if (!ended_ && poll(&watch, 1, 1000) <= 0) break;
        }
    }
    return paints_;
}
