#pragma once
// `ravelin-batch export DOC -o OUT [--design N] [--dpi D]`: one design drawn
// on its whole label as it would be printed (the stock's label size, all
// figures, placeholders filled, no guides or handles) at D pixels per inch
// (default 300), written by OUT's extension in any letter case: PNG on
// white, PDF and SVG at the label's size in millimetres, WMF as a placeable
// metafile.
#include <QString>
#include <QStringList>

// The usage lines the command adds to the program's help.
extern const char kBatchExportUsage[];

// args: what follows "export". Exit status: 0 written, 1 the document could
// not be loaded or the file not written (German message on stderr), 2 a
// usage mistake (unknown argument, another extension, a design number out of
// range, a resolution out of range).
int BatchExport(const QStringList &args);
