#include "document/TEtikettFiler.h"

#include "core/TByteReader.h"
#include "core/TByteWriter.h"
#include "core/TypedFields.h"
#include "core/UiServices.h"
#include "document/TDocument.h"
#include "document/TEinzelEtikett.h"
#include "document/TEtikett.h"
#include "figures/FigureKinds.h"
#include "figures/ReadFigureRecord.h"
#include "figures/TBild.h"
#include "figures/TFeldListe.h"
#include "figures/TFigure.h"
#include "figures/TFigureGroup.h"
#include "figures/TLinie.h"
#include "figures/TText.h"
#include "geometry/QPainterSurface.h"
#include "geometry/TScaleCanvas.h"
#include "services/FileAccess.h"
#include "services/TLocalizer.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <stdexcept>

namespace {

std::map<int, TEtikettFiler::Conversion> &Conversions()
{
    static std::map<int, TEtikettFiler::Conversion> conversions;
    return conversions;
}

TEtikettFiler::Progress &DefaultProgress()
{
    static TEtikettFiler::Progress progress;
    return progress;
}

// A monotonic clock for the progress throttle, shared by all loads.
qint64 NowMs()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

// The smallest design block: marker 1, an empty string field, marker 0.
qsizetype MinDesignBytes(bool oldFormat)
{
    return oldFormat ? 1 + 2 + 1 : 1 + 5 + 1;
}

bool MagicIs(const QByteArray &magic, const char *expected)
{
    return magic.compare(QByteArray(expected), Qt::CaseInsensitive) == 0;
}

// The hooks every document list is read with: the invalid-element message and
// Abort, and the conversions of older kinds.
TFigureRecordHooks MakeHooks(bool *abort, bool messages)
{
    TFigureRecordHooks hooks;
    hooks.invalidKind = [abort, messages](int) {
        if (abort)
            *abort = true;
        if (messages)
            UiServices().Message(FilerText(TEtikettFiler::kInvalidElementKey),
                                 IUiServices::MessageKind::Error);
    };
    if (!Conversions().empty()) {
        hooks.convert = [](std::unique_ptr<TFigure> figure) {
            const auto it = Conversions().find(figure->TypeTag());
            if (it == Conversions().end() || !it->second)
                return figure;
            return it->second(std::move(figure));
        };
    }
    return hooks;
}

// The label's window is detached while a design is filled: adding figures
// neither repaints nor refreshes the tool bars, and nothing is recorded for
// undo. Both come back however the load ends.
class QuietLoad {
public:
    explicit QuietLoad(TEinzelEtikett &label)
        : m_label(label), m_view(label.View()), m_suspension(label.UndoRecorder())
    {
        m_label.SetView(nullptr);
    }
    ~QuietLoad() { m_label.SetView(m_view); }
    QuietLoad(const QuietLoad &) = delete;
    QuietLoad &operator=(const QuietLoad &) = delete;

private:
    TEinzelEtikett &m_label;
    ViewContext *m_view;
    TUndoRecorder::Suspension m_suspension;
};

QString ReasonOf(const std::exception &e)
{
    if (const auto *r = dynamic_cast<const ERavelinError *>(&e))
        return r->Message();
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return QStringLiteral("Zu wenig Speicher");
    return QString::fromLocal8Bit(e.what());
}

} // namespace

QString FilerText(const char *key)
{
    return Localizer().GetText(QString::fromLatin1(key));
}

QString FilerText(const char *key, const QString &arg)
{
    return Localizer().FormatText(QString::fromLatin1(key), {arg});
}

TEtikettFiler::TEtikettFiler(TDocument &document) : m_document(&document), m_source(&document) {}

TEtikettFiler::TEtikettFiler(const TDocument &document) : m_source(&document) {}

void TEtikettFiler::SetDefaultProgress(Progress progress)
{
    DefaultProgress() = std::move(progress);
}

void TEtikettFiler::SetConversion(int typeTag, Conversion conversion)
{
    if (conversion)
        Conversions()[typeTag] = std::move(conversion);
    else
        Conversions().erase(typeTag);
}

void TEtikettFiler::EnsureFigureKinds()
{
    ::EnsureFigureKinds();
    // Older picture figures are read as their successor, once registered.
    static const bool conversions = (SetConversion(TBild::kTypeTag, &ConvertBildToBild32), true);
    (void)conversions;
}

// --- saving ---------------------------------------------------------------------------

QByteArray TEtikettFiler::SaveToBytes(int *replaced) const
{
    TByteWriter bytes;
    TTypedFieldWriter out(bytes);
    bytes.WriteBytes(kMagic, 9);
    out.WriteDouble(kFormatVersion);
    out.WriteMarker(kStockMarker);
    m_source->Stock().SaveToFiler(out);
    out.WriteLongint(m_source->DesignCount());
    for (int i = 0; i < m_source->DesignCount(); ++i) {
        out.WriteMarker(kDesignMarker);
        out.WriteString(m_source->DesignName(i));
        // Field texts write the fields of their own design, whichever one
        // the window shows.
        const TFieldListScope fields(&m_source->Design(i).Fields());
        m_source->Design(i).SaveFigures(out);
        out.WriteMarker(kEndMarker);
    }
    if (replaced)
        *replaced = out.UnmappableCount();
    return bytes.TakeData();
}

bool TEtikettFiler::SaveToFile(const QString &fileName)
{
    m_oldFormat = false;
    const QString failed = FilerText(kCannotSaveKey, fileName);
    // A device, pipe or folder is never replaced, and a missing or
    // read-only folder is named before anything is written.
    if (const QString problem = FileAccess::WriteProblem(fileName); !problem.isEmpty())
        throw EFileSaveError(failed, problem);
    const QFileInfo info(fileName);
    // Saving renames a new file over the old one, which would replace a
    // read-only file; root may write anything, so the permission bits count
    // as well.
    if (info.exists() &&
        (!info.isWritable() || !(info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup |
                                                       QFileDevice::WriteOther))))
        throw EFileSaveError(FilerText(kReadOnlyKey, fileName), {});

    QByteArray data;
    int replaced = 0;
    try {
        data = SaveToBytes(&replaced);
    } catch (const std::exception &e) {
        throw EFileSaveError(failed, ReasonOf(e));
    }

    const TWaitCursor wait;
    QString reason;
    if (!FileAccess::WriteFileAtomically(fileName, data, &reason))
        throw EFileSaveError(failed, reason);
    if (replaced > 0)
        UiServices().Message(FilerText(kReplacedCharsKey, fileName), IUiServices::MessageKind::Warning);
    return true;
}

// --- loading ---------------------------------------------------------------------------------

bool TEtikettFiler::LoadFromFile(const QString &fileName)
{
    // Only a regular file is read: a pipe or a device would block or never
    // end.
    QByteArray data;
    QString reason;
    if (!FileAccess::ReadWholeFile(fileName, data, &reason))
        throw EFileLoadError(FilerText(kCannotReadKey, fileName), reason);
    LoadFromBytes(data, fileName);
    return true;
}

void TEtikettFiler::LoadFromBytes(const QByteArray &data, const QString &fileName)
{
    if (!m_document)
        throw std::logic_error("TEtikettFiler: no document to load into");
    if (m_document->DesignCount() != 0)
        throw std::logic_error("TEtikettFiler: a document is loaded into a fresh document only");
    m_abort = false;
    m_lastProgress = -1;
    const TWaitCursor wait;
    try {
        Parse(data);
    } catch (const EFileLoadError &e) {
        m_abort = false;
        if (e.WrongFormat())
            throw;
        throw EFileLoadError(FilerText(kCannotReadKey, fileName), e.Reason());
    } catch (const std::exception &e) {
        m_abort = false;
        throw EFileLoadError(FilerText(kCannotReadKey, fileName), ReasonOf(e));
    }
}

std::unique_ptr<TDocument> TEtikettFiler::LoadDocument(const QString &fileName, ViewContext *view,
                                                       const Progress &progress)
{
    auto doc = std::make_unique<TDocument>(view);
    TEtikettFiler filer(*doc);
    filer.SetProgress(progress);
    filer.LoadFromFile(fileName);
    return doc;
}

std::unique_ptr<TDocument> TEtikettFiler::LoadDocumentFromBytes(const QByteArray &data,
                                                                const QString &fileName, ViewContext *view)
{
    auto doc = std::make_unique<TDocument>(view);
    TEtikettFiler(*doc).LoadFromBytes(data, fileName);
    return doc;
}

void TEtikettFiler::ReportProgress(int count)
{
    const Progress &sink = m_progress ? m_progress : DefaultProgress();
    if (!sink)
        return;
    const qint64 now = NowMs();
    if (m_lastProgress >= 0 && now - m_lastProgress < kProgressIntervalMs)
        return;
    m_lastProgress = now;
    sink(Localizer().FormatText(QString::fromLatin1(kLoadProgressKey), {count}));
}

void TEtikettFiler::Parse(const QByteArray &data)
{
    EnsureFigureKinds();
    TDocument &doc = *m_document;
    if (data.size() < 9)
        throw EFileLoadError(FilerText(kInvalidFileKey), {}, true);
    const QByteArray magic = data.left(9);
    if (MagicIs(magic, kOldMagic))
        m_oldFormat = true;
    else if (MagicIs(magic, kMagic))
        m_oldFormat = false;
    else
        throw EFileLoadError(FilerText(kInvalidFileKey), {}, true);
    m_magicRead = QString::fromLatin1(magic);

    TByteReader bytes(data);
    bytes.Skip(9);
    TTypedFieldReader in(bytes, m_oldFormat);
    in.ReadDouble(); // the format version
    const uint8_t stockMarker = in.ReadMarker();
    if (stockMarker != kStockMarker)
        throw EReadError(QStringLiteral("Markierung %1 statt 3 vor dem Etikettenbogen").arg(stockMarker));
    doc.Stock().LoadFromFiler(in);

    const int32_t designs = in.ReadLongint();
    if (designs < 0 || designs > TEtikett::kMaxLabels ||
        qint64(designs) * MinDesignBytes(m_oldFormat) > bytes.Remaining())
        throw EReadError(QStringLiteral("Ungültige Anzahl von Designs: %1").arg(designs));

    const TFigureRecordHooks hooks = MakeHooks(&m_abort, true);
    int count = 0;
    for (int i = 0; i < designs; ++i) {
        const uint8_t marker = in.ReadMarker();
        if (marker != kDesignMarker)
            throw EReadError(QStringLiteral("Markierung %1 statt 1 vor Design %2").arg(marker).arg(i + 1));
        const QString name = in.ReadString();
        TEinzelEtikett &label = doc.AppendDesign(name);
        {
            const QuietLoad quiet(label);
            // Field texts take their fields from this design's list (and add
            // theirs to it), with or without a window.
            const TFieldListScope fields(&label.Fields());
            ViewContext *owner = doc.View();
            for (;;) {
                TFigureRecordResult r = ReadFigureRecord(in, owner, &hooks);
                if (m_abort)
                    throw EReadError(QStringLiteral("Ungültiges Element"));
                if (!r.more)
                    break;
                if (!r.figure)
                    continue;
                label.AddFigure(std::move(r.figure), false);
                ReportProgress(++count);
            }
            in.ReadMarker(); // the end marker ReadFigureRecord left
            label.ClearSelection();
            label.ClearUndo();
        }
    }
    // A document always has a design to draw on: a stored count of 0 gives
    // one empty design, as a new document has.
    if (doc.DesignCount() == 0)
        doc.AppendDesign(doc.NextDesignName());
    doc.SelectDesign(0);
    doc.SetModified(false);
}

// --- figure records ---------------------------------------------------------------------------------

std::unique_ptr<TFigure> TEtikettFiler::ReadFigure(TTypedFieldReader &in, ViewContext *owner, bool &more)
{
    EnsureFigureKinds();
    const TFigureRecordHooks hooks = MakeHooks(&m_abort, true);
    TFigureRecordResult r = ReadFigureRecord(in, owner, &hooks);
    more = r.more;
    return std::move(r.figure);
}

std::vector<std::unique_ptr<TFigure>> TEtikettFiler::ReadFigureBlock(const QByteArray &block,
                                                                     ViewContext *owner)
{
    EnsureFigureKinds();
    TByteReader bytes(block);
    TTypedFieldReader in(bytes);
    const TFigureRecordHooks hooks = MakeHooks(nullptr, false);
    std::vector<std::unique_ptr<TFigure>> figures;
    for (;;) {
        TFigureRecordResult r = ReadFigureRecord(in, owner, &hooks);
        if (!r.more)
            break;
        if (r.figure)
            figures.push_back(std::move(r.figure));
    }
    in.ReadMarker();
    return figures;
}

// --- document preview ----------------------------------------------------------------------------------

bool TEtikettFiler::RenderPreview(QImage &bitmap, const QString &fileName)
{
    // Only a regular file: the open dialog must not hang on a pipe.
    QByteArray data;
    if (!FileAccess::ReadWholeFile(fileName, data))
        return false;
    return RenderPreviewFromBytes(bitmap, data);
}

namespace {
// The most pixels a preview lets a figure or sub-label area span.
constexpr double kMaxPreviewPixels = 16384.0;
} // namespace

bool TEtikettFiler::RenderPreviewFromBytes(QImage &bitmap, const QByteArray &data)
{
    EnsureFigureKinds();
    if (data.size() < 9 || bitmap.isNull())
        return false;
    const QByteArray magic = data.left(9);
    const bool oldFormat = MagicIs(magic, kOldMagic);
    if (!oldFormat && !MagicIs(magic, kMagic))
        return false;
    TByteReader bytes(data);
    TTypedFieldReader in(bytes, oldFormat, TTypedFieldReader::Mode::Lenient);
    std::unique_ptr<QPainterSurface> surface;
    std::unique_ptr<TScaleCanvas> canvas;
    TEtikett stock;
    std::vector<Region> regions;
    try {
        bytes.Skip(9);
        in.ReadDouble();
        if (in.ReadMarker() != kStockMarker)
            return false;
        stock.LoadFromFiler(in);

        // The label's shape: the larger extent stays, the other shrinks.
        const double w = stock.Landscape() ? stock.LabelHeight() : stock.LabelWidth();
        const double h = stock.Landscape() ? stock.LabelWidth() : stock.LabelHeight();
        const int extent = std::max(bitmap.width(), bitmap.height());
        int bw = extent, bh = extent;
        if (w >= h)
            bh = std::max(1, int(std::lround(extent * h / w)));
        else
            bw = std::max(1, int(std::lround(extent * w / h)));
        if (bw != bitmap.width() || bh != bitmap.height())
            bitmap = QImage(bw, bh, bitmap.format());
        bitmap.fill(Qt::white);
        surface = std::make_unique<QPainterSurface>(&bitmap, SurfaceTarget::Screen);
        canvas = std::make_unique<TScaleCanvas>(surface.get());
        const float scale = float(std::min(double(bw) / w, double(bh) / h));
        canvas->SetPixelsPerMMX(scale);
        canvas->SetPixelsPerMMY(scale);
        stock.DrawLabel(*canvas, false);

        in.ReadLongint(); // the design count
        if (in.ReadMarker() != kDesignMarker)
            return false;
        in.ReadString();
        // Some documents keep the design's field list after its name.
        if (in.ReadMarker() == 13) {
            const int32_t n = in.ReadInteger();
            for (qint64 k = 0; k < qint64(std::max(n, 0)) * 3; ++k)
                in.ReadString();
        } else {
            bytes.Seek(bytes.Position() - 1);
        }

        // The sub-label areas lie on a sheet of at most a metre; a label
        // far smaller than any real one would scale them beyond the pixel
        // range.
        if (double(scale) * 1000.0 <= kMaxPreviewPixels)
            stock.BuildSubLabelRegions(*canvas, regions);
        const qint64 largest = qint64(kMaxPreviewPixels);
        for (int record = 0; record < kMaxPreviewRecords; ++record) {
            TFigureRecordResult r = ReadFigureRecord(in, nullptr);
            if (!r.more)
                break;
            if (!r.figure)
                continue;
            // A figure many times the size of the thumbnail shows nothing
            // but its inside there; filling it would cost time in
            // proportion to its pixel size.
            const TRect box = r.figure->GetDeviceRect(*canvas);
            if (qint64(box.right) - box.left > largest || qint64(box.bottom) - box.top > largest)
                continue;
            const QPoint c(canvas->MMToPixelX(float(r.figure->X())),
                           canvas->MMToPixelY(float(r.figure->Y())));
            std::optional<Region> clip;
            for (const Region &region : regions)
                if (region.Contains(c.x(), c.y())) {
                    clip = region;
                    break;
                }
            surface->SelectClip(clip);
            r.figure->DrawExport(*canvas);
            surface->SelectClip(std::nullopt);
        }
        stock.DrawLabelGuides(*canvas);
    } catch (const std::exception &) {
        // Damage after the magic ends the drawing; what is drawn stays. Only
        // the magic, the stock marker and the first design marker decide
        // failure.
    }
    return true;
}
