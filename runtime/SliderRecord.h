// One slider definition as the host sees it: a parameter with a range, a
// step, texts and, for folder sliders, the file names it chooses among.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SliderRecord {
    std::vector<std::string> options;  // folder sliders only
    bool scanned = false;
    std::int32_t number = 0;
    double* boundVariable = nullptr;
    double defaultValue = 0;
    double minimum = 0;
    double maximum = 0;
    double step = 1;
    std::string folder;
    std::string secondText;
    std::string label;
    std::string name;
};
