#pragma once

#include <cstdint>
#include <vector>

// One raw measure as a station sends it, with the values the server must
// decode from it.
struct SampleMeasure
{
    unsigned sid;
    unsigned index;            // extended header index; 0 for the short forms
    std::vector<uint8_t> data; // a length the sensor type accepts
    std::vector<double> values; // in the order of the type's quantities
    const char* description;
};

// Plausible readings of every one of the thirty sensor types, one each,
// ordered by SID: mild air (21.3 °C, 65 %), a light breeze, damp soil, a
// 12.6 V battery... Their values were worked out with Python's IEEE doubles
// from the conversion formulas, in the same order of evaluation (see
// realistic_samples.py), not by the decoder.
const std::vector<SampleMeasure>& RealisticSamples();
