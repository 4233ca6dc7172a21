/*
 * Stores the name, size and style as given, without checks.
 */
#include "gui/CFontDesc.h"

#include <utility>

CFontDesc::CFontDesc(std::string name, double size, int style) : name_(std::move(name)), size_(size), style_(style) {}
