// The controller's side of the editor view in the tests: every gesture the
// view reports, in order.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "vst3plugin/EditorHandler.h"

// One call the view made to the handler; begins and ends carry value 0 so that operator== can
// compare all three fields.
struct Gesture {
    enum Kind { kBegin, kPerform, kEnd };
    Kind kind;
    std::int32_t index;
    double value;  // performs only

    bool operator==(const Gesture& other) const {
        return kind == other.kind && index == other.index && value == other.value;
    }
    friend std::ostream& operator<<(std::ostream& out, const Gesture& gesture) {
        // Indexed by kind, so the order must follow the Kind enum; it lets a failed expectation
        // print e.g. "perform(0, 1)".
        static const char* const kNames[] = {"begin", "perform", "end"};
        out << kNames[gesture.kind] << '(' << gesture.index;
        if (gesture.kind == kPerform) out << ", " << gesture.value;
        return out << ')';
    }
};

// Begin and End set value to 0, the same value a recorded begin or end holds, so the two compare
// equal.
inline Gesture Begin(std::int32_t index) { return {Gesture::kBegin, index, 0}; }
inline Gesture Perform(std::int32_t index, double value) { return {Gesture::kPerform, index, value}; }
inline Gesture End(std::int32_t index) { return {Gesture::kEnd, index, 0}; }

// Appends one Gesture per call, in call order, and forwards nothing.
class RecordingHandler : public EditorHandler {
public:
    void editorBeganEdit(std::int32_t index) override { gestures.push_back(Begin(index)); }
    void editorPerformedEdit(std::int32_t index, double normalised) override {
        gestures.push_back(Perform(index, normalised));
    }
    void editorEndedEdit(std::int32_t index) override { gestures.push_back(End(index)); }

    // True once any perform is recorded, wherever it sits in the list; tests poll this while
    // pumping.
    bool performed() const {
        for (const Gesture& gesture : gestures)
            if (gesture.kind == Gesture::kPerform) return true;
        return false;
    }

    // The last gesture reported ended an edit.
    bool ended() const { return !gestures.empty() && gestures.back().kind == Gesture::kEnd; }

    // Public and never cleared, so a test compares the whole sequence at its end.
    std::vector<Gesture> gestures;
};
