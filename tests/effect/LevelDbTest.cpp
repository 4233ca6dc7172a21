// The input level in dB against the library's logarithm: within 1e-13 dB
// where the follower needs the true level, and clamped as the library's
// value would be by the follower outside.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "effect/LevelDb.h"

namespace {

// Absolute tolerance in dB, applied to both the one-lane LevelDb and the run form LevelsDb.
constexpr double kTolerance = 1e-13;

// Base-2 logarithm from the ratio of natural logarithms, times dB per doubling; for example, level
// 0.5 gives -1 doubling, so -kDbPerDoubling.
double LibraryDb(double level) { return std::log(level) / std::log(2.0) * level_db::kDbPerDoubling; }

// Levels spread evenly in dB over (2^-24, 1), with each step's edges at the
// top octave and at the floor's.
std::vector<double> InsideLevels() {
    // A fixed seed keeps any failing level the same from run to run.
    std::mt19937 generator(17);
    std::uniform_real_distribution<double> doublings(-24, 0);
    std::vector<double> levels;
    // exp2 of a uniform exponent in [-24, 0) spreads the levels evenly in dB rather than in
    // amplitude.
    for (int n = 0; n < 200000; ++n) levels.push_back(std::exp2(doublings(generator)));
    // Step j covers mantissas from 1 + j/kSteps up to just below 1 + (j+1)/kSteps, so both ends of
    // each step are pushed, scaled into two octaves.
    for (int j = 0; j < level_db::kSteps; ++j) {
        const double start = 1 + static_cast<double>(j) / level_db::kSteps;
        const double next = 1 + static_cast<double>(j + 1) / level_db::kSteps;
        for (const double octave : {0.5, std::ldexp(1.0, -23)}) {
            levels.push_back(start * octave);
            levels.push_back(std::nextafter(next, 0) * octave);
        }
    }
    // The first level above the floor and the last one below full scale bound the range from
    // inside.
    levels.push_back(std::nextafter(level_db::kFloorLevel, 1));
    levels.push_back(std::nextafter(1.0, 0));
    return levels;
}

}  // namespace

TEST(LevelDbTest, InsideTheFollowersRangeItIsTheLibrarysLevel) {
    const std::vector<double> levels = InsideLevels();
    std::vector<double> db(levels.size());
    // The run form converts every level in one call; the one-lane form is checked per level below.
    LevelsDb(levels.data(), db.data(), static_cast<std::int32_t>(levels.size()));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        ASSERT_NEAR(LevelDb(levels[i]), LibraryDb(levels[i]), kTolerance) << "level " << levels[i];
        ASSERT_NEAR(db[i], LibraryDb(levels[i]), kTolerance) << "level " << levels[i];
    }
}

TEST(LevelDbTest, OutsideItIsSilenceOrFullScale) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double sample, db;
    } cases[] = {{0, level_db::kSilenceDb},
                 {-0.0, level_db::kSilenceDb},
                 {5e-324, level_db::kSilenceDb},
                 {1e-310, level_db::kSilenceDb},
                 {1e-40, level_db::kSilenceDb},
                 {level_db::kFloorLevel, level_db::kSilenceDb},
                 {-level_db::kFloorLevel, level_db::kSilenceDb},
                 {std::numeric_limits<double>::quiet_NaN(), level_db::kSilenceDb},
                 {1, level_db::kFullScaleDb},
                 {-1, level_db::kFullScaleDb},
                 {1.0000001, level_db::kFullScaleDb},
                 {3e38, level_db::kFullScaleDb},
                 {1e308, level_db::kFullScaleDb},
                 {inf, level_db::kFullScaleDb},
                 {-inf, level_db::kFullScaleDb}};
    for (const auto& c : cases) {
        // The one-lane form takes a magnitude, so the sample is passed through fabs; the run form
        // is fed the sample and its negation to show that both signs clamp alike.
        EXPECT_EQ(LevelDb(std::fabs(c.sample)), c.db) << c.sample;
        double pair[2] = {c.sample, -c.sample}, db[2];
        LevelsDb(pair, db, 2);
        EXPECT_EQ(db[0], c.db) << c.sample;
        EXPECT_EQ(db[1], c.db) << c.sample;
    }
}
