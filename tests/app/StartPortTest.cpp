/*
 * Checks ReadStartPort against a table of argument lists. The expected value is what an atoi-style
 * read of the text after "--start=" gives, and only when that is the sole argument; anything else
 * yields 0. Values past int's range are held at its limits, and negative ones come back as
 * unsigned values.
 */
#include "app/StartPort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct StartCase
{
    const char* why;
    std::vector<std::string> arguments;
    // Unsigned 32-bit, so atoi's -1 reads as 4294967295 and the smallest int, -2^31, reads as
    // 2147483648.
    uint32_t port;
};

// Expected ports worked out by hand from the C library's atoi rules.
const StartCase kStartCases[] = {
    {"the port given", {"--start=8080"}, 8080},
    {"port 0: the operator chooses", {"--start=0"}, 0},
    {"nothing after the prefix", {"--start="}, 0},
    {"no digits", {"--start=abc"}, 0},
    {"digits up to the first other character", {"--start=12ab"}, 12},
    {"a blank after the equals sign, in the same argument", {"--start= 80"}, 80},
    {"other leading white space", {"--start=\t\n\v\f\r81"}, 81},
    {"a plus sign", {"--start=+443"}, 443},
    {"leading zeros", {"--start=007"}, 7},
    {"a sign without digits", {"--start=-"}, 0},
    {"a blank between sign and digits", {"--start=- 5"}, 0},
    {"two arguments are ignored", {"--start=8080", "--verbose"}, 0},
    {"two arguments, the port second", {"--verbose", "--start=8080"}, 0},
    {"the prefix in upper case", {"--START=8080"}, 0},
    {"the prefix not at the start", {"x--start=8080"}, 0},
    {"a bare number", {"8080"}, 0},
    {"the prefix cut short", {"--start"}, 0},
    {"no argument", {}, 0},
    {"the largest port", {"--start=65535"}, 65535},
    {"above the ports: passed on for the server to refuse", {"--start=70000"}, 70000},
    {"negative: atoi's -1 as an unsigned port", {"--start=-1"}, 4294967295u},
    {"the largest int", {"--start=2147483647"}, 2147483647u},
    // 2^32 + 8080: atoi would wrap it round to port 8080.
    {"beyond int: held at the largest int", {"--start=4294975376"}, 2147483647u},
    {"far below int: held at the smallest int", {"--start=-99999999999"}, 2147483648u},
};

TEST(StartPort, ReadAsAtoiReadsIt)
{
    // One test looping over the table; each failure names its case through why.
    for (const StartCase& c : kStartCases)
        EXPECT_EQ(ReadStartPort(c.arguments), c.port) << c.why;
}

} // namespace
