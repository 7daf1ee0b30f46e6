#pragma once

#include <wx/string.h>

#include <ctime>

// The question that asks the operator to confirm the computer's clock, with
// the local time written as ctime() writes it, without its line end.
wxString FormatClockQuestion(std::time_t now);
