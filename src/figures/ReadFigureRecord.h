#pragma once
// Reads one figure record (a bare kind byte, then the figure's typed fields)
// through the kind table: the members of groups now, and every figure list of
// a document or the clipboard through the document reader, which wraps it.
//
//   kind 0      the end of the list. The byte is only looked at and left
//               unread, so it also ends every enclosing list (a group that
//               meets it keeps the members it read); the owner of the
//               outermost list takes it.
//   kind 2      no figure; nothing more is read for it.
//   a figure    the figure is created for the owner and reads its fields
//               (LoadFields), then the conversion hook may replace it.
//   any other   a read error (EReadError); a valid kind whose class this
//               program does not build yet is EFigureKindNotBuilt, which
//               names the class (dropping the figure would lose it on the
//               next save).
//
// Records nest through groups; more than kMaxFigureNesting levels are a read
// error, so a crafted file cannot exhaust the stack.
#include <functional>
#include <memory>

class TFigure;
class TTypedFieldReader;
class ViewContext;

// What the document reader adds around the records: its messages, its Abort
// flag and the conversion of older figure kinds. Hooks given to the outermost
// call apply to every record it reads, members of groups included.
struct TFigureRecordHooks {
    // Told about a kind byte that names no figure class, before the read
    // error is raised (the reader shows its message and sets Abort).
    std::function<void(int kind)> invalidKind;
    // Given every figure just read; returns the figure to keep (older kinds
    // are replaced by their successors, chosen by the type tag).
    std::function<std::unique_ptr<TFigure>(std::unique_ptr<TFigure> figure)> convert;
};

struct TFigureRecordResult {
    // The figure read; none for kind 2 and at the end of the list.
    std::unique_ptr<TFigure> figure;
    // False when the list ended (kind 0, left unread).
    bool more = true;
};

// Levels of nested figure records (a group in a group in ...) a reader
// accepts.
constexpr int kMaxFigureNesting = 64;

// Puts every figure class this program builds into the kind table (once;
// a static library may leave out registration units nobody refers to).
// ReadFigureRecord calls it itself.
void EnsureFigureKinds();

// hooks: those of the outermost list; nullptr inside a group's LoadFields
// (the enclosing call's hooks apply) or when nothing wraps the reader.
TFigureRecordResult ReadFigureRecord(TTypedFieldReader &in, ViewContext *owner,
                                     const TFigureRecordHooks *hooks = nullptr);
