// The callback table that binds the wrapper to a TMorva effect object.
#pragma once

#include "shell/TVeSTCallbacks.h"

TVeSTCallbacks MakeEffectCallbacks();
