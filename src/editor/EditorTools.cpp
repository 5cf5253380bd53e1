/*
 * Maps main-window button numbers to tools through one fixed table and keeps a factory registry
 * indexed by tool. RegisterBuiltInToolFactories fills the registry; ToolFactory and ToolAvailable
 * read it. Only tools IsDrawingTool accepts can be registered, and a factory counts only while it
 * has a create function. ApplyToolDefaults copies the tool-bar defaults selected by a factory's
 * takes bits onto a new figure.
 */
#include "editor/EditorTools.h"

#include "editor/PictureTool.h"
#include "editor/TToolDefaults.h"

#include "figures/TEllipse.h"
#include "figures/TFieldText.h"
#include "figures/TLinie.h"
#include "figures/TRechteck.h"
#include "figures/TRotateText.h"
#include "figures/TText.h"

#include <array>

namespace EditorTools {

namespace {

// Button number -> tool; 8 and 18 both carry the picture tool.
struct ButtonTool {
    int button;
    int tool;
};
// Both lookups scan this table linearly. ButtonOfTool returns the first matching row, so the
// picture tool reports button 8; RotateText and AutoShape appear in no row.
constexpr ButtonTool kButtons[] = {
    {1, Selection}, {2, Line},     {3, Rectangle},   {4, Ellipse},     {5, Text},     {8, Picture},
    {18, Picture},  {10, DirTree}, {11, Zoom},       {12, FieldText},  {14, RtfText}, {9, RotateRtfText},
    {16, Wordart},  {17, Barcode}, {19, CharSymbol}, {20, TrackTable},
};

std::array<TToolFactory, kToolCount> &Registry()
{
    // Default entries have no create, so they count as absent.
    static std::array<TToolFactory, kToolCount> registry;
    return registry;
}

template <class Figure> TToolFactory Plain(uint8_t takes)
{
    TToolFactory f;
    // Constructs the figure class with its owner; dialog stays empty.
    f.create = [](ViewContext *owner) { return std::make_unique<Figure>(owner); };
    f.takes = takes;
    return f;
}

} // namespace

int ToolOfButton(int button)
{
    for (const ButtonTool &b : kButtons)
        if (b.button == button)
            return b.tool;
    return -1;
}

int ButtonOfTool(int tool)
{
    for (const ButtonTool &b : kButtons)
        if (b.tool == tool)
            return b.button;
    return -1;
}

bool IsDrawingTool(int tool)
{
    // Example: Line (1) passes. Selection (0), Zoom (10), tools 5 and 6, negatives and anything at
    // or above kToolCount do not.
    return tool > Selection && tool < kToolCount && tool != Zoom && tool != 5 && tool != 6;
}

void RegisterToolFactory(int tool, TToolFactory factory)
{
    if (!IsDrawingTool(tool))
        return;
    // A factory without create is stored empty, so ToolFactory then reports the tool as absent.
    if (!factory.create)
        factory = {};
    Registry()[static_cast<std::size_t>(tool)] = std::move(factory);
}

const TToolFactory *ToolFactory(int tool)
{
    if (!IsDrawingTool(tool))
        return nullptr;
    const TToolFactory &f = Registry()[static_cast<std::size_t>(tool)];
    return f.create ? &f : nullptr;
}

bool ToolAvailable(int tool)
{
    return tool == Selection || tool == Zoom || ToolFactory(tool) != nullptr;
}

void RegisterBuiltInToolFactories()
{
    // The static flag makes every call after the first do nothing.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterToolFactory(Line, Plain<TLinie>(Takes::Pen));
    RegisterToolFactory(Rectangle, Plain<TRechteck>(Takes::Pen | Takes::Fill));
    RegisterToolFactory(Ellipse, Plain<TEllipse>(Takes::Pen | Takes::Fill));

    TToolFactory text = Plain<TText>(Takes::Font);
    // The cast relies on the same factory having created a TText.
    text.dialog = [](TFigure &f) { return static_cast<TText &>(f).EnterText(); };
    RegisterToolFactory(Text, std::move(text));

    TToolFactory circle = Plain<TRotateText>(Takes::Font);
    circle.dialog = [](TFigure &f) { return static_cast<TRotateText &>(f).EditCircleText(); };
    RegisterToolFactory(RotateText, std::move(circle));

    TToolFactory field = Plain<TFieldText>(Takes::Font);
    field.dialog = [](TFigure &f) { return static_cast<TFieldText &>(f).ChooseField(); };
    RegisterToolFactory(FieldText, std::move(field));

    RegisterPictureTool();
}

void ApplyToolDefaults(TFigure &figure, const TToolDefaults &d, uint8_t takes)
{
    if (takes & Takes::Pen) {
        figure.SetPenColor(d.penColor);
        figure.SetPenWidth(d.penWidth);
    }
    if (takes & Takes::Fill)
        figure.SetBrushColor(d.fillColor);
    if (takes & Takes::Font) {
        figure.SetFontName(d.EffectiveFontName());
        figure.SetFontSize(d.EffectiveFontSize());
        // Starting from no style means a style that is off in the defaults is cleared on the
        // figure rather than kept.
        uint8_t styles = 0;
        if (d.bold)
            styles |= FontStyle::Bold;
        if (d.italic)
            styles |= FontStyle::Italic;
        if (d.underline)
            styles |= FontStyle::Underline;
        figure.SetFontStyle(styles);
        figure.SetFontColor(d.fontColor);
        figure.SetTextAlignment(d.horizontalAlignment, d.verticalAlignment);
    }
}

} // namespace EditorTools
