// Describes a font by family name, size in pixels and style bits. The family
// is matched against the fonts the editor carries when text is drawn.
#pragma once

#include <string>

#include "gui/CReferenceCounter.h"

enum CTxtFace {
    kNormalFace = 0,
    kBoldFace = 1,
    kItalicFace = 2,
    kUnderlineFace = 4,
};

class CFontDesc : public CReferenceCounter {
public:
    CFontDesc(std::string name, double size, int style = kNormalFace);

    const std::string& getName() const { return name_; }
    double getSize() const { return size_; }
    int getStyle() const { return style_; }

    void setName(std::string name) { name_ = std::move(name); }
    void setSize(double size) { size_ = size; }
    void setStyle(int style) { style_ = style; }

protected:
    ~CFontDesc() override = default;

private:
    std::string name_;
    double size_;
    int style_;
};
