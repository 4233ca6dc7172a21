// OLE on the calling thread for as long as the object lives, undone
// afterwards only if this object did it: a thread the host already runs in
// another COM mode is left alone.
#pragma once

#include <ole2.h>

class OleSession {
public:
    // S_FALSE (already initialised) still counts and must be balanced.
    OleSession() : initialised_(SUCCEEDED(OleInitialize(nullptr))) {}
    ~OleSession() {
        if (initialised_) OleUninitialize();
    }
    OleSession(const OleSession&) = delete;
    OleSession& operator=(const OleSession&) = delete;

private:
    bool initialised_;
};
