#pragma once

class Sensor;

// Reports a measure whose class rejected its data length. Counts per SID for
// the whole process, across stations and connections: the first nine of a SID
// are reported one by one, the tenth announces that its reports stop, later
// ones are only counted. Safe to call from several threads at once.
void ReportCorruptedMeasure(const Sensor& sensor);
