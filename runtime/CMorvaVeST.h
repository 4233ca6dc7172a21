// The effect's link to the wrapper that hosts it; the host queries take it.
#pragma once

#include "runtime/CMorvaMemory.h"

class VUvAZ;

class CMorvaVeST : public CMorvaMemory {
public:
    VUvAZ* wrapper = nullptr;  // not owned; set by the entry point
};
