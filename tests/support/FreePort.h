#pragma once

#include <cstdint>

// A TCP port of 127.0.0.1 that nothing listens on at the moment of asking.
uint16_t FindFreePort();
