// A LADSPA plug-in hosted for comparison: loaded with dlopen, its control
// ports at their declared defaults, its first two audio inputs and outputs
// wired to the caller's stereo buffers.
#pragma once

#include <dlfcn.h>
#include <ladspa.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

// Ready() is true only when every constructor step succeeds. Run must not be called otherwise,
// since the port lists or the handle may be empty.
class LadspaPeer {
public:
    LadspaPeer(const char* path, const char* label, unsigned long sampleRate) {
        library_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!library_) return;
        const auto entry = reinterpret_cast<LADSPA_Descriptor_Function>(dlsym(library_, "ladspa_descriptor"));
        if (!entry) return;
        // The loop stops when entry returns null. Every descriptor whose label matches is assigned
        // and none breaks the loop, so with duplicate labels the last match wins.
        for (unsigned long i = 0; const LADSPA_Descriptor* d = entry(i); ++i)
            if (std::strcmp(d->Label, label) == 0) descriptor_ = d;
        if (!descriptor_) return;
        handle_ = descriptor_->instantiate(descriptor_, sampleRate);
        if (!handle_) return;
        // Sized once to PortCount so each control value keeps a fixed address. connect_port holds
        // that pointer, so resizing controls_ afterwards would leave the plug-in reading freed
        // memory.
        controls_.resize(descriptor_->PortCount);
        for (unsigned long port = 0; port < descriptor_->PortCount; ++port) {
            const LADSPA_PortDescriptor kind = descriptor_->PortDescriptors[port];
            // The control test comes first, so control ports of either direction get a slot in
            // controls_, and only audio ports reach the two lists below.
            if (LADSPA_IS_PORT_CONTROL(kind)) {
                controls_[port] = DefaultOf(descriptor_->PortRangeHints[port], static_cast<float>(sampleRate));
                descriptor_->connect_port(handle_, port, &controls_[port]);
            } else if (LADSPA_IS_PORT_INPUT(kind)) {
                audioIn_.push_back(port);
            } else {
                audioOut_.push_back(port);
            }
        }
        // With fewer than two audio inputs or outputs the instance is never activated and ready_
        // stays false. The destructor still cleans it up.
        if (audioIn_.size() < 2 || audioOut_.size() < 2) return;
        if (descriptor_->activate) descriptor_->activate(handle_);
        ready_ = true;
    }

    ~LadspaPeer() {
        if (handle_) {
            // ready_ marks that activate ran, so deactivate pairs only with an activated instance.
            if (ready_ && descriptor_->deactivate) descriptor_->deactivate(handle_);
            descriptor_->cleanup(handle_);
        }
        // Closed after cleanup, since cleanup's code lives in the library.
        if (library_) dlclose(library_);
    }

    LadspaPeer(const LadspaPeer&) = delete;
    LadspaPeer& operator=(const LadspaPeer&) = delete;

    bool Ready() const { return ready_; }

    // One block; LADSPA buffers are non-const, hence the casts on the inputs.
    void Run(const float* left, const float* right, float* outL, float* outR, unsigned long frames) {
        // The ports are reconnected every block because callers pass a different offset into their
        // buffers each call.
        descriptor_->connect_port(handle_, audioIn_[0], const_cast<float*>(left));
        descriptor_->connect_port(handle_, audioIn_[1], const_cast<float*>(right));
        descriptor_->connect_port(handle_, audioOut_[0], outL);
        descriptor_->connect_port(handle_, audioOut_[1], outR);
        descriptor_->run(handle_, frames);
    }

private:
    // The default a host picks from a port's hints (the LADSPA rules:
    // low/middle/high blend the bounds, logarithmically when so marked).
    static float DefaultOf(const LADSPA_PortRangeHint& hint, float sampleRate) {
        const LADSPA_PortRangeHintDescriptor h = hint.HintDescriptor;
        // With the sample-rate hint, an upper bound of 0.5 at 44100 Hz becomes 22050.
        const float scale = LADSPA_IS_HINT_SAMPLE_RATE(h) ? sampleRate : 1.0f;
        const float low = hint.LowerBound * scale, high = hint.UpperBound * scale;
        const auto blend = [&](float towardHigh) {
            // For bounds of 20 and 20000, the logarithmic middle is exp((ln 20 + ln 20000) / 2),
            // about 632. The linear middle would be 10010.
            if (LADSPA_IS_HINT_LOGARITHMIC(h) && low > 0 && high > 0)
                return std::exp(std::log(low) * (1 - towardHigh) + std::log(high) * towardHigh);
            return low * (1 - towardHigh) + high * towardHigh;
        };
        if (LADSPA_IS_HINT_DEFAULT_MINIMUM(h)) return low;
        if (LADSPA_IS_HINT_DEFAULT_LOW(h)) return blend(0.25f);
        if (LADSPA_IS_HINT_DEFAULT_MIDDLE(h)) return blend(0.5f);
        if (LADSPA_IS_HINT_DEFAULT_HIGH(h)) return blend(0.75f);
        if (LADSPA_IS_HINT_DEFAULT_MAXIMUM(h)) return high;
        if (LADSPA_IS_HINT_DEFAULT_0(h)) return 0;
        if (LADSPA_IS_HINT_DEFAULT_1(h)) return 1;
        if (LADSPA_IS_HINT_DEFAULT_100(h)) return 100;
        if (LADSPA_IS_HINT_DEFAULT_440(h)) return 440;
        // With no default hint, the value is the lower bound when one is declared, otherwise 0.
        return LADSPA_IS_HINT_BOUNDED_BELOW(h) ? low : 0;
    }

    void* library_ = nullptr;
    const LADSPA_Descriptor* descriptor_ = nullptr;
    LADSPA_Handle handle_ = nullptr;
    std::vector<LADSPA_Data> controls_;
    std::vector<unsigned long> audioIn_, audioOut_;
    bool ready_ = false;
};
