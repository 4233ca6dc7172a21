#include "gui/CReferenceCounter.h"

void CReferenceCounter::remember() { references_.fetch_add(1, std::memory_order_relaxed); }

void CReferenceCounter::forget() {
    // acq_rel so every write made through other references is visible to
    // the destructor.
    if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

int CReferenceCounter::getNbReference() const { return references_.load(std::memory_order_relaxed); }
