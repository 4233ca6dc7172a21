// Owns one reference to a VST 3 object: released when the holder goes, so a
// kept host context, handler or peer can't leak or be dropped twice.
#pragma once

#include <utility>

#include "vst3/FUnknown.h"

namespace Steinberg {

template <class I>
class IPtr {
public:
    IPtr() = default;
    // Takes over a reference the caller already holds (a new object, a
    // queryInterface result).
    static IPtr adopt(I* object) {
        IPtr held;
        held.object_ = object;
        return held;
    }
    // Adds a reference of its own to a borrowed object.
    static IPtr share(I* object) {
        if (object != nullptr) object->addRef();
        return adopt(object);
    }
    // The object's interface I, or empty when it has none.
    static IPtr query(FUnknown* object) {
        void* found = nullptr;
        if (object == nullptr || object->queryInterface(I::iid.bytes, &found) != kResultOk) return IPtr();
        return adopt(static_cast<I*>(found));
    }

    IPtr(const IPtr& other) : object_(other.object_) {
        if (object_ != nullptr) object_->addRef();
    }
    IPtr(IPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    IPtr& operator=(IPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~IPtr() { reset(); }

    void reset() {
        if (I* const held = std::exchange(object_, nullptr)) held->release();
    }
    // Hands the reference to the caller.
    I* take() { return std::exchange(object_, nullptr); }

    I* get() const { return object_; }
    I* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    I* object_ = nullptr;
};

}  // namespace Steinberg
