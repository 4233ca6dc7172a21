// Runs a plug-in call so that no exception reaches the host: a host built
// with another compiler, or in C, can't unwind our frames. Allocation
// failures answer kOutOfMemory, anything else kInternalError.
#pragma once

#include <new>

#include "vst3/Types.h"

template <class Call>
Steinberg::tresult NoThrow(Call&& call) noexcept {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return Steinberg::kOutOfMemory;
    } catch (...) {
        return Steinberg::kInternalError;
    }
}
