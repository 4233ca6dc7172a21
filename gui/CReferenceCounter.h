// Intrusive reference count for objects shared between the editor's views.
// A new object holds one reference, owned by whoever created it; forget()
// releases a reference and destroys the object with the last one.
#pragma once

#include <atomic>

class CReferenceCounter {
public:
    CReferenceCounter() = default;
    CReferenceCounter(const CReferenceCounter&) = delete;
    CReferenceCounter& operator=(const CReferenceCounter&) = delete;

    void remember();
    void forget();
    int getNbReference() const;

protected:
    // Only forget() destroys, so these objects never live on the stack.
    virtual ~CReferenceCounter() = default;

private:
    std::atomic<int> references_{1};
};
