/*
 * Installs SIGINT and SIGTERM handlers that only set a sig_atomic_t flag, which Interrupted()
 * polls.
 */
#include "tools/spindrel/Interrupt.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) { interrupted = 1; }

}  // namespace

void CatchInterrupt() {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
}

bool Interrupted() { return interrupted != 0; }
