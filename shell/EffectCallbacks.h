// The callback table that binds the wrapper to a TMorva effect object.
#pragma once

#include "runtime/TVeSTCallbacks.h"

TVeSTCallbacks MakeEffectCallbacks();
