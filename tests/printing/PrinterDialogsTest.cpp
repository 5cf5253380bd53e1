// The printer windows offscreen: the print position preview and dialog with
// its test print, the print dialogs' printer handling and print style, the
// printer choice, and the English texts of all of them.
#include "TestSupport.h"
#include "core/Paths.h"
#include "document/TEtikett.h"
#include "document/dialogs/TEtikettPreview.h"
#include "printing/TPrinterSupport.h"
#include "printing/dialogs/PrinterCommands.h"
#include "printing/dialogs/TDlgDruckPosition2.h"
#include "printing/dialogs/TDlgPdfAufloesung.h"
#include "printing/dialogs/TDlgSelPrinter.h"
#include "printing/dialogs/TZKDruckDlg.h"
#include "services/LanguageFile.h"
#include "services/SettingsNames.h"
#include "services/TLocalizer.h"
#include "services/TZKRegIniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTransform>
#include <gtest/gtest.h>

namespace {

// Derives every descriptive text from the name. For example, "Laser" gives "Laser Modell", "Raum
// Laser" and "Kommentar Laser", which the print dialog's labels are compared against.
TPrinterDescription Printer(const char *name, bool isDefault = false)
{
    TPrinterDescription d;
    d.name = QString::fromUtf8(name);
    d.isDefault = isDefault;
    d.makeAndModel = QString::fromUtf8(name) + QStringLiteral(" Modell");
    d.location = QStringLiteral("Raum ") + QString::fromUtf8(name);
    d.description = QStringLiteral("Kommentar ") + QString::fromUtf8(name);
    return d;
}

// Each test sees Tinte as the default and Laser, plus the PDF printer. TearDown erases the Drucker
// section and the three printers' option sections so that stored offsets, styles and angles do not
// carry into the next test.
class PrinterDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        TPrinterSupport::ResetInstance(std::make_unique<TListPrinterSource>(
            QList<TPrinterDescription>{Printer("Tinte", true), Printer("Laser")}));
    }
    void TearDown() override
    {
        TPrinterSupport::Free();
        Settings().EraseSection(RegSection::Drucker);
        for (const char *name : {"PDF", "Laser", "Tinte"})
            Settings().EraseSection(TPrinterSupport::OptionSection(QString::fromUtf8(name)));
    }
    TPrinterSupport &ps() { return TPrinterSupport::Instance(); }

    // Takes the place of message boxes, file dialogs and questions. Tests queue answers and file
    // names on scripted.ui and read back what was shown or asked.
    ScopedScriptedUi scripted;
};

// A sheet with one label that leaves a margin all round.
TEtikett SmallLabelStock()
{
    // The label is 100 × 60 mm at 55 mm from the left and 100 mm from the top, so its outline lies
    // well inside the sheet on every side.
    TEtikett s;
    s.SetDefaults();
    s.SetLabelWidth(100);
    s.SetLabelHeight(60);
    s.SetMarginLeft(55);
    s.SetMarginTop(100);
    return s;
}

bool IsRed(QRgb c)
{
    // The loose thresholds still count antialiased arrow pixels as red, while black, grey and
    // white pixels of the sheet drawing never pass.
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

// The red pixels of an image.
QList<QPoint> RedPixels(const QImage &image)
{
    QList<QPoint> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsRed(image.pixel(x, y)))
                out << QPoint(x, y);
    return out;
}

QRect Bounds(const QList<QPoint> &points)
{
    // Starts as a null rectangle; uniting with a null rectangle yields the other one, so the first
    // point gives a 1 × 1 box. An empty list returns a null rectangle.
    QRect r;
    for (const QPoint &p : points)
        r = r.united(QRect(p, QSize(1, 1)));
    return r;
}

} // namespace

// --- the preview --------------------------------------------------------------

TEST(DruckPositionPreview, ArrowsPointWhereThePrintMoves)
{
    // With no correction, the position preview must be exactly the plain 120-pixel sheet preview.
    const TEtikett stock = SmallLabelStock();
    // No correction: no arrow, only the sheet.
    EXPECT_EQ(TDruckPositionPreview::Render(&stock, 0, 0), TEtikettPreview::Render(stock, 120));
    // Without a stock and without a correction, nothing red is drawn.
    EXPECT_TRUE(RedPixels(TDruckPositionPreview::Render(nullptr, 0, 0)).isEmpty());

    struct Case {
        double x, y;
        QRect area; // every red pixel lies in it
        QPoint tip; // red
    };
    // From the centre (60, 60): 30 pixels long, 2 wide, barbs 4 to either side.
    const Case cases[] = {
        {1.5, 0, QRect(QPoint(59, 55), QPoint(91, 65)), QPoint(89, 60)},
        {-0.5, 0, QRect(QPoint(29, 55), QPoint(61, 65)), QPoint(31, 60)},
        {0, 2, QRect(QPoint(55, 59), QPoint(65, 91)), QPoint(60, 89)},
        {0, -2, QRect(QPoint(55, 29), QPoint(65, 61)), QPoint(60, 31)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // Each direction is drawn once without a stock and once with one, so the arrow must not
        // depend on the sheet drawing.
        for (const TEtikett *s : {static_cast<const TEtikett *>(nullptr), &stock}) {
            const QImage image = TDruckPositionPreview::Render(s, c.x, c.y);
            const QList<QPoint> red = RedPixels(image);
            ASSERT_FALSE(red.isEmpty());
            EXPECT_TRUE(c.area.contains(Bounds(red))) << Bounds(red).x() << "," << Bounds(red).y() << " "
                                                      << Bounds(red).width() << "x" << Bounds(red).height();
            // Long: about 30 pixels along the direction, barbs about 4 to the sides.
            const QRect b = Bounds(red);
            // Checks the shape: the long side is at least 29 pixels, and the short side is 8 to 11
            // pixels, which matches a 2-pixel shaft with 4-pixel barbs.
            EXPECT_GE(std::max(b.width(), b.height()), 29);
            EXPECT_LE(std::min(b.width(), b.height()), 11);
            EXPECT_GE(std::min(b.width(), b.height()), 8);
            EXPECT_TRUE(IsRed(image.pixel(c.tip)));
        }
    }
    // The strip under an arrow is cleared: the label's edge, which crosses
    // it, is gone there but stays outside the strip.
    const QImage plain = TEtikettPreview::Render(stock, 120);
    // A downward correction draws an arrow whose cleared strip spans x 52..67 and y 58..92.
    const QImage arrow = TDruckPositionPreview::Render(&stock, 0, 1);
    int changedOutside = 0, darkInStrip = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            const bool inStrip = x >= 52 && x < 68 && y >= 58 && y < 93;
            if (!inStrip && arrow.pixel(x, y) != plain.pixel(x, y))
                ++changedOutside;
            if (inStrip && !IsRed(arrow.pixel(x, y)) && arrow.pixel(x, y) != qRgb(255, 255, 255))
                ++darkInStrip;
        }
    // Pixels outside the strip must match the plain preview, and pixels inside it must be only red
    // or white.
    EXPECT_EQ(changedOutside, 0);
    EXPECT_EQ(darkInStrip, 0);
}

// --- the print position dialog ----------------------------------------------------

TEST_F(PrinterDialogs, PositionStepsOkSavesCancelDiscards)
{
    // Stores x = 2 and y = -1. In landscape on a 90-degree printer these show as "1 mm nach
    // rechts" for -1 and "2 mm nach unten" for 2, so the axes are swapped.
    Settings().WriteFloat(RegSection::Drucker, RegKey::OffsetX, 2);
    Settings().WriteFloat(RegSection::Drucker, RegKey::OffsetY, -1);
    TEtikett landscape = SmallLabelStock();
    landscape.SetLandscape(true);
    {
        TDlgDruckPosition2 dlg(&landscape);
        // Landscape on a printer turning by 90 degrees.
        EXPECT_EQ(dlg.XText()->text(), QStringLiteral("1 mm nach rechts"));
        EXPECT_EQ(dlg.YText()->text(), QStringLiteral("2 mm nach unten"));
        // One step is 0.5 mm, so rightwards changes from 1 to 1.5 mm. The OK case below shows that
        // this step lands on the stored y as -1.5.
        dlg.RightButton()->click();
        EXPECT_EQ(dlg.XText()->text(), QStringLiteral("1,5 mm nach rechts"));
        // Rejecting must leave both stored values as they were.
        dlg.reject();
    }
    EXPECT_EQ(Settings().ReadFloat(RegSection::Drucker, RegKey::OffsetX, 0), 2.0);
    EXPECT_EQ(Settings().ReadFloat(RegSection::Drucker, RegKey::OffsetY, 0), -1.0);
    {
        TDlgDruckPosition2 dlg(&landscape);
        dlg.RightButton()->click();
        dlg.OkButton()->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Settings().ReadFloat(RegSection::Drucker, RegKey::OffsetX, 0), 2.0);
    EXPECT_EQ(Settings().ReadFloat(RegSection::Drucker, RegKey::OffsetY, 0), -1.5);

    // Without a document: portrait terms, arrows only, no test print.
    Settings().EraseSection(RegSection::Drucker);
    TDlgDruckPosition2 none(nullptr);
    EXPECT_EQ(none.XText()->text(), QStringLiteral("keine Verschiebung"));
    EXPECT_EQ(none.YText()->text(), QStringLiteral("keine Verschiebung"));
    // Three steps left give 1.5 mm, and one step up gives 0.5 mm, which are the -1.5 and -0.5
    // passed to Render below.
    for (int i = 0; i < 3; ++i)
        none.LeftButton()->click();
    none.UpButton()->click();
    EXPECT_EQ(none.XText()->text(), QStringLiteral("1,5 mm nach links"));
    EXPECT_EQ(none.YText()->text(), QStringLiteral("0,5 mm nach oben"));
    // The grab is converted to RGB32 so that the comparison does not fail on a format difference
    // alone.
    const QImage shown = none.Preview()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, TDruckPositionPreview::Render(nullptr, -1.5, -0.5));
    // Without a document the test print fails with a message before any file name is asked for.
    EXPECT_FALSE(none.Testdruck());
    EXPECT_EQ(scripted.ui.Messages(), QStringList{QStringLiteral("Etikett nicht zugewiesen")});
    EXPECT_TRUE(scripted.ui.FileRequests().isEmpty());
}

namespace {

// The bounding box (in points) of every path pdftocairo's SVG draws.
std::optional<QRectF> SvgPathBounds(const QString &pdf, QString *problem)
{
    // Converts the PDF with pdftocairo into an SVG beside it and waits up to 60 seconds. It then
    // reads the numbers of each path's d attribute as x, y pairs and maps each pair through the
    // path's matrix transform. It grows one box over all of them, and on failure it returns
    // nullopt with the reason in problem.
    const QString svg = pdf + QStringLiteral(".svg");
    QProcess p;
    p.start(QStringLiteral("pdftocairo"), {QStringLiteral("-svg"), pdf, svg});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        *problem = QStringLiteral("pdftocairo failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return std::nullopt;
    }
    QFile f(svg);
    if (!f.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("no SVG");
        return std::nullopt;
    }
    const QString text = QString::fromUtf8(f.readAll());
    static const QRegularExpression pathRe(QStringLiteral("<path([^>]*)/?>"));
    static const QRegularExpression dRe(QStringLiteral("\\sd=\"([^\"]*)\""));
    static const QRegularExpression tRe(QStringLiteral("transform=\"matrix\\(([^)]*)\\)\""));
    static const QRegularExpression numRe(QStringLiteral("-?[0-9]*\\.?[0-9]+(?:e-?[0-9]+)?"));
    std::optional<QRectF> bounds;
    for (auto it = pathRe.globalMatch(text); it.hasNext();) {
        const QString attrs = it.next().captured(1);
        const auto d = dRe.match(attrs);
        if (!d.hasMatch())
            continue;
        QTransform t;
        // The transform is used only when its matrix has exactly six numbers; otherwise the
        // identity is kept.
        if (const auto m = tRe.match(attrs); m.hasMatch()) {
            QList<double> v;
            for (auto n = numRe.globalMatch(m.captured(1)); n.hasNext();)
                v << n.next().captured(0).toDouble();
            if (v.size() == 6)
                t = QTransform(v[0], v[1], v[2], v[3], v[4], v[5]);
        }
        QList<double> v;
        for (auto n = numRe.globalMatch(d.captured(1)); n.hasNext();)
            v << n.next().captured(0).toDouble();
        // Command letters are not matched by numRe, so only the coordinates remain. A trailing odd
        // number is dropped.
        for (qsizetype i = 0; i + 1 < v.size(); i += 2) {
            const QPointF pt = t.map(QPointF(v[i], v[i + 1]));
            bounds =
                bounds
                    ? QRectF(QPointF(std::min(bounds->left(), pt.x()), std::min(bounds->top(), pt.y())),
                             QPointF(std::max(bounds->right(), pt.x()), std::max(bounds->bottom(), pt.y())))
                    : QRectF(pt, pt);
        }
    }
    if (!bounds)
        *problem = QStringLiteral("no path in the SVG");
    return bounds;
}

} // namespace

TEST_F(PrinterDialogs, TestPrintToPdfShowsTheOutlineMovedByTheCorrection)
{
    RAVELIN_REQUIRE_TOOL(pdftocairo, "pdftocairo");
    // Painting on the PDF job gives no painter warning.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
            if (m.contains(QLatin1String("QPainter")) || m.contains(QLatin1String("Paint")))
                warnings << m;
        });
    // With the PDF printer current, each test print asks for a file name, which is taken from the
    // queued names.
    ps().SelectPrinter(ps().PdfPrinterName());
    QTemporaryDir dir;
    const TEtikett stock = SmallLabelStock();
    const QString plainPdf = dir.filePath(QStringLiteral("ohne.pdf"));
    const QString movedPdf = dir.filePath(QStringLiteral("mit"));
    {
        TDlgDruckPosition2 dlg(&stock);
        scripted.ui.QueueFileName(plainPdf);
        ASSERT_TRUE(dlg.Testdruck());
        // Four steps right make 2 mm and three steps down make 1.5 mm, the shifts checked on the
        // second PDF below.
        for (int i = 0; i < 4; ++i)
            dlg.StepRight();
        for (int i = 0; i < 3; ++i)
            dlg.StepDown();
        // The chosen name gets its suffix.
        scripted.ui.QueueFileName(movedPdf);
        ASSERT_TRUE(dlg.Testdruck());
        // A cancelled file dialog prints nothing.
        EXPECT_FALSE(dlg.Testdruck());
        // Rejecting discards the correction, so the OffsetX key must not exist afterwards.
        dlg.reject();
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, QStringList());
    EXPECT_TRUE(scripted.ui.Messages().isEmpty()) << qPrintable(scripted.ui.Messages().join('\n'));
    // The test print does not save the correction.
    EXPECT_FALSE(Settings().ValueExists(RegSection::Drucker, RegKey::OffsetX));

    QString problem;
    const auto plain = SvgPathBounds(plainPdf, &problem);
    ASSERT_TRUE(plain) << qPrintable(problem);
    const auto moved = SvgPathBounds(movedPdf + QStringLiteral(".pdf"), &problem);
    ASSERT_TRUE(moved) << qPrintable(problem);
    // Points per millimetre, about 2.835, so the 2 mm shift is about 5.67 pt and the 1.5 mm shift
    // about 4.25 pt.
    const double pt = 72.0 / 25.4;
    // The sheet's outline starts at the page corner; the correction moves it
    // 2 mm right and 1.5 mm down (the page clips what leaves it).
    EXPECT_NEAR(plain->left(), 0.0, 0.5);
    EXPECT_NEAR(plain->top(), 0.0, 0.5);
    EXPECT_NEAR(moved->left() - plain->left(), 2.0 * pt, 0.5);
    EXPECT_NEAR(moved->top() - plain->top(), 1.5 * pt, 0.5);
}

TEST_F(PrinterDialogs, TestPrintFailureIsShown)
{
    ps().SelectPrinter(ps().PdfPrinterName());
    const TEtikett stock = SmallLabelStock();
    TDlgDruckPosition2 dlg(&stock);
    // The folder does not exist, so the PDF job cannot start: one message is shown and no file is
    // left.
    scripted.ui.QueueFileName(QStringLiteral("/nicht/da/test.pdf"));
    EXPECT_FALSE(dlg.Testdruck());
    ASSERT_EQ(scripted.ui.Messages().size(), 1);
    EXPECT_FALSE(QFile::exists(QStringLiteral("/nicht/da/test.pdf")));
}

// --- the print dialogs ---------------------------------------------------------------

TEST_F(PrinterDialogs, CancelRestoresThePrinterOkKeepsTheChoice)
{
    // Tinte is current as the default printer; its 1200 DPI and landscape must survive a cancelled
    // dialog.
    auto &tinte = static_cast<TDescribedPrinter &>(ps().Current());
    tinte.SetDpi(1200); // set in the printer's properties earlier
    tinte.SetLandscape(true);
    {
        TZKDruckDlg dlg;
        // Tinte and Laser come first, and the PDF printer comes third.
        EXPECT_EQ(dlg.PrinterList()->count(), 3);
        EXPECT_EQ(dlg.PrinterList()->itemText(2), QStringLiteral("PDF"));
        EXPECT_EQ(dlg.PrinterList()->currentIndex(), 0);
        EXPECT_EQ(dlg.TypeLabel()->text(), QStringLiteral("Tinte Modell"));
        dlg.PrinterList()->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // signal is emitted by hand to make the dialog switch printers.
        Q_EMIT dlg.PrinterList()->activated(1);
        EXPECT_EQ(ps().DeviceName(), QStringLiteral("Laser"));
        EXPECT_EQ(dlg.TypeLabel()->text(), QStringLiteral("Laser Modell"));
        EXPECT_EQ(dlg.PlaceLabel()->text(), QStringLiteral("Raum Laser"));
        EXPECT_EQ(dlg.CommentLabel()->text(), QStringLiteral("Kommentar Laser"));
        dlg.CancelButton()->click();
    }
    EXPECT_EQ(ps().DeviceName(), QStringLiteral("Tinte"));
    EXPECT_EQ(ps().Dpi(), 1200);
    EXPECT_TRUE(ps().Current().Landscape());

    // The Laser's stored scanline option is true, so switching to it must check the box even
    // though Tinte's is unchecked.
    Settings().WriteBool(TPrinterSupport::OptionSection(QStringLiteral("Laser")), RegKey::UseBMPScanlines,
                         true);
    TDruckDlgChoice choice;
    {
        TZKDruckDlg dlg;
        dlg.SetChoice(choice);
        // Nothing selected in the design: "Markierung" is not offered.
        EXPECT_FALSE(dlg.SelectionButton()->isEnabled());
        EXPECT_FALSE(dlg.ScanlinesBox()->isChecked());
        Q_EMIT dlg.PrinterList()->activated(1);
        EXPECT_TRUE(dlg.ScanlinesBox()->isChecked()); // the Laser's own option
        dlg.ScanlinesBox()->setChecked(false);
        // 150 copies end up as 99 in the choice.
        dlg.CopiesEdit()->setValue(150);
        dlg.OkButton()->click();
        choice = dlg.Choice();
    }
    EXPECT_EQ(ps().DeviceName(), QStringLiteral("Laser"));
    EXPECT_EQ(choice.copies, 99);
    EXPECT_FALSE(choice.selectedOnly);
    EXPECT_FALSE(choice.bitmapsZeilenweise);
    // OK writes the unchecked box back into the Laser's own option section.
    EXPECT_FALSE(Settings().ReadBool(TPrinterSupport::OptionSection(QStringLiteral("Laser")),
                                     RegKey::UseBMPScanlines, true));
    // With a selection the range can be chosen.
    choice.selectionAvailable = true;
    choice.selectedOnly = true;
    TZKDruckDlg dlg;
    dlg.SetChoice(choice);
    EXPECT_TRUE(dlg.SelectionButton()->isChecked());
    EXPECT_TRUE(dlg.Choice().selectedOnly);
}

TEST_F(PrinterDialogs, PrintStyleIsAskedOnceAndStored)
{
    const QString tinte = TPrinterSupport::OptionSection(QStringLiteral("Tinte"));
    const QString laser = TPrinterSupport::OptionSection(QStringLiteral("Laser"));
    // The first dialog asks about Tinte while it is built. "Yes" stores style 0 (inkjet) at once;
    // the default of 2 in the reads only shows whether a value exists.
    scripted.ui.QueueAnswer(IUiServices::Answer::Yes);
    {
        TRVLDruckDlg dlg;
        ASSERT_EQ(scripted.ui.Asked().size(), 1);
        EXPECT_EQ(scripted.ui.Asked()[0].call, QStringLiteral("Question"));
        EXPECT_EQ(scripted.ui.Asked()[0].text,
                  QStringLiteral("Ist der Drucker Tinte Modell ein Tintenstrahldrucker?"));
        // Stored at once, before OK.
        EXPECT_EQ(Settings().ReadInteger(tinte, RegKey::Druckstil, 2), 0);
        EXPECT_TRUE(dlg.InkjetButton()->isChecked());

        // Another printer not asked yet: "No" makes it a laser printer.
        scripted.ui.QueueAnswer(IUiServices::Answer::No);
        // Laser has no stored style, so switching to it asks again; "No" stores 1 and selects the
        // laser style, which draws offscreen.
        Q_EMIT dlg.PrinterList()->activated(1);
        EXPECT_EQ(Settings().ReadInteger(laser, RegKey::Druckstil, 2), 1);
        EXPECT_TRUE(dlg.LaserButton()->isChecked());
        EXPECT_TRUE(dlg.Choice().UseOffscreen());
        dlg.CancelButton()->click();
    }
    // Tinte's style is already stored, so the second dialog asks nothing. Choosing laser and
    // pressing OK overwrites Tinte's 0 with 1.
    scripted.ui.ClearRecords();
    {
        TRVLDruckDlg dlg;
        EXPECT_TRUE(scripted.ui.Asked().isEmpty());
        EXPECT_TRUE(dlg.InkjetButton()->isChecked());
        dlg.LaserButton()->setChecked(true);
        dlg.OkButton()->click();
        EXPECT_TRUE(dlg.Choice().UseOffscreen());
    }
    EXPECT_EQ(Settings().ReadInteger(tinte, RegKey::Druckstil, 2), 1);
}

// --- the printer choice ------------------------------------------------------------

TEST_F(PrinterDialogs, PrinterChoiceAndLandscapeAngle)
{
    // A row change selects the printer at once. The landscape angle is kept per printer, with 90
    // as the default, and is written to that printer's option section as soon as a button is
    // clicked.
    TDlgSelPrinter dlg;
    EXPECT_EQ(dlg.PrinterList()->count(), 3);
    EXPECT_EQ(dlg.PrinterList()->item(2)->text(), QStringLiteral("PDF"));
    EXPECT_EQ(dlg.PrinterList()->currentRow(), 0);
    EXPECT_TRUE(dlg.Angle90Button()->isChecked());
    dlg.PrinterList()->setCurrentRow(1);
    EXPECT_EQ(ps().DeviceName(), QStringLiteral("Laser"));
    dlg.Angle270Button()->click();
    EXPECT_EQ(ps().LandscapeAngle(), 270);
    EXPECT_EQ(
        Settings().ReadInteger(QStringLiteral("Druckoption\\Laser"), QStringLiteral("Querformatwinkel"), 0),
        270);
    // The other printer keeps its own angle.
    dlg.PrinterList()->setCurrentRow(0);
    EXPECT_EQ(ps().DeviceName(), QStringLiteral("Tinte"));
    EXPECT_TRUE(dlg.Angle90Button()->isChecked());
    EXPECT_EQ(ps().LandscapeAngle(), 90);
    dlg.PrinterList()->setCurrentRow(1);
    EXPECT_TRUE(dlg.Angle270Button()->isChecked());
    dlg.OkButton()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(PrinterDialogs, PdfPropertiesChooseTheResolution)
{
    ps().SelectPrinter(ps().PdfPrinterName());
    // The zero timer fires inside the modal dialog's event loop. It finds the active
    // TDlgPdfAufloesung, checks the DPI button by index and presses OK or Cancel.
    auto answer = [](int button, bool ok) {
        QTimer::singleShot(0, [button, ok] {
            auto *dlg = qobject_cast<TDlgPdfAufloesung *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dlg);
            dlg->DpiButton(button)->setChecked(true);
            (ok ? dlg->OkButton() : dlg->CancelButton())->click();
        });
    };
    int changed = 0;
    // Counts printer change signals; accepting a new resolution must emit exactly one.
    QObject::connect(&ps(), &TPrinterSupport::CurrentPrinterChanged, [&changed] { ++changed; });
    // Button 2 gives 1200 DPI, which must reach both the print target and the stored Aufloesung
    // value.
    answer(2, true);
    EXPECT_TRUE(ShowPrinterProperties(nullptr));
    EXPECT_EQ(ps().Dpi(), 1200);
    EXPECT_EQ(ps().CreatePrintTarget()->Dpi(), 1200);
    EXPECT_EQ(Settings().ReadInteger(QStringLiteral("Druckoption\\PDF"), QStringLiteral("Aufloesung"), 0),
              1200);
    EXPECT_EQ(changed, 1);
    // Cancelling returns false and keeps 1200 DPI.
    answer(0, false);
    EXPECT_FALSE(ShowPrinterProperties(nullptr));
    EXPECT_EQ(ps().Dpi(), 1200);
    // A printer of the list has no properties dialog of ours.
    ps().SelectPrinter(QStringLiteral("Laser"));
    EXPECT_FALSE(ShowPrinterProperties(nullptr));
}

// --- English texts ----------------------------------------------------------------------

TEST(PrinterDialogTexts, EveryWindowTextHasItsEnglishText)
{
    // The English language file is decoded before it is parsed as an ini file, so its sections can
    // be compared key by key.
    QFile f(QDir::cleanPath(RAVELIN_TEST_DATA "/../../data/ravelin_eng.lng"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TMyMemIniFile eng;
    eng.LoadFromStream(LanguageFile::DecodeText(f.readAll()).toUtf8());

    ScopedScriptedUi scripted; // the print style question is answered "No"
    QTemporaryDir languages;
    // Points the program data at an empty temporary folder while the dialogs' texts are collected.
    Paths::SetProgramDataDir(languages.path());
    TPrinterSupport::ResetInstance(nullptr);
    {
        // While this localizer with "/RESWRITE" exists, each dialog created below leaves its texts
        // in the localizer's dump, one section per dialog class.
        TLocalizer dump({QStringLiteral("/RESWRITE")});
        delete new TZKDruckDlg;
        delete new TRVLDruckDlg;
        delete new TDlgSelPrinter;
        delete new TDlgDruckPosition2;
        delete new TDlgPdfAufloesung;
        const TMyMemIniFile all = dump.DumpContents();
        for (const char *section :
             {"TZKDruckDlg", "TRVLDruckDlg", "TDlgSelPrinter", "TDlgDruckPosition2", "TDlgPdfAufloesung"}) {
            QStringList dumped = all.ReadSection(QString::fromLatin1(section));
            QStringList english = eng.ReadSection(QString::fromLatin1(section));
            // Sorting makes the comparison ignore key order.
            dumped.sort();
            english.sort();
            // A non-empty dump keeps the test from passing when a dialog registered no texts and
            // the English section is also missing.
            EXPECT_FALSE(dumped.isEmpty()) << section;
            EXPECT_EQ(dumped, english) << section;
        }
    }
    // Without a fixture, the test frees the printer instance, erases the PDF option section and
    // clears the data folder itself.
    TPrinterSupport::Free();
    Settings().EraseSection(TPrinterSupport::OptionSection(QStringLiteral("PDF")));
    Paths::SetProgramDataDir(QString());
}
