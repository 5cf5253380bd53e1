/*
 * Keeps a constant table of the 19 figure classes (type tag, file kind, class name) and, alongside
 * it, a factory array indexed by the same row. Register fills a factory slot, Classify sorts a
 * file kind byte, and Create turns a kind into a new figure through its row's factory. Every
 * lookup is a linear scan of the table. The factory array is shared across the process, so
 * Register, Unregister and Exchange change what Create and IsBuilt see everywhere.
 */
#include "figures/FigureKinds.h"

#include "figures/TFigure.h"

#include <stdexcept>

namespace {

// The row index equals the type tag. The file kinds skip 3 and 13, and row 0 holds file kind 2,
// the "no figure" kind, so any row > 0 test leaves it out.
constexpr std::array<FigureKindInfo, FigureKinds::kRows> kTable = {{
    {0, 2, "TFigure"},        {1, 4, "TLinie"},        {2, 5, "TRechteck"},       {3, 6, "TEllipse"},
    {4, 7, "TText"},          {5, 8, "TBild"},         {6, 9, "TFigureGroup"},    {7, 10, "TRotateText"},
    {8, 11, "TDirOutline"},   {9, 12, "TFieldText"},   {10, 14, "TRTFText"},      {11, 15, "TRotateRTFText"},
    {12, 16, "TBild32"},      {13, 17, "TAutoForm"},   {14, 18, "TWordart"},      {15, 19, "TBarcode"},
    {16, 20, "TDirOutline2"}, {17, 21, "TCharSymbol"}, {18, 22, "TTracktabelle"},
}};

// The factories, one per row of the table.
std::array<FigureKinds::Factory, FigureKinds::kRows> &Factories()
{
    // A function-local static is built on first use, so Register calls made from other static
    // initialisers find it ready.
    static std::array<FigureKinds::Factory, FigureKinds::kRows> factories;
    return factories;
}

int RowOfFileKind(int fileKind)
{
    for (int i = 0; i < FigureKinds::kRows; ++i) {
        if (kTable[static_cast<std::size_t>(i)].fileKind == fileKind)
            return i;
    }
    // -1 for any kind not in the table, for example 3, 13 or 23.
    return -1;
}

} // namespace

EFigureKindNotBuilt::EFigureKindNotBuilt(int fileKind, const QString &className)
    : EReadError(QStringLiteral("Elemente der Art %1 (%2) kann diese Version noch nicht lesen")
                     .arg(fileKind)
                     .arg(className)),
      m_fileKind(fileKind), m_className(className)
{
}

const std::array<FigureKindInfo, FigureKinds::kRows> &FigureKinds::Table()
{
    return kTable;
}

FigureKinds::Status FigureKinds::Classify(int fileKind)
{
    if (fileKind == kEndOfList)
        return Status::EndOfList;
    if (fileKind == kNoFigure)
        return Status::NoFigure;
    // Example: kind 5 is row 2, so Figure; kind 13 has no row (-1), so Invalid.
    return RowOfFileKind(fileKind) > 0 ? Status::Figure : Status::Invalid;
}

const FigureKindInfo *FigureKinds::ByFileKind(int fileKind)
{
    const int row = RowOfFileKind(fileKind);
    return row < 0 ? nullptr : &kTable[static_cast<std::size_t>(row)];
}

const FigureKindInfo *FigureKinds::ByTypeTag(int typeTag)
{
    for (const FigureKindInfo &info : kTable) {
        if (info.typeTag == typeTag)
            return &info;
    }
    return nullptr;
}

const FigureKindInfo *FigureKinds::ByClassName(const QString &className)
{
    for (const FigureKindInfo &info : kTable) {
        if (className == QLatin1String(info.className))
            return &info;
    }
    return nullptr;
}

int FigureKinds::FileKindOfTag(int typeTag)
{
    const FigureKindInfo *info = ByTypeTag(typeTag);
    return info ? info->fileKind : -1;
}

void FigureKinds::Register(int fileKind, Factory factory)
{
    // The checks run before the slot is touched, so a call that throws leaves the registration
    // unchanged.
    if (Classify(fileKind) != Status::Figure)
        throw std::logic_error("FigureKinds::Register: not a figure kind");
    if (!factory)
        throw std::logic_error("FigureKinds::Register: empty factory");
    Factory &slot = Factories()[static_cast<std::size_t>(RowOfFileKind(fileKind))];
    if (slot)
        throw std::logic_error("FigureKinds::Register: kind registered twice");
    slot = std::move(factory);
}

void FigureKinds::Unregister(int fileKind)
{
    const int row = RowOfFileKind(fileKind);
    // Unknown kinds are ignored rather than reported.
    if (row >= 0)
        Factories()[static_cast<std::size_t>(row)] = nullptr;
}

FigureKinds::Factory FigureKinds::Exchange(int fileKind, Factory factory)
{
    // Unlike Register, this accepts an empty factory and a slot that is already filled.
    if (Classify(fileKind) != Status::Figure)
        throw std::logic_error("FigureKinds::Exchange: not a figure kind");
    Factory &slot = Factories()[static_cast<std::size_t>(RowOfFileKind(fileKind))];
    Factory previous = std::move(slot);
    slot = std::move(factory);
    return previous;
}

bool FigureKinds::IsBuilt(int fileKind)
{
    const int row = RowOfFileKind(fileKind);
    // Row 0 (file kind 2) never counts as built, even if a factory sits there.
    return row > 0 && static_cast<bool>(Factories()[static_cast<std::size_t>(row)]);
}

std::unique_ptr<TFigure> FigureKinds::Create(int fileKind, ViewContext *owner)
{
    if (Classify(fileKind) != Status::Figure)
        throw EReadError(QStringLiteral("Ungültige Elementart %1").arg(fileKind));
    const std::size_t row = static_cast<std::size_t>(RowOfFileKind(fileKind));
    const Factory &factory = Factories()[row];
    // A missing factory and a factory that returns null both count as "not built" and name the
    // class from the table.
    if (!factory)
        throw EFigureKindNotBuilt(fileKind, QString::fromLatin1(kTable[row].className));
    std::unique_ptr<TFigure> figure = factory(owner);
    if (!figure)
        throw EFigureKindNotBuilt(fileKind, QString::fromLatin1(kTable[row].className));
    return figure;
}
