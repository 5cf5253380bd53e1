#pragma once
// The measuring canvas: one process-wide scaled canvas whose device unit is
// 1/100 mm, so figures and texts can be measured without any window
//.
//
// It takes nothing from the screen: a scale derived from the screen's
// resolution would fix only the vertical axis exactly and take the
// horizontal one from a screen a headless run does not have. Here it is
// exactly 100 pixels per millimetre on both axes, on every machine, at
// zoom 1, so measurements are the same everywhere.
class TScaleCanvas;

// Created on first use over a small memory image of 2540 pixels per inch;
// released when the application object goes (or by the call below).
TScaleCanvas &MMCalcScaleCanvas();
// Frees it now; the next use creates it afresh.
void ReleaseMMCalcScaleCanvas();
