// The formatting helpers for counts, times and names, and the player-name check.

#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/core/utf8.hpp"
#include "engine/regex/regex.hpp"
#include "player/config/config_manager.hpp"
#include "player/localisation/localization.hpp"

// Shortening starts just above ten thousand and ten million: 10,000 stays a plain count, 10,001
// goes to the K format as 10.001, and 10,000,001 goes to the M format. A count equal to
// UnlimitBound is still shown as a number.
std::string ConfigManager::GetResourceCountString(int64_t count, bool canInfinite, bool getShorten) {
    if (count > UnlimitBound && canInfinite) return Localization::Get("Infinite");
    if (getShorten) {
        if (count >= 10'000'001)
            return eng::Format(Localization::Get("NumberSuffixM"), static_cast<float>(count) / 1'000'000.0f);
        if (count >= 10'001)
            return eng::Format(Localization::Get("NumberSuffixK"), static_cast<float>(count) / 1'000.0f);
    }
    return std::to_string(count);
}

std::string ConfigManager::GetTimeResourceDisplay(int64_t seconds) {
    // The value keeps its fraction: 5400 seconds reach the hour format as 1.5, and 90 seconds
    // reach the minute format as 1.5.
    const float hours = static_cast<float>(seconds) / 3600.0f;
    if (hours >= 1.0f) return eng::Format(Localization::Get("ResTimeValueHour"), hours);
    const float minutes = static_cast<float>(seconds) / 60.0f;
    if (minutes >= 1.0f) return eng::Format(Localization::Get("ResTimeValueMinute"), minutes);
    return eng::Format(Localization::Get("ResTimeValueSecond"), seconds);
}

std::string ConfigManager::GetDisplayTimeSpanShort(eng::TimeSpan span) {
    if (span.TotalHours() > 25.0)
        return eng::Format(Localization::Get("DayHourTimeSpan"), span.Days(), span.Hours());
    // Whole days are folded into the hours because this branch runs up to 25 hours: 24 h 30 min
    // gives 24 and 30.
    if (span.TotalMinutes() > 61.0)
        return eng::Format(Localization::Get("HourMinuteTimeSpan"), span.Days() * 24 + span.Hours(), span.Minutes());
    // Hours are folded in likewise, up to 61 minutes: 60 min 20 s gives 60 and 20.
    return eng::Format(Localization::Get("MinuteSecondsTimeSpan"), span.Hours() * 60 + span.Minutes(), span.Seconds());
}

std::string ConfigManager::GetTimeRemainStringNoDate(eng::DateTime now, eng::DateTime expireTime) {
    if (!(now < expireTime)) return {};
    const eng::TimeSpan left = expireTime - now;
    // Days count as hours here: 1 day 2 hours gives 26.
    const int64_t hours = static_cast<int64_t>(left.Days()) * 24 + left.Hours();
    if (hours == 0) return eng::Format(Localization::Get("MinuteSecondLabel"), left.Minutes(), left.Seconds());
    return eng::Format(Localization::Get("HourMinuteSecondLabel"), hours, left.Minutes(), left.Seconds());
}

std::string ConfigManager::GetShortenName(const std::string& name, int32_t limit) {
    // A negative limit counts as 0; cast directly to size_t it would become huge and nothing would
    // be cut.
    const size_t max = static_cast<size_t>(std::max(limit, 0));
    if (eng::Utf8Length(name) <= max) return name;
    return eng::Utf8Truncate(name, max) + "..";
}

bool ConfigManager::ValidateUserName(const std::string& name) {
    // \w knows every script's letters (the regex module compiles with Unicode properties).
    static const eng::Regex word(R"(\b(\w+ *)+)");
    // The length and the reserved names are checked on the trimmed text, so spaces around a name
    // neither help it reach three characters nor hide a reserved one.
    const std::string_view trimmed = eng::Trim(name);
    const size_t length = eng::Utf8Length(trimmed);
    if (length < 3 || length > 15) return false;
    const std::string folded = eng::ToLowerInvariant(trimmed);
    for (const auto& reserved : OtherConfig.ReserveNames)
        if (eng::ToLowerInvariant(reserved) == folded) return false;
    return word.IsMatch(trimmed);
}
