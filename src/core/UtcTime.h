#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace twintilt {

// A moment's UTC calendar date and time of day, to the second, for stamps in names and records.
struct UtcTime {
    int year = 0;
    unsigned month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;

    [[nodiscard]] static UtcTime Of(std::chrono::system_clock::time_point moment) {
        using namespace std::chrono;
        const auto seconds = floor<std::chrono::seconds>(moment);
        const auto days = floor<std::chrono::days>(seconds);
        const year_month_day date{days};
        const hh_mm_ss<std::chrono::seconds> time{seconds - days};
        return {static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count())};
    }

    // "YYYY-MM-DDTHH:MM:SSZ", as stored records keep their moments.
    [[nodiscard]] std::string Iso8601() const {
        char text[32] = {};
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", year, month, day, hour, minute,
                      second);
        return text;
    }
};

}  // namespace twintilt
