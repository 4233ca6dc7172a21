/*
 * Builds CLI11 validators from lambdas that answer an empty string to accept a value and a message
 * to refuse it. Each lambda captures its bounds or word list by value, so the validator outlives
 * the call that made it.
 */
#include "tools/spindrel/OptionChecks.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string Shown(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string OutOfRange(const std::string& given, const std::string& least, const std::string& most) {
    return given + " is out of range (" + least + " to " + most + ")";
}

}  // namespace

CLI::Validator NumberIn(double least, double most) {
    return CLI::Validator(
        [least, most](std::string& given) -> std::string {
            char* end = nullptr;
            // strtod sets ERANGE only on overflow or underflow, so errno is cleared first to tell
            // that case apart.
            errno = 0;
            const double value = std::strtod(given.c_str(), &end);
            // end must reach the terminator, so "1.5x" or " " is refused; isfinite refuses "inf"
            // and "nan", which strtod accepts.
            if (given.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value))
                return "wants a number, not " + Quoted(given);
            if (value < least || value > most) return OutOfRange(given, Shown(least), Shown(most));
            return {};
        },
        "");
}

CLI::Validator WholeNumberIn(long long least, long long most) {
    return CLI::Validator(
        [least, most](std::string& given) -> std::string {
            char* end = nullptr;
            errno = 0;
            const long long value = std::strtoll(given.c_str(), &end, 10);
            // A number beyond long long's range fails here as not a whole number, before the
            // bounds are checked.
            if (given.empty() || *end != '\0' || errno == ERANGE) return "wants a whole number, not " + Quoted(given);
            if (value < least || value > most) return OutOfRange(given, std::to_string(least), std::to_string(most));
            return {};
        },
        "");
}

CLI::Validator OneOf(std::initializer_list<const char*> words) {
    const std::vector<std::string> allowed(words.begin(), words.end());
    return CLI::Validator(
        [allowed](std::string& given) -> std::string {
            std::string list;
            for (std::size_t i = 0; i < allowed.size(); ++i) {
                if (given == allowed[i]) return {};
                // Builds the list while searching: three words a, b, c give "a, b or c".
                list += (i == 0 ? "" : i + 1 == allowed.size() ? " or " : ", ") + allowed[i];
            }
            return "wants " + list + ", not " + Quoted(given);
        },
        "");
}
