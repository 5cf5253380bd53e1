/*
 * Moves figures of a single label to and from the system clipboard. CopyFigures turns the
 * selection into the private block through SelectionBlock, adds an optional rendered picture,
 * optional further formats and the selected texts, and gives the whole QMimeData to the clipboard.
 * PasteFigures tries the private block first, then a picture from another program
 * (PictureFromMimeData), then plain text (TextFigure); pasted pictures and texts are placed at the
 * centre of the label as shown. The picture and format hooks live in function-local statics that
 * SetSelectionRenderer and SetSelectionFormats write and each copy reads.
 */
#include "document/FigureClipboard.h"

#include "catalogue/PictureDecoder.h"
#include "catalogue/uLoadGraphics.h"
#include "core/Errors.h"
#include "core/TByteWriter.h"
#include "core/TypedFields.h"
#include "core/UiServices.h"
#include "document/TEtikett.h"
#include "document/TEtikettFiler.h"
#include "figures/TBild32.h"
#include "figures/TFigure.h"
#include "figures/TFigureGroup.h"
#include "figures/TText.h"
#include "geometry/FontService.h"
#include "geometry/TScaleCanvas.h"
#include "metafile/TZKMetaFile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QMimeDatabase>
#include <algorithm>
#include <cmath>

namespace {

// Holds the hook SetSelectionRenderer stores; while it is null, CopyFigures offers no picture
// beside the block.
TFigureClipboard::SelectionRenderer &Renderer()
{
    static TFigureClipboard::SelectionRenderer renderer = nullptr;
    return renderer;
}

// Holds the hook SetSelectionFormats stores; while it is null, CopyFigures adds no further
// formats.
TFigureClipboard::SelectionFormats &Formats()
{
    static TFigureClipboard::SelectionFormats formats = nullptr;
    return formats;
}

// Metafile types in the order they are taken.
constexpr const char *kMetafileTypes[] = {"image/emf", "image/x-emf", "image/wmf", "image/x-wmf"};

// Null when there is no application clipboard or it holds no data; every caller here checks for
// that before reading.
const QMimeData *ClipboardData()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

// Returns the first type of kMetafileTypes the data holds, so EMF is taken over WMF when both are
// offered; empty when there is none.
QString MetafileType(const QMimeData &data)
{
    for (const char *type : kMetafileTypes)
        if (data.hasFormat(QLatin1String(type)))
            return QLatin1String(type);
    return {};
}

// Keeps metafile types out of the raster list, since PictureFromMimeData loads them through
// TZKMetaFile instead.
bool IsMetafileType(const QString &type)
{
    for (const char *t : kMetafileTypes)
        if (type == QLatin1String(t))
            return true;
    return false;
}

// The "image/..." types a reader may take: PNG first (it keeps every pixel
// and the transparency), the others in the clipboard's order.
QStringList RasterTypes(const QMimeData &data)
{
    // The reader's list is fetched on the first call and reused by every later call.
    static const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    QStringList types;
    for (const QString &type : data.formats()) {
        if (!type.startsWith(QLatin1String("image/")) || IsMetafileType(type))
            continue;
        // image/x-pcx is kept even when no reader lists it; whether its bytes can be decoded is
        // left to SetBitmapFile.
        if (readable.contains(type.toLatin1()) || type == QLatin1String("image/x-pcx"))
            types.append(type);
    }
    // stable_partition moves image/png to the front and keeps the order of the rest, e.g.
    // [image/jpeg, image/png, image/bmp] becomes [image/png, image/jpeg, image/bmp].
    std::stable_partition(types.begin(), types.end(),
                          [](const QString &type) { return type == QLatin1String("image/png"); });
    return types;
}

// The file extension (with its dot) a picture of that type is kept under.
QByteArray ExtensionOf(const QString &type)
{
    // The MIME database's preferred suffix comes first, e.g. image/png gives ".png".
    const QString suffix = QMimeDatabase().mimeTypeForName(type).preferredSuffix();
    if (!suffix.isEmpty())
        return '.' + suffix.toLatin1();
    // For a type the database gives no suffix for, the subtype without an "x-" prefix is used,
    // e.g. "image/x-foo" gives ".foo".
    QString sub = type.section(QLatin1Char('/'), 1);
    if (sub.startsWith(QLatin1String("x-")))
        sub = sub.mid(2);
    return '.' + sub.toLatin1();
}

// Clipboard text as a text figure holds it: CR LF line breaks, no trailing
// line breaks.
QString FigureText(QString text)
{
    // CR LF is replaced before lone CR, so "a\r\nb\rc" becomes "a\nb\nc" without doubled breaks;
    // only then are trailing breaks cut and every break written as CR LF.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

// Recurses into groups so texts inside selected groups are found; empty texts are skipped and CR
// LF becomes "\n" so the joined result has one kind of line break.
void CollectTexts(const TFigure &figure, QStringList &texts)
{
    if (const auto *text = dynamic_cast<const TText *>(&figure)) {
        if (!text->Text().isEmpty())
            texts << QString(text->Text()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    } else if (const auto *group = dynamic_cast<const TFigureGroup *>(&figure)) {
        for (int i = 0; i < group->MemberCount(); ++i)
            CollectTexts(group->Member(i), texts);
    }
}

EReadError CannotRead(const QString &type)
{
    return EReadError(
        QStringLiteral("Das Bild in der Zwischenablage (%1) kann nicht gelesen werden").arg(type));
}

} // namespace

// Landscape swaps the two sides, e.g. a stock 100 mm wide and 50 mm high shows as 50 x 100.
QSizeF ShownLabelSize(const TEtikett &stock)
{
    return stock.Landscape() ? QSizeF(stock.LabelHeight(), stock.LabelWidth())
                             : QSizeF(stock.LabelWidth(), stock.LabelHeight());
}

bool TFigureClipboard::HasPicture(const QMimeData &data)
{
    // Only checks which formats are offered; a true result does not promise that
    // PictureFromMimeData can decode them.
    return !MetafileType(data).isEmpty() || data.hasImage() || !RasterTypes(data).isEmpty();
}

std::unique_ptr<TFigure> TFigureClipboard::PictureFromMimeData(const QMimeData &data, ViewContext *owner,
                                                               const TScaleCanvas &canvas)
{
    // Created before it is known whether there is a picture; on the no-picture path it is dropped
    // and null returned.
    auto picture = std::make_unique<TBild32>(owner);
    if (const QString metafileType = MetafileType(data); !metafileType.isEmpty()) {
        TZKMetaFile metafile;
        // Any loader error is turned into the EReadError naming the type; an empty metafile counts
        // as unreadable as well.
        try {
            metafile.LoadFromBytes(data.data(metafileType));
        } catch (const ERavelinError &) {
            throw CannotRead(metafileType);
        }
        if (metafile.IsEmpty())
            throw CannotRead(metafileType);
        picture->SetMetafile(metafile);
    } else {
        // Another program's picture file is decoded as pictures in documents
        // are (by its content, within the allocation limit) and kept as the
        // picture's file: its transparency and pixels stay as they were.
        const QStringList rasterTypes = RasterTypes(data);
        QString type = QStringLiteral("application/x-qt-image");
        bool taken = false;
        // Each raster type is tried in turn and the first one SetBitmapFile accepts wins; type
        // keeps the last one tried so the error names it.
        for (const QString &raster : rasterTypes) {
            type = raster;
            if (picture->SetBitmapFile(ExtensionOf(raster), data.data(raster))) {
                taken = true;
                break;
            }
        }
        // Qt's decoded image is the last resort, and it only counts when the figure reports a
        // picture afterwards.
        if (!taken && data.hasImage()) {
            type = QStringLiteral("application/x-qt-image");
            const QImage image = qvariant_cast<QImage>(data.imageData());
            if (!image.isNull()) {
                picture->SetBitmap(image);
                taken = picture->HasPicture();
            }
        }
        // Null only when nothing picture-like was offered at all; when something was offered but
        // none could be read, the error names the last type tried, e.g. application/x-qt-image
        // when Qt's image failed.
        if (!taken) {
            if (!data.hasImage() && rasterTypes.isEmpty())
                return nullptr;
            throw CannotRead(type);
        }
    }
    // The picture's size in the editor's pixels, in millimetres.
    const double ppmmX = canvas.PixelsPerMMX();
    const double ppmmY = canvas.PixelsPerMMY();
    picture->SetWidth(ppmmX > 0 ? picture->PictureWidth() / ppmmX : picture->PictureWidth());
    picture->SetHeight(ppmmY > 0 ? picture->PictureHeight() / ppmmY : picture->PictureHeight());
    return picture;
}

void TFigureClipboard::SetSelectionRenderer(SelectionRenderer renderer)
{
    Renderer() = renderer;
}

void TFigureClipboard::SetSelectionFormats(SelectionFormats formats)
{
    Formats() = formats;
}

QString TFigureClipboard::SelectionText(const TEinzelEtikett &label)
{
    QStringList texts;
    for (int i = 0; i < label.FigureCount(); ++i)
        if (label.Figure(i).Selected())
            CollectTexts(label.Figure(i), texts);
    return texts.join(QLatin1Char('\n'));
}

std::unique_ptr<TFigure> TFigureClipboard::TextFigure(const QString &clipboardText,
                                                      const TEinzelEtikett &label) const
{
    // Normalized first, so the blank check sees the same text the figure gets; text of only blanks
    // and breaks gives no figure.
    const QString text = FigureText(clipboardText);
    if (text.trimmed().isEmpty())
        return nullptr;
    auto figure = std::make_unique<TText>(label.View());
    figure->SetText(text);
    // The styler runs before measuring, so the box is sized with the font the figure really
    // carries.
    if (m_textStyler)
        m_textStyler(*figure);

    // The box: the widest line and the lines' height at the font's size in
    // hundredths of a millimetre, with a little room, at most as wide as
    // the label (longer lines wrap there, and the box grows by their rows).
    double shownWidth = 100.0;
    // Without a document the text is sized and placed as on a 100 x 100 mm label.
    double shownHeight = 100.0;
    if (const TLabelDocument *document = label.Document()) {
        const QSizeF shown = ShownLabelSize(document->Stock());
        shownWidth = shown.width();
        shownHeight = shown.height();
    }
    constexpr double kUnitsPerMM = 100.0;
    const TFontDesc &desc = figure->Font();
    // Points to hundredths of a millimetre: size × 25.4 / 72 gives millimetres, × 100 the units,
    // e.g. 12 pt gives 423; at least 1 so a zero size still builds a font.
    const int em = std::max(1, int(std::lround(desc.size * 25.4 / 72.0 * kUnitsPerMM)));
    const FontService &fonts = FontService::Instance();
    const QFont font = fonts.MakeFont(desc, em);
    const double lineHeight = fonts.TextHeight(font) / kUnitsPerMM;
    const double room = 2.0;
    // The usable line length leaves 2 mm of room; it is at least 2 so a very narrow label still
    // gives a positive divisor below.
    const double maxLine = std::max(room, shownWidth - room);
    double widest = 0.0;
    int rows = 0;
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        const double width = fonts.TextWidth(font, line) / kUnitsPerMM;
        widest = std::max(widest, width);
        // Each line counts its wrapped rows, at least one even when empty, e.g. a 150 mm line with
        // maxLine 98 takes ceil(1.53) = 2 rows.
        rows += std::max(1, int(std::ceil(width / maxLine)));
    }
    figure->SetWidth(std::min(widest, maxLine) + room);
    figure->SetHeight(rows * lineHeight + room);
    // The position set is the middle of the label as shown.
    figure->SetX(shownWidth / 2);
    figure->SetY(shownHeight / 2);
    figure->Changed();
    return figure;
}

TFigureClipboard &TFigureClipboard::Instance()
{
    // Function-local static: the one instance, created on first use.
    static TFigureClipboard clipboard;
    return clipboard;
}

void TFigureClipboard::Install()
{
    // Registers the single instance as the clipboard the single labels use.
    TEinzelEtikett::SetClipboard(&Instance());
}

QByteArray TFigureClipboard::SelectionBlock(const TEinzelEtikett &label)
{
    TByteWriter bytes;
    TTypedFieldWriter out(bytes);
    // The selection's fields are closed by the filer's end marker, the terminator
    // TEtikettFiler::ReadFigureBlock reads to.
    label.SaveSelection(out);
    out.WriteMarker(TEtikettFiler::kEndMarker);
    return bytes.TakeData();
}

bool TFigureClipboard::CopyFigures(const TEinzelEtikett &label)
{
    // Returns before the clipboard is touched, so its old content stays.
    if (label.SelectionCount() == 0) {
        UiServices().Message(FilerText(kNoSelectionKey), IUiServices::MessageKind::Warning);
        return false;
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    QByteArray block;
    // A failing serialization ends the copy quietly with the clipboard unchanged.
    try {
        block = SelectionBlock(label);
    } catch (const std::exception &) {
        return false;
    }
    // setMimeData hands this object to the clipboard, which owns it from then on.
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), block);
    // The picture is offered as well; a failure there leaves the block alone.
    if (SelectionRenderer render = Renderer()) {
        try {
            const QImage picture = render(label);
            if (!picture.isNull())
                data->setImageData(picture);
        } catch (const std::exception &) {
        }
    }
    if (SelectionFormats formats = Formats()) {
        try {
            formats(label, *data);
        } catch (const std::exception &) {
        }
    }
    // Plain text is added only when some selected text figure has text.
    const QString text = SelectionText(label);
    if (!text.isEmpty())
        data->setText(text);
    clipboard->setMimeData(data);
    return true;
}

std::vector<std::unique_ptr<TFigure>> TFigureClipboard::PasteFigures(const TEinzelEtikett &label)
{
    const QMimeData *data = ClipboardData();
    if (!data)
        return {};
    // The wait cursor is held for the whole paste, decoding included.
    const TWaitCursor wait;
    const QString type = QString::fromLatin1(kMimeType);
    // The private block wins over any picture or text in the same data; a damaged block shows the
    // error and adds nothing, with no fall back to the other formats.
    if (data->hasFormat(type)) {
        const QByteArray block = data->data(type);
        try {
            return TEtikettFiler::ReadFigureBlock(block, label.View());
        } catch (const std::exception &) {
            UiServices().Message(FilerText(kCannotPasteKey), IUiServices::MessageKind::Error);
            return {};
        }
    }
    // A picture that is offered but cannot be read ends the paste with the same message; text is
    // not tried then.
    std::unique_ptr<TFigure> picture;
    try {
        picture = PictureFromMimeData(*data, label.View(), label.ViewCanvas());
    } catch (const std::exception &) {
        UiServices().Message(FilerText(kCannotPasteKey), IUiServices::MessageKind::Error);
        return {};
    }
    // Null means no picture format was offered, so text is the last option.
    if (!picture) {
        // Plain text of another program: a new text figure.
        std::vector<std::unique_ptr<TFigure>> figures;
        if (data->hasText())
            if (std::unique_ptr<TFigure> text = TextFigure(data->text(), label))
                figures.push_back(std::move(text));
        return figures;
    }
    // Fitted into 90 % of the label as shown (small pictures grow) and
    // centred on it.
    double shownWidth = picture->Width() / TBild32::kLabelShare;
    double shownHeight = picture->Height() / TBild32::kLabelShare;
    if (const TLabelDocument *document = label.Document()) {
        const QSizeF shown = ShownLabelSize(document->Stock());
        shownWidth = shown.width();
        shownHeight = shown.height();
    }
    // The fitted size replaces the millimetre size PictureFromMimeData gave.
    const QSizeF size =
        uLoadGraphics::FitInto(QSizeF(picture->Width(), picture->Height()),
                               QSizeF(shownWidth * TBild32::kLabelShare, shownHeight * TBild32::kLabelShare));
    picture->SetWidth(size.width());
    picture->SetHeight(size.height());
    picture->SetX(shownWidth / 2);
    picture->SetY(shownHeight / 2);
    picture->Changed();
    std::vector<std::unique_ptr<TFigure>> figures;
    figures.push_back(std::move(picture));
    return figures;
}

bool TFigureClipboard::CanPaste() const
{
    // The same formats PasteFigures takes, so the check agrees with what a paste can use.
    const QMimeData *data = ClipboardData();
    return data && (data->hasFormat(QString::fromLatin1(kMimeType)) || HasPicture(*data) ||
                    (data->hasText() && !data->text().trimmed().isEmpty()));
}
