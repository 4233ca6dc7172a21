/*
 * Finds host features by URI in a null-terminated array and reads the host's block length from the
 * options feature, mapping the three URIs it compares against through the host's URID map.
 */
#include "lv2/Features.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>

#include <cstring>

void* FeatureData(const LV2_Feature* const* features, const char* uri) {
    // With no feature list at all, every lookup finds nothing.
    if (!features) return nullptr;
    for (const LV2_Feature* const* feature = features; *feature; ++feature)
        if ((*feature)->URI && std::strcmp((*feature)->URI, uri) == 0) return (*feature)->data;
    return nullptr;
}

std::int32_t MaxBlockLength(const LV2_Feature* const* features, LV2_URID_Map* map) {
    const auto* options = static_cast<const LV2_Options_Option*>(FeatureData(features, LV2_OPTIONS__options));
    if (!options || !map) return 0;
    const LV2_URID intType = map->map(map->handle, LV2_ATOM__Int);
    const LV2_URID maxLength = map->map(map->handle, LV2_BUF_SIZE__maxBlockLength);
    const LV2_URID nominalLength = map->map(map->handle, LV2_BUF_SIZE__nominalBlockLength);
    std::int32_t maximum = 0, nominal = 0;
    // The list ends with an option whose key is 0.
    for (const LV2_Options_Option* option = options; option->key; ++option) {
        // Only 32-bit atom Ints with a value count; memcpy reads the value without assuming it is
        // aligned.
        if (option->type != intType || option->size != sizeof(std::int32_t) || !option->value) continue;
        std::int32_t value = 0;
        std::memcpy(&value, option->value, sizeof value);
        // A value of zero or less is ignored, as if the host had not given it.
        if (value <= 0) continue;
        if (option->key == maxLength) maximum = value;
        if (option->key == nominalLength) nominal = value;
    }
    // With a nominal length of 512 and no maximum this gives 512; when both are given, the maximum
    // wins.
    return maximum > 0 ? maximum : nominal;
}
