#pragma once
// The small records of the charts that the shared drawing helpers read: a colour, a chart coordinate and
// one computed indicator output series.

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

// One computed output series of an indicator. values points to the calculator's buffer (owned by the
// calculator and valid while it lives), indexed from 0: ints when isInteger is set, doubles otherwise.
struct IndicatorSeries {
    bool isInteger = false;
    const void* values = nullptr;
};
