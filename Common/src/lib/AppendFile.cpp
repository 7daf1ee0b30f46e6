#include "Common/src/lib/AppendFile.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

std::string AppendFile::Result::Reason() const
{
    return std::error_code(error, std::generic_category()).message();
}

AppendFile::Result AppendFile::Write(const char* path, const char* data, std::size_t size)
{
    Result result;
    int fd;
    do {
        fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        result.error = errno;
        return result;
    }

    while (result.written < size) {
        const ssize_t n = ::write(fd, data + result.written, size - result.written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.error = errno;
            break;
        }
        if (n == 0) { // nothing taken and no reason given: do not spin
            result.error = EIO;
            break;
        }
        result.written += static_cast<std::size_t>(n);
    }

    // The bytes counted in written were taken by the system: a complaint of
    // close() cannot be acted on without writing them twice, so it is not read.
    ::close(fd);
    return result;
}
