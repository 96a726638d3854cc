#pragma once
// The drawing tools of the price pane, with the values the main window's tool buttons select.

enum DrawingType : int {
    NoDrawing = 0,
    HorizLine = 1,
    VertiLine = 2,
    ObliqueLine = 3,
    HandUp = 4,
    HandDown = 5,
    ArrowUp = 6,
    ArrowDown = 7,
    StopSign = 8,
    CheckSign = 9,
};

// The image tools, which place a picture at a bar and a price.
inline bool isImageTool(DrawingType type) {
    return type >= HandUp && type <= CheckSign;
}
