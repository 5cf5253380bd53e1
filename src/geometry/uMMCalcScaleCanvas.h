#pragma once
// The measuring canvas: one process-wide scaled canvas whose device unit is
// 1/100 mm, so figures and texts can be measured without any window
//.
//
// A deliberate change: the design set it up from the screen (screen
// resolution, then zoom 2540 / vertical screen ppi), which fixed only the
// vertical scale and took the horizontal one from a screen a headless run
// does not have. Here it is exactly 100 pixels per millimetre on both axes,
// on every machine, at zoom 1.
class TScaleCanvas;

// Created on first use over a small memory image of 2540 pixels per inch;
// released when the application object goes (or by the call below).
TScaleCanvas &MMCalcScaleCanvas();
// Frees it now; the next use creates it afresh.
void ReleaseMMCalcScaleCanvas();
