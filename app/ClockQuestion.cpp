/*
 * Builds the clock-confirmation question by inserting the local time, as ctime_r writes it, into a
 * fixed text.
 */
#include "app/ClockQuestion.h"

#include <string>

namespace {

constexpr const char* kClockQuestion =
    "Clock Accuracy.\n\nStations retrieve the current time when connecting to this server.\n"
    "It is therefore crucial to ensure that the clock of this computer\n"
    "is precisely set, and that it does not drift while this server is\n"
    "running. The current time is:\n\n%s\n\nIs this correct?";

std::string CtimeWithoutLineEnd(std::time_t now)
{
    char text[64] = {};
    // If ctime_r fails, the question shows an empty time line.
    if (!ctime_r(&now, text))
        return std::string();
    std::string stamp(text);
    // ctime_r ends its text with a newline, which would add a blank line to the question.
    while (!stamp.empty() && (stamp.back() == '\n' || stamp.back() == '\r'))
        stamp.pop_back();
    return stamp;
}

} // namespace

wxString FormatClockQuestion(std::time_t now)
{
    return wxString::Format(kClockQuestion, CtimeWithoutLineEnd(now));
}
