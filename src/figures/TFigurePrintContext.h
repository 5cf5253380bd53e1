#pragma once
// What text figures need from the print job: the field list and the
// placeholder table of the single label whose copy is being printed. The
// printing engine implements it beside PrintContext; text figures ask for it
// with dynamic_cast on the canvas's print context, so geometry/ never learns
// about field lists.
#include "geometry/PrintContext.h"

class TFeldListe;
class TSuchTabelle;

class TFigurePrintContext : public PrintContext {
public:
    // The field list of the label being printed; none outside a label.
    virtual TFeldListe *PrintedFieldList() const { return nullptr; }
    // Its placeholder table (running number and total while it prints).
    virtual TSuchTabelle *PrintedPlaceholders() const { return nullptr; }
};
