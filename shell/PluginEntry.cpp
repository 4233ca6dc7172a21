// The library's entry points: VSTPluginMain (also exported as `main` for
// older hosts) and MAIN.
#include "shell/PluginInstance.h"
#include "vst/vst_abi.h"

VST_EXPORT AEffect* VSTPluginMain(audioMasterCallback audioMaster) { return CreatePluginInstance(audioMaster); }

#if !defined(_WIN32)
// C++ reserves the name `main` for the program's own entry, so the second name
// is an assembler-level alias of the same function.
VST_EXPORT AEffect* VSTPluginMainAlias(audioMasterCallback audioMaster) __asm__("main")
    __attribute__((alias("VSTPluginMain")));
#endif

VST_EXPORT AEffect* MAIN(audioMasterCallback audioMaster) { return VSTPluginMain(audioMaster); }
