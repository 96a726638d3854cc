#pragma once
// The small records of the charts that the shared drawing helpers read: a colour, a chart coordinate and
// one computed indicator output series.

#include <string>

// A chart colour; each component 0 to 255.
struct RgbColor {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// A chart coordinate: x is the bar position, y the price.
struct ChartPoint {
    double x = 0.0;
    double y = 0.0;
};

// One output of a catalogue indicator: its value type (0 real, 1 integer), name, output flag (which is
// also its default line style), default colour and pen width.
struct IndicatorOutputParameter {
    int ParamType = 0;
    std::string ParamName;
    int ParamFlag = 0;
    RgbColor Color{};
    int Width = 0;
};

// One computed output series of an indicator. values points to the calculator's buffer (owned by the
// calculator and valid until its next calculation), indexed from 0: ints when isInteger is set, doubles
// otherwise. Value k belongs to data index begIdx + k; there are nbElement values. parameter is the
// catalogue's description of the output.
struct IndicatorSeries {
    bool isInteger = false;
    const void* values = nullptr;
    int begIdx = 0;
    int nbElement = 0;
    IndicatorOutputParameter parameter{};
};
