// What an LV2 host passed in its feature list, read without trusting its shape.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <cstdint>

// The data of the feature named `uri`; null when the host gave no such
// feature, or gave it without data.
void* FeatureData(const LV2_Feature* const* features, const char* uri);

// The largest block the host will run, from the options feature (the
// maximum, else the nominal length); 0 when it says neither.
std::int32_t MaxBlockLength(const LV2_Feature* const* features, LV2_URID_Map* map);
