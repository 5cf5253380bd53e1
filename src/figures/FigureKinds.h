#pragma once
// The kind table: the one map of runtime type tag, file kind byte, class name
// and factory of every figure class. Code that must tell
// figure classes apart asks this table instead of switching over kinds.
//
// File kind bytes: 0 ends a figure list, 2 stands for no figure (nothing is
// created or read for it), 4 ... 12 and 14 ... 22 are the figure classes;
// 1, 3, 13 and everything above 22 are invalid. Each figure class registers
// its factory when it is built; a valid kind whose class is not built yet is
// reported as such, so a document reader can fail the load naming it.
#include "core/Errors.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>

class TFigure;
class ViewContext;

struct FigureKindInfo {
    int typeTag;
    int fileKind;
    const char *className;
};

// A figure record of a kind that is valid but whose class this program does
// not build yet.
class EFigureKindNotBuilt : public EReadError {
public:
    EFigureKindNotBuilt(int fileKind, const QString &className);
    int FileKind() const { return m_fileKind; }
    const QString &ClassName() const { return m_className; }

private:
    int m_fileKind;
    QString m_className;
};

class FigureKinds {
public:
    static constexpr int kEndOfList = 0;
    static constexpr int kNoFigure = 2;
    static constexpr int kRows = 19;

    enum class Status { EndOfList, NoFigure, Figure, Invalid };
    using Factory = std::function<std::unique_ptr<TFigure>(ViewContext *owner)>;

    static const std::array<FigureKindInfo, kRows> &Table();
    static Status Classify(int fileKind);
    // The row of a file kind, type tag or class name; nullptr when none.
    static const FigureKindInfo *ByFileKind(int fileKind);
    static const FigureKindInfo *ByTypeTag(int typeTag);
    static const FigureKindInfo *ByClassName(const QString &className);
    // The file kind byte of a type tag; -1 for an unknown tag.
    static int FileKindOfTag(int typeTag);

    // Registers the factory of a figure class. Registering a kind twice, or
    // a kind that is not a figure class, is a programming error
    // (std::logic_error).
    static void Register(int fileKind, Factory factory);
    // For tests: removes a factory again.
    static void Unregister(int fileKind);
    // For tests: puts factory in place of the kind's (an empty one removes
    // it) and returns the one that was there, so it can be put back.
    static Factory Exchange(int fileKind, Factory factory);
    static bool IsBuilt(int fileKind);

    // A new figure of the file kind. Invalid kinds, the end marker and "no
    // figure" are EReadError; a valid kind not built yet is
    // EFigureKindNotBuilt.
    static std::unique_ptr<TFigure> Create(int fileKind, ViewContext *owner);
};
