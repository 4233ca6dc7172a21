/*
 * Every call returns the address of one function-local static.
 */
#include "gui/HeadlessBackend.h"

void* HeadlessParent() {
    static char marker;
    return &marker;
}
