#include "app/WorkingDirectories.h"

#include <wx/filefn.h>
#include <wx/log.h>

namespace {

bool EnsureDirectory(const char* path)
{
    if (wxDirExists(path))
        return true;
    // The caller reports a failure in its own words; the toolkit's message
    // would only add a second box.
    wxLogNull quiet;
    return wxMkdir(path, 0777);
}

} // namespace

bool CreateWorkingDirectories()
{
    return EnsureDirectory(kDataDirectory) && EnsureDirectory(kLogDirectory);
}
