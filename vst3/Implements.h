// Reference counting and queryInterface for an object implementing a list of
// interfaces, shared by plug-ins and test hosts. The count is atomic (hosts
// add and drop references from any thread); the object starts with the one
// reference its creator hands over. queryInterface answers every listed
// interface and each of its bases, FUnknown through the first one so it
// always yields the same pointer.
#pragma once

#include <atomic>
#include <type_traits>

#include "vst3/FUnknown.h"

namespace Steinberg {

template <class First, class... Rest>
class Implements : public First, public Rest... {
public:
    Implements(const Implements&) = delete;
    Implements& operator=(const Implements&) = delete;

    tresult queryInterface(const TUID iid, void** obj) override {
        if (obj == nullptr) return kInvalidArgument;
        void* found = nullptr;
        if (FUnknown::iid.matches(iid)) {
            found = static_cast<FUnknown*>(static_cast<First*>(this));
        } else {
            found = find<First, First>(iid);
            ((found = found != nullptr ? found : find<Rest, Rest>(iid)), ...);
        }
        *obj = found;
        if (found == nullptr) return kNoInterface;
        addRef();
        return kResultOk;
    }
    uint32 addRef() override { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }
    uint32 release() override {
        const uint32 left = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) delete this;
        return left;
    }

protected:
    Implements() = default;
    virtual ~Implements() = default;

private:
    // `Ancestor` (Interface itself or one of its bases) as a subobject of
    // `Interface`, when `iid` is its id.
    template <class Interface, class Ancestor>
    void* find(const char* iid) {
        if constexpr (std::is_same_v<Ancestor, FUnknown>) {
            return nullptr;
        } else {
            if (Ancestor::iid.matches(iid)) return static_cast<Ancestor*>(static_cast<Interface*>(this));
            return find<Interface, typename Ancestor::Base>(iid);
        }
    }

    std::atomic<uint32> count_{1};
};

}  // namespace Steinberg
