#pragma once
// What a scaled canvas knows about the print job it draws for. The printing
// engine implements it and hands it to its canvas while it prints;
// every other canvas has none. Figures and fills ask it instead of reaching
// for the printing engine, which sits far above them.
//
// New queries extend this interface; each query has a default that means
// "not printing this way", so a partial implementation stays correct.
#include <QPoint>

class TEinzelEtikett; // document/: the single label

class PrintContext {
public:
    virtual ~PrintContext() = default;

    // The label (design) whose copy is being printed: field texts print the
    // values of its field list. None outside a label.
    virtual TEinzelEtikett *PrintedLabel() const { return nullptr; }

    // The print option "Bitmaps zeilenweise ausgeben": gradients
    // and pictures go out in bands.
    virtual bool BitmapsZeilenweise() const { return false; }

    // The printer's physical printable-area offsets in printer pixels; the
    // scaled canvas subtracts them after scaling (InitForDevice kind 2).
    virtual QPoint PrintableAreaOffset() const { return {0, 0}; }

    // The print job was aborted: painting stops after the current figure.
    virtual bool PrintAborted() const { return false; }
};
