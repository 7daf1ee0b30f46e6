#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The port asked for on the command line (arguments without the program's
// name): exactly one argument beginning with "--start=", followed by a number
// read as the C library's atoi reads it (leading blanks, an optional sign, then
// digits up to the first other character; none gives 0). Any other command
// line gives 0, which means that the operator chooses the port.
//
// Unlike atoi, a number beyond the range of int is held at the nearest limit
// instead of wrapping round to some unrelated, possibly valid, port.
uint32_t ReadStartPort(const std::vector<std::string>& arguments);
