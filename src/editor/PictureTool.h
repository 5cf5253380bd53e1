#pragma once
// The picture tool (tool 7): a new TBild32 loaded from a picture file the
// user picks, centred on the label in 90 % of its width and height and
// fitted to the picture's proportions.
#include <QString>

// Asks for a picture file through the UI services' file question, filtered
// to the picture types; empty when cancelled. Stands in until the picture
// catalogue chooses pictures.
QString SelectPictureFile();

// Registers the picture tool's factory with the editor's tools.
void RegisterPictureTool();
