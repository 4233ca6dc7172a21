/*
 * Keeps the last seen normalised value of each parameter and compares the effect's current values
 * with it on each observe. Changes seen while a press is held, or was at the previous look, become
 * begin and perform calls on the handler; other changes only update the copy. The constructor
 * sizes both vectors by the effect's parameter count and calls start.
 */
#include "vst3plugin/EditGestures.h"

#include "hosted/HostedEffect.h"
#include "vst3plugin/EditorHandler.h"

EditGestures::EditGestures(HostedEffect& effect, EditorHandler& handler)
    : effect_(effect),
      handler_(handler),
      known_(static_cast<std::size_t>(effect.parameterCount())),
      editing_(known_.size()) {
    start();
}

void EditGestures::start() {
    for (std::size_t i = 0; i < known_.size(); ++i) known_[i] = effect_.normalisedValue(static_cast<std::int32_t>(i));
    pressed_ = false;
}

void EditGestures::observe() {
    const bool pressed = effect_.editorPressed();
    // A press released since the last look may have painted a change before
    // its release.
    const bool editorsChange = pressed || pressed_;
    for (std::size_t i = 0; i < known_.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        const double value = effect_.normalisedValue(index);
        if (value == known_[i]) continue;
        known_[i] = value;
        if (!editorsChange) continue;
        if (!editing_[i]) {
            editing_[i] = true;
            handler_.editorBeganEdit(index);
        }
        handler_.editorPerformedEdit(index, value);
    }
    pressed_ = pressed;
    // A release seen in this look still reports its last values above, and then ends their
    // gestures here.
    if (!pressed) endAll();
}

void EditGestures::endAll() {
    for (std::size_t i = 0; i < editing_.size(); ++i) {
        if (!editing_[i]) continue;
        editing_[i] = false;
        handler_.editorEndedEdit(static_cast<std::int32_t>(i));
    }
}
