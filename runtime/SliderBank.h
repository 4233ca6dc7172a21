// The slider values as the host and the editor see them, and their hand-over
// to the audio thread.
//
// Any thread may read or change a value at any moment: the host sets
// parameters from its user-interface thread and plays automation back on its
// audio thread, restores state from either, and the editor changes sliders
// while it paints. The audio sections never read these values directly: at
// the start of each block the audio thread copies them into its own array
// with Take. A restore writes its values inside a Batch, and Take copies a
// set only when no batch is open and nothing changed while it copied, so a
// block sees the restored values all together or not yet, never a mix. Take
// never waits: when it can't copy, the next block tries again.
#pragma once

#include <atomic>
#include <cstdint>

class SliderBank {
public:
    static constexpr std::int32_t kCount = 128;

    SliderBank();
    SliderBank(const SliderBank&) = delete;
    SliderBank& operator=(const SliderBank&) = delete;

    // Slider numbers are taken modulo kCount, as everywhere in the runtime.
    double Get(std::int32_t number) const { return values_[Slot(number)].load(); }
    void Set(std::int32_t number, double value);

    // Values set while a batch lives reach the audio thread together.
    class Batch {
    public:
        explicit Batch(SliderBank& bank) : bank_(bank) { bank_.openBatches_.fetch_add(1); }
        ~Batch() {
            bank_.changes_.fetch_add(1);
            bank_.openBatches_.fetch_sub(1);
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SliderBank& bank_;
    };

    // Audio thread only: copies the newest complete set of values into
    // `into` when anything changed since the last copy; false when nothing
    // did or a set is still being written.
    bool Take(double (&into)[kCount]);

private:
    static std::int32_t Slot(std::int32_t number) { return number & (kCount - 1); }

    // Sequentially consistent throughout: Take's two checks around its copy
    // rely on one order of all changes. Its loads are plain moves on x86-64;
    // only the writers pay for the order, and they write rarely.
    std::atomic<double> values_[kCount];
    std::atomic<std::uint32_t> openBatches_{0};
    std::atomic<std::uint32_t> changes_{0};
    std::uint32_t taken_ = 0;  // changes_ as of the last complete copy
};
