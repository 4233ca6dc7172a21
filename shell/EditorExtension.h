// The plug-in's answer to effVendorSpecific: the headless editor requests
// of vst/SpindrelExtensions.h.
#pragma once

#include "vst/vst_abi.h"

class VUvAZ;

// 1 when the request was ours and carried out, 0 otherwise.
VstIntPtr VeSTVendorSpecific(VUvAZ* wrapper, VstInt32 index, VstIntPtr value, void* ptr, float opt);
