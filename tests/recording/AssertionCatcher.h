/*
 * Installs a static handler through wxSetAssertHandler in its constructor, after clearing the
 * shared list, and puts the previous handler back in its destructor. Each assertion raised in
 * between is appended to Caught as condition and message text. The list is a function-local
 * static, so all instances share it and it outlives them.
 */
#pragma once

#include <wx/debug.h>
#include <wx/string.h>

#include <string>
#include <vector>

// Collects the toolkit's debug assertions (condition and message) instead of
// reporting them, while it lives.
class AssertionCatcher
{
public:
    struct Assertion
    {
        std::string condition;
        std::string message;
    };

    AssertionCatcher()
    {
        Caught().clear();
        mPrevious = wxSetAssertHandler(&Handle);
    }
    ~AssertionCatcher() { wxSetAssertHandler(mPrevious); }
    AssertionCatcher(const AssertionCatcher&) = delete;
    AssertionCatcher& operator=(const AssertionCatcher&) = delete;

    static std::vector<Assertion>& Caught()
    {
        static std::vector<Assertion> caught;
        return caught;
    }

private:
    static void Handle(const wxString&, int, const wxString&, const wxString& condition, const wxString& message)
    {
        Caught().push_back({condition.ToStdString(), message.ToStdString()});
    }

    wxAssertHandler_t mPrevious;
};
