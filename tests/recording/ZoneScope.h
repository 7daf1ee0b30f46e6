/*
 * Sets TZ for its lifetime and calls tzset so local-time functions see the zone. On destruction it
 * restores the earlier value, or unsets TZ if there was none.
 */
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

// Sets TZ for the test and restores the previous zone afterwards.
class ZoneScope
{
public:
    explicit ZoneScope(const char* zone)
    {
        const char* previous = std::getenv("TZ");
        mHadPrevious = previous != nullptr;
        if (mHadPrevious)
            mPrevious = previous;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope()
    {
        if (mHadPrevious)
            setenv("TZ", mPrevious.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool mHadPrevious = false;
    std::string mPrevious;
};
