// Where rendered stereo audio goes, a block at a time.
#pragma once

class StereoSink {
public:
    virtual ~StereoSink() = default;
    virtual void write(const float* left, const float* right, int frames) = 0;
};
