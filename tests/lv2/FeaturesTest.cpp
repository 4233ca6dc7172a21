// The block length an LV2 host announces through its options, as the
// wrapper reads it for the effect's block-size query.
#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>

#include <vector>

#include "lv2/Features.h"
#include "tests/lv2/LilvHost.h"

namespace {

// One announced option: key and type are URIs that Read maps to URIDs, and the option points at
// `value` itself, a 32-bit int.
struct Announced {
    const char* key;
    const char* type;
    std::int32_t value;
};

// Builds the options list a host would pass: one instance option per announcement, then a zeroed
// entry that ends the list. That list is wrapped as the only entry of a null-terminated feature
// array and read back through MaxBlockLength. Passing false for withMap hands it a null URID map.
// The options point into `announced`, which lives through the call.
std::int32_t Read(UridTable& urids, const std::vector<Announced>& announced, bool withMap = true) {
    std::vector<LV2_Options_Option> options;
    for (const Announced& a : announced)
        options.push_back({LV2_OPTIONS_INSTANCE, 0, urids.id(a.key), sizeof a.value, urids.id(a.type), &a.value});
    options.push_back({LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr});
    const LV2_Feature feature = {LV2_OPTIONS__options, options.data()};
    const LV2_Feature* features[] = {&feature, nullptr};
    return MaxBlockLength(features, withMap ? urids.map() : nullptr);
}

// Cases: the maximum wins over the nominal; an option counts only when typed atom Int and
// positive; a bad maximum falls back to a good nominal; otherwise 0 means unknown.
TEST(FeaturesTest, BlockLengthIsTheMaximumElseTheNominalElseUnknown) {
    constexpr char kMax[] = LV2_BUF_SIZE__maxBlockLength;
    constexpr char kNominal[] = LV2_BUF_SIZE__nominalBlockLength;
    constexpr char kInt[] = LV2_ATOM__Int;
    const struct {
        const char* name;
        std::vector<Announced> announced;
        std::int32_t expected;
    } cases[] = {
        {"nothing", {}, 0},
        {"maximum", {{kMax, kInt, 4096}}, 4096},
        {"nominal", {{kNominal, kInt, 256}}, 256},
        {"both", {{kNominal, kInt, 256}, {kMax, kInt, 1024}}, 1024},
        {"not an int", {{kMax, LV2_ATOM__Long, 4096}}, 0},
        {"not positive", {{kMax, kInt, 0}, {kNominal, kInt, -64}}, 0},
        {"bad maximum, good nominal", {{kMax, kInt, -1}, {kNominal, kInt, 512}}, 512},
    };
    // One table serves every case, since Map returns the existing URID for a URI it has seen.
    UridTable urids;
    for (const auto& c : cases) EXPECT_EQ(Read(urids, c.announced), c.expected) << c.name;
    EXPECT_EQ(Read(urids, {{kMax, kInt, 4096}}, false), 0) << "without a URID map";
    // A null feature list also reads as 0.
    EXPECT_EQ(MaxBlockLength(nullptr, urids.map()), 0) << "without features";
}

}  // namespace
