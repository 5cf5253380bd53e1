/*
 * Builds the "Druckposition" dialog and its preview widget. The dialog keeps its own copy of the
 * stock and a TDruckPositionData. Each arrow button moves one offset by TDruckPositionData::kStep,
 * and then Refresh passes the described offsets to the two labels and the raw offsets to
 * TDruckPositionPreview, which repaints from its own copy of the stock. Testdruck gets a print
 * target from TPrinterSupport, asks for a file name or shows the platform print dialog, and hands
 * the target to PrintSheetOutline. PrintSheetOutline begins the job, draws the stock's sheet
 * through a TScaleCanvas shifted by the offsets, and ends the job. accept stores the offsets
 * before the dialog closes.
 */
#include "printing/dialogs/TDlgDruckPosition2.h"

#include "core/UiServices.h"
#include "document/FileDialogFilter.h"
#include "document/dialogs/TEtikettPreview.h"
#include "geometry/PrintContext.h"
#include "geometry/QPainterSurface.h"
#include "geometry/TScaleCanvas.h"
#include "printing/TPrintTarget.h"
#include "printing/TPrinterSupport.h"
#include "printing/dialogs/TQtPrinter.h"
#include "services/TLocalizer.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// --- preview -------------------------------------------------------------------

TDruckPositionPreview::TDruckPositionPreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pbVorschau"));
    setFixedSize(kBoxSize, kBoxSize);
}

// The stock is copied into the widget's own optional, so later paints do not depend on the
// caller's object. nullptr leaves the optional empty, and Render then draws arrows on white.
void TDruckPositionPreview::SetStock(const TEtikett *stock)
{
    // Resetting first means a nullptr after a real stock leaves no old sheet behind.
    m_stock.reset();
    if (stock) {
        m_stock.emplace();
        m_stock->Assign(*stock);
    }
    update();
}

// Render uses only the signs of the offsets to choose arrows, never their sizes.
void TDruckPositionPreview::SetOffsets(double x, double y)
{
    m_x = x;
    m_y = y;
    update();
}

namespace {

// One arrow from the centre in direction (dx, dy), a unit step along an axis.
void DrawArrow(QPainter &p, int dx, int dy)
{
    // Worked case with kBoxSize 120 and kArrowLength 30, so c = 60. For dx=1, dy=0 the points are
    // back (58,60) and ahead (92,60). The strip becomes x 58, y 52, width 35, height 16. The tip
    // is at (90,60), and the barbs run to (80,64) and (80,56).
    const int c = TDruckPositionPreview::kBoxSize / 2;
    const int len = TDruckPositionPreview::kArrowLength;
    // The strip under the arrow: 16 pixels wide, from 2 pixels behind the
    // centre to 32 pixels ahead.
    const QPoint back(c - 2 * dx, c - 2 * dy);
    const QPoint ahead(c + (len + 2) * dx, c + (len + 2) * dy);
    // normalized() keeps the width and height positive for the negative directions. For example,
    // dx=-1 gives back (62,60) and ahead (28,60).
    QRect strip = QRect(back, ahead).normalized();
    if (dx != 0)
        strip = QRect(strip.left(), c - 8, strip.width(), 16);
    else
        strip = QRect(c - 8, strip.top(), 16, strip.height());
    // The white strip keeps the red arrow readable on top of the sheet image.
    p.fillRect(strip, Qt::white);

    QPen pen(QColor(255, 0, 0), 2);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    const QPoint tip(c + len * dx, c + len * dy);
    p.drawLine(QPoint(c, c), tip);
    // Barbs: from the tip back to the point 10 pixels behind it, 4 pixels to
    // either side.
    const QPoint behind(tip.x() - 10 * dx, tip.y() - 10 * dy);
    // For an axis-aligned unit step, swapping dx and dy gives the perpendicular direction. The two
    // barbs therefore spread across the shaft.
    const QPoint side(4 * dy, 4 * dx);
    p.drawLine(tip, behind + side);
    p.drawLine(tip, behind - side);
}

} // namespace

// Static, so the image depends only on the arguments. paintEvent passes the widget's fields.
// Without a stock the base image is a white 120 x 120 RGB32 box.
QImage TDruckPositionPreview::Render(const TEtikett *stock, double x, double y)
{
    QImage image;
    if (stock) {
        image = TEtikettPreview::Render(*stock, kBoxSize);
    } else {
        image = QImage(kBoxSize, kBoxSize, QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    QPainter p(&image);
    // A zero offset draws no arrow. Positive y points down because image rows grow downward, so y
    // = 0.5 draws the downward arrow.
    if (x != 0.0)
        DrawArrow(p, x > 0 ? 1 : -1, 0);
    if (y != 0.0)
        DrawArrow(p, 0, y > 0 ? 1 : -1);
    return image;
}

void TDruckPositionPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, Render(m_stock ? &*m_stock : nullptr, m_x, m_y));
}

// --- the sheet outline on a printer ----------------------------------------------

namespace {

// A PrintContext that reports only a fixed printable-area offset, taken here from
// target.Offsets().
class TOffsetContext : public PrintContext {
public:
    explicit TOffsetContext(QPoint offset) : m_offset(offset) {}
    QPoint PrintableAreaOffset() const override { return m_offset; }

private:
    QPoint m_offset;
};

} // namespace

// Page size and orientation must be set before Begin. If Begin fails, errorText receives
// target.ErrorText() and End is not called.
bool PrintSheetOutline(const TEtikett &stock, double offsetX, double offsetY, TPrintTarget &target,
                       QString *errorText)
{
    target.SetPageSizeMM(QSizeF(stock.PageWidth(), stock.PageHeight()));
    target.SetOrientation(stock.Landscape());
    if (!target.Begin(QCoreApplication::applicationName())) {
        if (errorText)
            *errorText = target.ErrorText();
        return false;
    }
    {
        // The inner scope destroys the surface, context and canvas before target.End runs. A
        // target that needs a file name is drawn as a PDF surface.
        const SurfaceTarget kind = target.NeedsFileName() ? SurfaceTarget::Pdf : SurfaceTarget::Printer;
        QPainterSurface surface(target.Painter(), kind);
        TOffsetContext context(target.Offsets());
        TScaleCanvas canvas(&surface);
        canvas.SetPrinter(&context);
        canvas.InitForDevice(TCustomScaler::kPrinterDevice);
        // The user's correction, in mm, narrowed to the canvas's float offsets.
        canvas.SetOffsetX(float(offsetX));
        canvas.SetOffsetY(float(offsetY));
        stock.DrawSheet(canvas);
        canvas.SetPrinter(nullptr);
    }
    // End's result becomes the function's result, and its error text goes straight to the caller.
    return target.End(errorText);
}

// --- the dialog ------------------------------------------------------------------

TDlgDruckPosition2::TDlgDruckPosition2(const TEtikett *stock, QWidget *parent)
    : QDialog(parent), m_data(stock && stock->Landscape())
{
    // The stock is copied, so the caller's object may go away. m_data was built from its landscape
    // flag, which is false when there is no stock.
    if (stock) {
        m_stock.emplace();
        m_stock->Assign(*stock);
    }
    setObjectName(QStringLiteral("DlgDruckPosition2"));
    setWindowTitle(QStringLiteral("Druckposition"));

    auto *xBox = new QGroupBox(QStringLiteral("waagrechte Verschiebung"), this);
    xBox->setObjectName(QStringLiteral("gbWaagrecht"));
    m_xText = new QLabel(xBox);
    m_xText->setObjectName(QStringLiteral("lblWaagrecht"));
    (new QVBoxLayout(xBox))->addWidget(m_xText);
    auto *yBox = new QGroupBox(QStringLiteral("senkrechte Verschiebung"), this);
    yBox->setObjectName(QStringLiteral("gbSenkrecht"));
    m_yText = new QLabel(yBox);
    m_yText->setObjectName(QStringLiteral("lblSenkrecht"));
    (new QVBoxLayout(yBox))->addWidget(m_yText);

    // Auto-repeat makes a held arrow button emit clicked again and again, so the offset keeps
    // stepping.
    auto arrow = [this](const char *name, const char *hint, Qt::ArrowType type) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setArrowType(type);
        b->setToolTip(QString::fromUtf8(hint));
        b->setAutoRepeat(true);
        return b;
    };
    m_left = arrow("btnLinks", "0,5 mm nach links", Qt::LeftArrow);
    m_right = arrow("btnRechts", "0,5 mm nach rechts", Qt::RightArrow);
    m_up = arrow("btnOben", "0,5 mm nach oben", Qt::UpArrow);
    m_down = arrow("btnUnten", "0,5 mm nach unten", Qt::DownArrow);
    connect(m_left, &QToolButton::clicked, this, &TDlgDruckPosition2::StepLeft);
    connect(m_right, &QToolButton::clicked, this, &TDlgDruckPosition2::StepRight);
    connect(m_up, &QToolButton::clicked, this, &TDlgDruckPosition2::StepUp);
    connect(m_down, &QToolButton::clicked, this, &TDlgDruckPosition2::StepDown);
    auto *pad = new QGridLayout;
    pad->addWidget(m_up, 0, 1);
    pad->addWidget(m_left, 1, 0);
    pad->addWidget(m_right, 1, 2);
    pad->addWidget(m_down, 2, 1);

    m_preview = new TDruckPositionPreview(this);
    m_preview->SetStock(m_stock ? &*m_stock : nullptr);

    // With auto-default off, Enter does not start a test print; it reaches OK, which is the
    // default button.
    m_test = new QPushButton(QStringLiteral("&Testdruck"), this);
    m_test->setObjectName(QStringLiteral("btnTestdruck"));
    m_test->setAutoDefault(false);
    // The lambda drops Testdruck's bool result, which a slot could not return anyway.
    connect(m_test, &QPushButton::clicked, this, [this] { Testdruck(); });

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OkButton()->setText(QStringLiteral("OK"));
    OkButton()->setObjectName(QStringLiteral("btnOK"));
    OkButton()->setDefault(true);
    CancelButton()->setText(QStringLiteral("Abbrechen"));
    CancelButton()->setObjectName(QStringLiteral("btnAbbrechen"));
    m_buttons->addButton(m_test, QDialogButtonBox::ActionRole);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *texts = new QVBoxLayout;
    texts->addWidget(xBox);
    texts->addWidget(yBox);
    texts->addLayout(pad);
    texts->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addLayout(texts, 1);
    row->addWidget(m_preview, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_buttons);

    // Labels and preview are filled from the initial m_data before Loaded runs.
    Refresh();
    Loaded();
}

TDlgDruckPosition2::~TDlgDruckPosition2() = default;

void TDlgDruckPosition2::Install()
{
    // The registered factory builds the dialog without a stock and without a parent.
    RegisterLocalizedForm(QStringLiteral("TDlgDruckPosition2"), [] { return new TDlgDruckPosition2; });
}

QPushButton *TDlgDruckPosition2::OkButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

QPushButton *TDlgDruckPosition2::CancelButton() const
{
    return m_buttons->button(QDialogButtonBox::Cancel);
}

void TDlgDruckPosition2::Localize()
{
    // The offset texts come from DescribeX and DescribeY, so a language change only needs a
    // Refresh.
    Refresh();
}

void TDlgDruckPosition2::Refresh()
{
    m_xText->setText(m_data.DescribeX());
    m_yText->setText(m_data.DescribeY());
    m_preview->SetOffsets(m_data.OffsetX(), m_data.OffsetY());
}

void TDlgDruckPosition2::StepLeft()
{
    m_data.SetOffsetX(m_data.OffsetX() - TDruckPositionData::kStep);
    Refresh();
}

void TDlgDruckPosition2::StepRight()
{
    m_data.SetOffsetX(m_data.OffsetX() + TDruckPositionData::kStep);
    Refresh();
}

void TDlgDruckPosition2::StepUp()
{
    // Up subtracts from Y and down adds to it. This matches the preview, where a positive Y draws
    // the downward arrow.
    m_data.SetOffsetY(m_data.OffsetY() - TDruckPositionData::kStep);
    Refresh();
}

void TDlgDruckPosition2::StepDown()
{
    m_data.SetOffsetY(m_data.OffsetY() + TDruckPositionData::kStep);
    Refresh();
}

bool TDlgDruckPosition2::Testdruck()
{
    // Without a stock there is no sheet to draw: the user gets an information message and nothing
    // is printed.
    if (!m_stock) {
        UiServices().Message(Localizer().GetText(QStringLiteral("IDS_DLGPOSDRUCKMSG6")),
                             IUiServices::MessageKind::Information);
        return false;
    }
    TPrinterSupport &ps = TPrinterSupport::Instance();
    // The current printer's orientation is set from the stock before the target is created.
    ps.Current().SetLandscape(m_stock->Landscape());
    std::unique_ptr<TPrintTarget> target = ps.CreatePrintTarget();
    // A missing target ends the test without a message.
    if (!target)
        return false;
    if (target->NeedsFileName()) {
        IUiServices::SaveRequest request;
        request.caption = Localizer().GetText(QStringLiteral("IDS_PRINTPDFCAPTION"));
        request.fileName = QStringLiteral("Testdruck.pdf");
        request.filter = QtFileDialogFilter(Localizer().GetText(QStringLiteral("IDS_PRINTPDFFILTER")));
        request.defaultSuffix = QStringLiteral("pdf");
        const QString name = UiServices().SaveFileName(request);
        // An empty name means the save dialog was cancelled.
        if (name.isEmpty())
            return false;
        target->SetFileName(name);
    } else if (auto *qt = dynamic_cast<TQtPrintTarget *>(target.get())) {
        // The platform's print dialog on the current printer.
        QPrintDialog dialog(&qt->Device(), this);
        // Print-to-file is switched off, so the job goes to the chosen device.
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // The accepted dialog may have changed the device's settings, so the current printer is
        // told about it.
        if (auto *printer = dynamic_cast<TQtPrinter *>(&ps.Current()))
            printer->DeviceSettingsChanged();
    }
    QString error;
    if (!PrintSheetOutline(*m_stock, m_data.OffsetX(), m_data.OffsetY(), *target, &error)) {
        // A failed job reports PrintSheetOutline's error text as an error message.
        UiServices().Message(error, IUiServices::MessageKind::Error);
        return false;
    }
    return true;
}

void TDlgDruckPosition2::accept()
{
    // Only OK stores the offsets. Cancel goes through reject and leaves them unsaved.
    m_data.SaveOffsets();
    QDialog::accept();
}

bool TDlgDruckPosition2::Execute(const TEtikett *stock, QWidget *parent)
{
    // The dialog lives on the stack for one modal run. The result is true only when accept ran.
    TDlgDruckPosition2 dialog(stock, parent);
    return dialog.exec() == QDialog::Accepted;
}
