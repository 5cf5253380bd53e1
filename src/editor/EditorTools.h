#pragma once
// The drawing tools of the document window and the figures they create.
//
// The main window's tool buttons carry a button number; the document window
// stores the tool. A tool that creates figures has an entry in the
// tool-to-factory registry; a tool whose figure class is not built has none,
// and the main window disables its button (ToolAvailable). The selection and
// zoom tools create nothing and are always available.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TFigure;
class ViewContext;
struct TToolDefaults;

namespace EditorTools {

enum Tool : int {
    Selection = 0,
    Line = 1,
    Rectangle = 2,
    Ellipse = 3,
    Text = 4,
    Picture = 7,
    RotateText = 8,
    DirTree = 9,
    Zoom = 10,
    FieldText = 11,
    RtfText = 12,
    RotateRtfText = 13,
    AutoShape = 14,
    Wordart = 15,
    Barcode = 16,
    CharSymbol = 17,
    TrackTable = 18,
};
constexpr int kToolCount = 19;

// The tool of a main-window button number (1 ... 20), -1 for none.
int ToolOfButton(int button);
// The first button number that carries the tool, -1 for none (circular
// text has no button).
int ButtonOfTool(int tool);
// Whether the tool creates figures (every tool but selection and zoom).
bool IsDrawingTool(int tool);

// Which of the tool bars' defaults a new figure takes.
namespace Takes {
constexpr uint8_t Pen = 1;  // pen colour and width
constexpr uint8_t Fill = 2; // the fill colour button
constexpr uint8_t Font = 4; // font, size, colour, styles and alignment
} // namespace Takes

struct TToolFactory {
    // A new figure of the tool's class for the window; the document window
    // then sets it from the rubber band (SetFromPixels) and the defaults.
    std::function<std::unique_ptr<TFigure>(ViewContext *owner)> create;
    // The figure's creation dialog (text entry, field choice, ...), run after
    // the defaults; false drops the figure. Empty: none.
    std::function<bool(TFigure &figure)> dialog;
    uint8_t takes = Takes::Pen | Takes::Fill;
};

// Registers (or with an empty create removes) the factory of a tool; tools
// outside 0 ... 18 and the selection and zoom tools are ignored.
void RegisterToolFactory(int tool, TToolFactory factory);
// The tool's factory, or none.
const TToolFactory *ToolFactory(int tool);
// Selection and zoom always; a drawing tool when it has a factory.
bool ToolAvailable(int tool);
// Registers the tools whose classes exist: line, rectangle, ellipse, text,
// circular text and field text. Idempotent; the document window calls it.
void RegisterBuiltInToolFactories();

// Gives a new figure what it takes (Takes bits) of the tool bars' defaults:
// the drawing tools, dropped field captions and pasted text use it.
void ApplyToolDefaults(TFigure &figure, const TToolDefaults &defaults, uint8_t takes);

} // namespace EditorTools
