// What the editor view tells its controller when a press or a drag in the
// editor changes a parameter, by the parameter's VST 2.4 index (the hosted
// instance's numbering), so the view needs no VST 3 parameter ids. The
// controller turns each gesture into the host's beginEdit / performEdit /
// endEdit, which is how automation and undo see it. User-interface thread
// only.
#pragma once

#include <cstdint>

class EditorHandler {
public:
    virtual void editorBeganEdit(std::int32_t parameterIndex) = 0;
    // `normalised` is the VST 2.4 normalised value, 0 to 1.
    virtual void editorPerformedEdit(std::int32_t parameterIndex, double normalised) = 0;
    virtual void editorEndedEdit(std::int32_t parameterIndex) = 0;

protected:
    ~EditorHandler() = default;
};
