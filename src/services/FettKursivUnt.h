#pragma once
// The resource image "FETTKURSIVUNT": 48 x 16 pixels holding the
// tool-bar glyphs for bold ("F", fett), italic ("K", kursiv) and underline
// ("U", unterstrichen), 16 pixels each from the left. Our own drawing, kept
// as an XPM in the program; the background is transparent.
#include <QImage>

QImage FettKursivUntImage();
