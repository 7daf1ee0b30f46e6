/*
 * Formats printf-style arguments into a std::string and hands the text first to every live
 * LogCapture, then to the writer's inbox. The three entry points differ only in their level
 * character, and LogDebug returns before formatting while debug is off.
 */
#include "Common/src/lib/Log.h"

#include "Common/src/lib/LogCapture.h"
#include "Common/src/lib/Logger.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

std::string FormatMessage(const char* format, va_list args)
{
    va_list copy;
    // The first pass measures with a copy, so args stays usable for the second pass.
    va_copy(copy, args);
    char small[256];
    const int needed = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (needed < 0)
        return std::string();
    if (static_cast<size_t>(needed) < sizeof small)
        return std::string(small, static_cast<size_t>(needed));
    // A 300-character message: needed is 300, the string gets 301 bytes for the NUL, then shrinks
    // back to 300.
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, args);
    text.resize(static_cast<size_t>(needed));
    return text;
}

void Post(char level, const char* format, va_list args)
{
    const std::string text = FormatMessage(format, args);
    LogCapture::Dispatch(level, text);
    Logger::Post(text.c_str(), level);
}

} // namespace

void LogMessage(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Post('i', format, args);
    va_end(args);
}

void LogError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Post('e', format, args);
    va_end(args);
}

void LogDebug(const char* format, ...)
{
    // Debug messages are not even formatted while the switch is off.
    if (!Logger::IsDebugEnabled())
        return;
    va_list args;
    va_start(args, format);
    Post('d', format, args);
    va_end(args);
}
