// Tells the editor's own parameter changes apart from everyone else's and
// reports them to the handler as gestures: begin when a press first changes
// a parameter, each new value, end when the press ends.
//
// The editor has no event of its own for a change: its drawing section sets
// the values while it paints and a mouse button is held. So the view looks
// at the values around each editor idle: a change seen while a press is held
// (or was, at the previous look) is the editor's; any other change came from
// the host (setParamNormalized, automation, a restore) and is only noted,
// never echoed back. User-interface thread only.
#pragma once

#include <cstdint>
#include <vector>

class EditorHandler;
class HostedEffect;

class EditGestures {
public:
    EditGestures(HostedEffect& effect, EditorHandler& handler);

    // Takes the values as they are now as known: nothing before counts.
    void start();
    // Reports the changes since the last look; ends every gesture once no
    // press is held.
    void observe();
    // Ends every gesture in progress (the view closes in the middle of a drag).
    void endAll();

private:
    HostedEffect& effect_;
    EditorHandler& handler_;
    std::vector<double> known_;  // normalised, as at the last look
    std::vector<bool> editing_;  // a gesture was begun and not yet ended
    bool pressed_ = false;       // a press was held at the last look
};
