#pragma once

namespace eng {

class Canvas;

// Draws "steps/s  last step ms  triangles" in the bottom-left corner of the design frame with a tiny
// built-in digit font, over a dark plate. Steps per second are averaged over half a second of wall
// time.
void drawFrameStats(Canvas& canvas);

}  // namespace eng
