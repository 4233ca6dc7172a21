// Owning handle for CReferenceCounter objects: holds one reference and
// gives it back when it goes away.
#pragma once

#include <utility>

template <class T>
class SharedPointer {
public:
    SharedPointer() = default;

    // Shares an object someone else owns: takes a reference of its own.
    explicit SharedPointer(T* object) : object_(object) {
        if (object_) object_->remember();
    }

    // Takes over the reference the caller holds, e.g. that of a new object.
    static SharedPointer adopt(T* object) {
        SharedPointer p;
        p.object_ = object;
        return p;
    }

    SharedPointer(const SharedPointer& o) : SharedPointer(o.object_) {}
    SharedPointer(SharedPointer&& o) noexcept : object_(std::exchange(o.object_, nullptr)) {}
    SharedPointer& operator=(SharedPointer o) noexcept {
        std::swap(object_, o.object_);
        return *this;
    }
    ~SharedPointer() {
        if (object_) object_->forget();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

template <class T, class... Args>
SharedPointer<T> makeShared(Args&&... args) {
    return SharedPointer<T>::adopt(new T(std::forward<Args>(args)...));
}
