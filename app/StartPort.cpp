#include "app/StartPort.h"

#include <climits>
#include <cstring>

namespace {

constexpr char kStartPrefix[] = "--start=";

bool IsBlank(char c)
{
    // The characters isspace() accepts in the C locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int ReadLeadingInteger(const char* text)
{
    while (IsBlank(*text))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;

    // Accumulated as a negative number, whose range is the larger one.
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 - (*text - '0');
        if (value < INT_MIN) {
            value = INT_MIN;
            break;
        }
    }
    if (!negative)
        return value <= -static_cast<long long>(INT_MAX) ? INT_MAX : static_cast<int>(-value);
    return static_cast<int>(value);
}

} // namespace

uint32_t ReadStartPort(const std::vector<std::string>& arguments)
{
    const size_t prefixLength = std::strlen(kStartPrefix);
    if (arguments.size() != 1 || arguments[0].compare(0, prefixLength, kStartPrefix) != 0)
        return 0;
    // A negative number becomes a port beyond 65535, which the server refuses.
    return static_cast<uint32_t>(ReadLeadingInteger(arguments[0].c_str() + prefixLength));
}
