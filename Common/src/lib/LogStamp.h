#pragma once

#include <ctime>
#include <string>

// The two time stamps of a log record, made from the same instant.
class LogStamp
{
public:
    // "[dd/mm/yy HH:MM:SS UTC] " (24 characters): the log file's stamp.
    static std::string File(std::time_t time);

    // "[dd/mm/yy HH:MM:SS]  " (21 characters) in the computer's local time,
    // daylight saving included: the log view's stamp.
    static std::string Screen(std::time_t time);
};
