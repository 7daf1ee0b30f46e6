#pragma once

#include <cstddef>
#include <string>

// Appends bytes to a file with one open, as few writes as the system allows,
// and one close: the file is created when missing (permissions 0666 less the
// umask) and writing always starts at its end. Nothing stays open in between.
class AppendFile
{
public:
    struct Result
    {
        std::size_t written = 0; // bytes that reached the file, even on failure
        int error = 0;           // errno of the failing call, 0 when all was written

        bool Ok() const { return error == 0; }
        // The system's text for the error ("Is a directory", ...).
        std::string Reason() const;
    };

    static Result Write(const char* path, const char* data, std::size_t size);
};
