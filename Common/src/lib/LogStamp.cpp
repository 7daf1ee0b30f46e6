#include "Common/src/lib/LogStamp.h"

#include "Common/src/lib/UtcDate.h"

std::string LogStamp::File(std::time_t time)
{
    char date[UtcDate::kTextSize];
    UtcDate::FromUnix(static_cast<int64_t>(time)).Format(date);
    std::string stamp;
    stamp.reserve(24);
    stamp += '[';
    stamp += date;
    stamp += " UTC] ";
    return stamp;
}

std::string LogStamp::Screen(std::time_t time)
{
    struct tm local;
    char text[64];
    if (localtime_r(&time, &local) == nullptr || std::strftime(text, sizeof text, "[%d/%m/%y %H:%M:%S]  ", &local) == 0)
        return File(time); // a time the C library cannot place still gets a readable stamp
    return text;
}
