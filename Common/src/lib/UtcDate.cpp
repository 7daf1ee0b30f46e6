#include "Common/src/lib/UtcDate.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Two decimal digits of 0-99.
void PutTwoDigits(char* at, int value)
{
    at[0] = static_cast<char>('0' + value / 10);
    at[1] = static_cast<char>('0' + value % 10);
}

} // namespace

UtcDate UtcDate::FromUnix(int64_t seconds)
{
    int64_t days = seconds / kSecondsPerDay;
    int64_t secondOfDay = seconds % kSecondsPerDay;
    if (secondOfDay < 0) {
        secondOfDay += kSecondsPerDay;
        --days;
    }

    // Civil date from a day count (Howard Hinnant's algorithm): count in
    // 400-year eras of 146097 days that start on 1 March, so that the leap day
    // is the last day of each year of the era.
    const int64_t shifted = days + 719468;
    const int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const int64_t dayOfEra = shifted - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));

    const int second = static_cast<int>(secondOfDay);
    return UtcDate{year, month, day, second / 3600, second / 60 % 60, second % 60};
}

void UtcDate::Format(char (&text)[kTextSize]) const
{
    const int shortYear = ((year % 100) + 100) % 100;
    PutTwoDigits(text, day);
    text[2] = '/';
    PutTwoDigits(text + 3, month);
    text[5] = '/';
    PutTwoDigits(text + 6, shortYear);
    text[8] = ' ';
    PutTwoDigits(text + 9, hour);
    text[11] = ':';
    PutTwoDigits(text + 12, minute);
    text[14] = ':';
    PutTwoDigits(text + 15, second);
    text[17] = '\0';
}
