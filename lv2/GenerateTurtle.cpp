// Writes the bundle's description at build time: manifest.ttl and the
// plug-in's own file, into the bundle folder.
//
//     spindrel_lv2_describe BUNDLE_DIR BINARY_NAME DESCRIPTION_NAME
#include <cstdio>
#include <fstream>
#include <string>

#include "hosted/HostedEffect.h"
#include "lv2/Turtle.h"

namespace {

// The description doesn't depend on it; the instance just needs one.
constexpr float kAnySampleRate = 48000.0f;

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (file) return true;
    std::fprintf(stderr, "spindrel_lv2_describe: can't write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s BUNDLE_DIR BINARY_NAME DESCRIPTION_NAME\n", argv[0]);
        return 2;
    }
    const std::string bundle = argv[1];
    const std::string binary = argv[2];
    const std::string description = argv[3];
    const auto effect = HostedEffect::Create(kAnySampleRate, 0);
    if (!effect) {
        std::fprintf(stderr, "spindrel_lv2_describe: the effect made no instance\n");
        return 1;
    }
    const bool written = WriteFile(bundle + "/manifest.ttl", ManifestTurtle(binary, description)) &&
                         WriteFile(bundle + "/" + description, PluginTurtle(*effect));
    return written ? 0 : 1;
}
