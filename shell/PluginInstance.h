// Creates one plug-in instance (effect object plus wrapper) for a host.
#pragma once

#include "vst/vst_abi.h"

// Null when the host callback is null or the host answers 0 to its version.
AEffect* CreatePluginInstance(audioMasterCallback audioMaster);
