// The document: its list of designs, stock changes and the questions of
// saving and closing, answered by scripted UI services.
#include "FilerTestSupport.h"
#include "LabelTestSupport.h"
#include "TestSupport.h"
#include "core/DialogRegistry.h"
#include "document/FileDialogFilter.h"
#include "document/TDocument.h"
#include "document/TEinzelEtikett.h"
#include "figures/TFigureGroup.h"
#include "figures/TRechteck.h"
#include "services/SettingsNames.h"
#include "services/TZKRegIniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Answer = IUiServices::Answer;

// What the window was told.
class TRecordingObserver : public TDocumentObserver {
public:
    // Keeps only the latest enable state of the add and delete design commands, so a test reads
    // what the window was told after its last call.
    void DesignCommandsEnabled(bool add, bool del) override
    {
        canAdd = add;
        canDelete = del;
    }
    void CurrentDesignChanged(int index) override { current = index; }
    void BackSideChecked(bool on) override { backSideChecked = on; }
    void RotatedChecked(bool on) override { rotatedChecked = on; }
    void StockChanged(double w, double h, bool backSide, bool rotated) override
    {
        shownWidth = w;
        shownHeight = h;
        showBackSide = backSide;
        showRotated = rotated;
    }
    void ZoomTo(const TMMRect &rect) override { zoom = rect; }
    void FileNameChanged(const QString &name) override { caption = name; }

    bool canAdd = false;
    bool canDelete = false;
    // Starts at -2, a value no design index takes, so a test can tell whether CurrentDesignChanged
    // arrived at all.
    int current = -2;
    bool backSideChecked = false;
    bool rotatedChecked = false;
    double shownWidth = 0.0;
    double shownHeight = 0.0;
    bool showBackSide = false;
    bool showRotated = false;
    TMMRect zoom;
    QString caption;
};

// Replaces the CD-ROM check for the lifetime of the guard.
class ScopedMediumQuery {
public:
    // The query is installed through a static setter on TDocument, so it applies to every
    // document. The destructor installs an empty query again, so tests that follow do not inherit
    // this one.
    explicit ScopedMediumQuery(TDocument::MediumQuery query) { TDocument::SetMediumQuery(std::move(query)); }
    ~ScopedMediumQuery() { TDocument::SetMediumQuery({}); }
};

// Labels are 50 x 40 mm. The tests below show that across times down labels bound how many designs
// a document may hold: 2 x 2 takes four designs, 1 x 1 only one.
TEtikett GridStock(int across, int down)
{
    TEtikett s;
    s.SetName(QStringLiteral("Raster %1 x %2").arg(across).arg(down));
    s.SetLabelWidth(50.0f);
    s.SetLabelHeight(40.0f);
    s.SetAcross(across);
    s.SetDown(down);
    return s;
}

// Places a 10 x 6 box at x, y. False adds it unselected; in the clipboard tests true selects the
// added figure.
void AddBox(TEinzelEtikett &label, double x, double y)
{
    auto r = std::make_unique<TRechteck>(nullptr);
    r->SetWidth(10.0);
    r->SetHeight(6.0);
    r->SetX(x);
    r->SetY(y);
    label.AddFigure(std::move(r), false);
    // Adding the box leaves an undo entry. Clearing it lets tests see undo counts that come only
    // from the step under test, such as a cloned design with none.
    label.ClearUndo();
}

// A document on the stock with the named designs, the first current, not
// modified.
std::unique_ptr<TDocument> DocumentWith(const TEtikett &stock, const QStringList &names)
{
    // Builds the document through the same calls a program would use. The final SetModified(false)
    // resets whatever those calls marked, so every test starts from an unmodified document.
    auto doc = std::make_unique<TDocument>();
    doc->Stock().Assign(stock);
    for (const QString &n : names)
        doc->AppendDesign(n);
    doc->SelectDesign(0);
    doc->SetModified(false);
    return doc;
}

QStringList NamesOf(const TDocument &doc)
{
    QStringList out;
    for (int i = 0; i < doc.DesignCount(); ++i)
        out << doc.DesignName(i);
    return out;
}

} // namespace

TEST(DocumentTest, NewDesignTakesTheSmallestFreeNumber)
{
    const struct {
        QStringList existing;
        QString next;
    } cases[] = {
        {{}, "Design 1"},
        {{"Design 1", "Design 3"}, "Design 2"},
        {{"Design 2"}, "Design 1"},
        {{"Design 1", "Design 2"}, "Design 3"},
        {{"Design 1", "design 2", "Design 2x"}, "Design 2"},
    };
    for (const auto &c : cases) {
        auto doc = DocumentWith(GridStock(3, 5), c.existing);
        // The last case shows that only names of exactly the form "Design N" take a number.
        // "design 2" differs in case and "Design 2x" has a suffix, so 2 is still free.
        EXPECT_EQ(doc->NextDesignName(), c.next) << c.existing.join(',').toStdString();
        ASSERT_TRUE(doc->AddDesign(false));
        EXPECT_EQ(doc->DesignName(doc->DesignCount() - 1), c.next);
        EXPECT_EQ(doc->CurrentDesign(), doc->DesignCount() - 1);
        // Adding the first design to an empty document is not a change. Each design after that is.
        EXPECT_EQ(doc->Modified(), doc->DesignCount() > 1);
    }
}

TEST(DocumentTest, NewDocumentHasOneEmptyDesignOnTheStoredStock)
{
    ScopedScriptedUi ui;
    // With no stored default, NewDocument falls back to the "Standard" stock of 1 x 1 labels.
    Settings().DeleteKey(RegSection::Standard, RegKey::Default);
    auto doc = TDocument::NewDocument();
    EXPECT_EQ(NamesOf(*doc), QStringList{"Design 1"});
    EXPECT_EQ(doc->CurrentDesign(), 0);
    EXPECT_FALSE(doc->Modified());
    EXPECT_FALSE(doc->HasFileName());
    EXPECT_EQ(doc->Stock().Name(), "Standard");

    // The default stock is 1 x 1: one design only.
    EXPECT_FALSE(doc->CanAddDesign());
    EXPECT_FALSE(doc->CanDeleteDesign());
    // The only label is already used, so AddDesign refuses without asking anything.
    EXPECT_FALSE(doc->AddDesign(true));
    EXPECT_EQ(doc->DesignCount(), 1);
    EXPECT_TRUE(ui.ui.Asked().isEmpty());

    // Stores a 2 x 1 stock as the default for the next NewDocument, then deletes the key again at
    // once, so later tests see no stored stock.
    GridStock(2, 1).WriteToSettings(Settings(), RegSection::Standard, RegKey::Default);
    auto wide = TDocument::NewDocument();
    Settings().DeleteKey(RegSection::Standard, RegKey::Default);
    TRecordingObserver window;
    wide->SetObserver(&window);
    EXPECT_EQ(wide->Stock().Across(), 2);
    ASSERT_TRUE(wide->AddDesign(true));
    // The second design fills both labels, so the window disables adding and enables deleting.
    EXPECT_FALSE(window.canAdd);
    EXPECT_TRUE(window.canDelete);
    EXPECT_FALSE(wide->AddDesign(true));
    EXPECT_EQ(wide->DesignCount(), 2);
}

TEST(DocumentTest, AddingAsksToCopyOnlyWhenTheCurrentDesignHasFigures)
{
    ScopedScriptedUi ui;
    auto doc = DocumentWith(GridStock(3, 5), {"Design 1"});
    // The current design is empty, so nothing is asked and an empty design is appended.
    ASSERT_TRUE(doc->AddDesign(true));
    EXPECT_TRUE(ui.ui.Asked().isEmpty());
    EXPECT_TRUE(doc->Modified());

    // Yes: the figures are cloned, in order, without undo and selection.
    TEinzelEtikett &second = doc->Design(1);
    AddBox(second, 20.0, 30.0);
    AddBox(second, 40.0, 10.0);
    // The queued Yes answers the copy question that AddDesign asks because the current design now
    // holds two boxes.
    ui.ui.QueueAnswer(Answer::Yes);
    ASSERT_TRUE(doc->AddDesign(true));
    ASSERT_EQ(ui.ui.Asked().size(), 1);
    EXPECT_EQ(ui.ui.Asked()[0].text, "Sollen die aktuellen Elemente auf das neue Design kopiert werden?");
    TEinzelEtikett &third = doc->Design(2);
    ASSERT_EQ(doc->CurrentLabel(), &third);
    ASSERT_EQ(third.FigureCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // Different objects at the same positions: the figures were cloned, not shared.
        EXPECT_NE(&third.Figure(i), &second.Figure(i));
        EXPECT_EQ(third.Figure(i).X(), second.Figure(i).X());
        EXPECT_EQ(third.Figure(i).Y(), second.Figure(i).Y());
    }
    // Cloning leaves the new design with no undo history, unlike adding figures one by one.
    EXPECT_EQ(third.UndoCount(), 0);
    EXPECT_EQ(third.SelectionCount(), 0);
    EXPECT_TRUE(third.CheckInvariants().isEmpty());

    // No: an empty design.
    ui.ui.ClearRecords();
    ui.ui.QueueAnswer(Answer::No);
    ASSERT_TRUE(doc->AddDesign(true));
    EXPECT_EQ(ui.ui.Asked().size(), 1);
    EXPECT_EQ(doc->CurrentLabel()->FigureCount(), 0);

    // Loading adds designs without asking or copying.
    AddBox(*doc->CurrentLabel(), 5.0, 5.0);
    ui.ui.ClearRecords();
    // False is the loading path. It neither asks nor copies, even though the current design holds
    // a box.
    ASSERT_TRUE(doc->AddDesign(false));
    EXPECT_TRUE(ui.ui.Asked().isEmpty());
    EXPECT_EQ(doc->CurrentLabel()->FigureCount(), 0);
}

TEST(DocumentTest, DeletingMakesTheNeighbourCurrent)
{
    // Worked case: deleting B at index 1 of A, B, C leaves A, C, and index 1 is now C. Deleting C,
    // the last, makes B at index 1 current instead.
    const struct {
        int deleted;
        int current;
        QString currentName;
    } cases[] = {
        {1, 1, "C"}, // the former third
        {2, 1, "B"}, // the last: the one before
        {0, 0, "B"},
    };
    for (const auto &c : cases) {
        ScopedScriptedUi ui;
        auto doc = DocumentWith(GridStock(3, 5), {"A", "B", "C"});
        TRecordingObserver window;
        doc->SetObserver(&window);
        doc->SelectDesign(c.deleted);
        AddBox(*doc->CurrentLabel(), 10.0, 10.0);
        doc->CurrentLabel()->SelectAll();
        // Reset after the box and selection, so the Modified flag checked afterwards comes from
        // the deletion alone.
        doc->SetModified(false);

        // No keeps the design.
        EXPECT_FALSE(doc->DeleteDesign());
        EXPECT_EQ(doc->DesignCount(), 3);
        ui.ui.QueueAnswer(Answer::Yes);
        ASSERT_TRUE(doc->DeleteDesign());
        ASSERT_EQ(ui.ui.Asked().size(), 2);
        // The design's name is its letter: 'A' plus the deleted index.
        EXPECT_EQ(ui.ui.Asked()[1].text,
                  QStringLiteral("Soll das Design %1 wirklich entfernt werden?").arg(QChar('A' + c.deleted)));
        EXPECT_EQ(doc->DesignCount(), 2);
        EXPECT_EQ(doc->CurrentDesign(), c.current);
        EXPECT_EQ(doc->DesignName(doc->CurrentDesign()), c.currentName);
        EXPECT_EQ(window.current, c.current);
        EXPECT_TRUE(window.canAdd);
        EXPECT_TRUE(window.canDelete);
        EXPECT_TRUE(doc->Modified());
    }
}

TEST(DocumentTest, RenamingTrimsAndCutsTo30Characters)
{
    // Forty distinct characters, so cutting to 30 is visible in the stored name.
    const QString forty = QStringLiteral("0123456789abcdefghijABCDEFGHIJklmnopqrst");
    ASSERT_EQ(forty.size(), 40);
    const struct {
        QString typed;
        QString stored;
    } cases[] = {
        {"  Rückseite  ", "Rückseite"},
        {forty, forty.left(30)},
        {"   " + forty, forty.left(30)},
        {"", ""},
    };
    // Trimming comes before cutting: "   " + forty loses its blanks first and then keeps the same
    // first 30 characters as forty alone.
    for (const auto &c : cases) {
        ScopedScriptedUi ui;
        auto doc = DocumentWith(GridStock(3, 5), {"Design 1"});
        ui.ui.QueueText(c.typed);
        // An empty name typed in is still accepted and stored as empty.
        ASSERT_TRUE(doc->ChangeDesignName());
        EXPECT_EQ(doc->DesignName(0), c.stored);
        EXPECT_TRUE(doc->Modified());
        ASSERT_EQ(ui.ui.Asked().size(), 1);
        EXPECT_EQ(ui.ui.Asked()[0].text, "Bitte geben Sie die neue Bezeichnung des Designs an.");
    }
    // Cancelled: nothing changes.
    ScopedScriptedUi ui;
    auto doc = DocumentWith(GridStock(3, 5), {"Design 1"});
    // No text is queued, so the input counts as cancelled. The name and the Modified flag stay as
    // they were.
    EXPECT_FALSE(doc->ChangeDesignName());
    EXPECT_EQ(doc->DesignName(0), "Design 1");
    EXPECT_FALSE(doc->Modified());
}

TEST(DocumentTest, MovingSwapsWithTheNeighbourAndStopsAtTheEnds)
{
    auto doc = DocumentWith(GridStock(3, 5), {"A", "B", "C"});
    // A is current at index 0. Moving left from the first place does nothing and marks nothing.
    doc->MoveDesignLeft();
    EXPECT_EQ(NamesOf(*doc), (QStringList{"A", "B", "C"}));
    EXPECT_FALSE(doc->Modified());
    // Moving right swaps with the right-hand neighbour. The current index follows the moved design
    // to 1.
    doc->MoveDesignRight();
    EXPECT_EQ(NamesOf(*doc), (QStringList{"B", "A", "C"}));
    EXPECT_EQ(doc->CurrentDesign(), 1);
    EXPECT_TRUE(doc->Modified());
    doc->MoveDesignRight();
    EXPECT_EQ(NamesOf(*doc), (QStringList{"B", "C", "A"}));
    doc->SetModified(false);
    // A is now last, so moving right does nothing and the flag stays cleared.
    doc->MoveDesignRight();
    EXPECT_EQ(NamesOf(*doc), (QStringList{"B", "C", "A"}));
    EXPECT_FALSE(doc->Modified());
    doc->MoveDesignLeft();
    EXPECT_EQ(NamesOf(*doc), (QStringList{"B", "A", "C"}));
    EXPECT_EQ(doc->CurrentDesign(), 1);
}

TEST(DocumentTest, SelectingClearsThePreviousSelection)
{
    // Design 0 is current from the start, so selecting design 1 clears design 0's selection.
    auto doc = DocumentWith(GridStock(3, 5), {"A", "B"});
    AddBox(doc->Design(0), 10.0, 10.0);
    doc->Design(0).SelectAll();
    doc->SelectDesign(1);
    EXPECT_EQ(doc->Design(0).SelectionCount(), 0);
    EXPECT_EQ(doc->CurrentLabel(), &doc->Design(1));

    // Not while the program shuts down.
    AddBox(doc->Design(1), 10.0, 10.0);
    doc->Design(1).SelectAll();
    // While shutting down, switching designs keeps the old design's selection.
    doc->SetShuttingDown(true);
    doc->SelectDesign(0);
    EXPECT_EQ(doc->Design(1).SelectionCount(), 1);
}

TEST(DocumentTest, ModifiedFlagReachesTheDesigns)
{
    auto doc = DocumentWith(GridStock(3, 5), {"A", "B"});
    AddBox(doc->Design(0), 10.0, 10.0); // marks design and document
    EXPECT_TRUE(doc->Modified());
    doc->SelectDesign(1);
    // Design 1 is current here, and setting the flag on the document marks it too.
    doc->SetModified(true);
    EXPECT_TRUE(doc->Design(1).Modified());
    // Clearing the flag clears it on every design, current or not.
    doc->SetModified(false);
    EXPECT_FALSE(doc->Modified());
    EXPECT_FALSE(doc->Design(0).Modified());
    EXPECT_FALSE(doc->Design(1).Modified());
}

TEST(DocumentTest, StockWithTooFewLabelsIsRefused)
{
    ScopedScriptedUi ui;
    // Four designs on a 3 x 5 stock. The dialog then offers a 1 x 1 stock, which has too few
    // labels.
    auto doc = DocumentWith(GridStock(3, 5), {"1", "2", "3", "4"});
    TEtikett before;
    before.Assign(doc->Stock());
    TStockChoiceRequest asked;
    TScopedDialog<TStockChoiceRequest> dialog([&](TStockChoiceRequest &r) {
        asked.stock.Assign(r.stock);
        // The orientation is copied explicitly as well as the stock, so the comparison with the
        // previous stock below covers it.
        asked.stock.SetLandscape(r.stock.Landscape());
        r.stock.Assign(GridStock(1, 1));
        return true;
    });
    // The dialog first receives the current stock, and its 1 x 1 choice is refused with a warning.
    // The stock and all four designs stay.
    EXPECT_FALSE(doc->ChangeStock());
    EXPECT_TRUE(asked.stock.SameAs(before));
    EXPECT_EQ(
        ui.ui.Messages(),
        QStringList{"Es sind zuviele Designs für das ausgewählte neue Format angelegt. Bitte entfernen Sie "
                    "zuerst die überzähligen Designs."});
    EXPECT_EQ(ui.ui.Asked()[0].kind, IUiServices::MessageKind::Warning);
    EXPECT_TRUE(doc->Stock().SameAs(before));
    EXPECT_EQ(doc->DesignCount(), 4);

    // Exactly as many labels as designs is enough.
    ui.ui.ClearRecords();
    // ApplyStock skips the dialog. 2 x 2 gives four labels for four designs, so it is accepted
    // silently.
    EXPECT_TRUE(doc->ApplyStock(GridStock(2, 2)));
    EXPECT_EQ(doc->Stock().Across(), 2);
    EXPECT_TRUE(ui.ui.Asked().isEmpty());
}

TEST(DocumentTest, ChangedStockSetsDrawingAreaMenusAndZoom)
{
    ScopedScriptedUi ui;
    auto doc = DocumentWith(GridStock(1, 1), {"A"});
    TRecordingObserver window;
    doc->SetObserver(&window);

    // Cancelled: nothing.
    EXPECT_FALSE(doc->ChangeStock());
    // The width still holds its initial 0, so StockChanged was never sent for the cancelled
    // choice.
    EXPECT_EQ(window.shownWidth, 0.0);

    TEtikett ring;
    ring.SetName(QStringLiteral("QM-510X CD Einleger"));
    ring.SetLabelWidth(120.0f);
    ring.SetLabelHeight(118.0f);
    // Only the name and label size are set here, yet this stock reports the back-side capability.
    // The window is told to show the back-side command.
    ASSERT_TRUE(ring.Capabilities() & StockCaps::BackSide);
    ASSERT_TRUE(doc->ApplyStock(ring));
    EXPECT_EQ(window.shownWidth, 120.0);
    EXPECT_EQ(window.shownHeight, 118.0);
    EXPECT_TRUE(window.showBackSide);
    EXPECT_FALSE(window.showRotated);
    // Without figures outside the label, the zoom is exactly the label: 0, 0, 120, 118.
    EXPECT_EQ(window.zoom, (TMMRect{0.0, 0.0, 120.0, 118.0}));

    // Figures beyond the label (to the left and above) widen the zoom.
    AddBox(*doc->CurrentLabel(), -5.0, 130.0); // 10 x 6 around the centre
    TEtikett wide = GridStock(2, 2);
    wide.SetLandscape(true);
    ASSERT_TRUE(doc->ApplyStock(wide));
    // Landscape turns the 50 x 40 mm label into 40 wide and 50 high.
    EXPECT_EQ(window.shownWidth, 40.0);
    EXPECT_EQ(window.shownHeight, 50.0);
    // The 10 x 6 box centred at (-5, 130) spans x from -10 to 0 and y from 127 to 133. The zoom's
    // left becomes -10 and its bottom 133, while the right and top stay at the label's 40 and 0.
    EXPECT_NEAR(window.zoom.left, -10.0, 0.02);
    EXPECT_EQ(window.zoom.top, 0.0);
    EXPECT_EQ(window.zoom.right, 40.0);
    EXPECT_NEAR(window.zoom.bottom, 133.0, 0.02);
    EXPECT_TRUE(window.canAdd);
}

// "Etikettentyp...": another stock or orientation is a change of the
// document (the close question asks about it); the same stock, a cancelled
// dialog or a refused stock is none.
TEST(DocumentTest, ChangingTheStockMarksTheDocumentModified)
{
    ScopedScriptedUi ui;
    TEtikett turned = GridStock(2, 2);
    turned.SetLandscape(true);
    const struct {
        const char *name;
        bool answer;
        TEtikett chosen;
        bool modified;
    } cases[] = {
        {"another stock", true, GridStock(3, 3), true},   {"the other orientation", true, turned, true},
        {"the same stock", true, GridStock(2, 2), false}, {"cancelled", false, GridStock(3, 3), false},
        {"too few labels", true, GridStock(1, 1), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from 2 x 2 with two designs. Choosing 2 x 2 again is no change. 1 x 1
        // is refused because two designs need two labels.
        auto doc = DocumentWith(GridStock(2, 2), {"A", "B"});
        ASSERT_FALSE(doc->Modified());
        TScopedDialog<TStockChoiceRequest> dialog([&](TStockChoiceRequest &r) {
            r.stock.Assign(c.chosen);
            r.stock.SetLandscape(c.chosen.Landscape());
            return c.answer;
        });
        doc->ChangeStock();
        EXPECT_EQ(doc->Modified(), c.modified);
        // A stock change marks the designs as well as the document.
        EXPECT_EQ(doc->Design(0).Modified(), c.modified);
    }
}

TEST(DocumentTest, SheetViewTogglesMarkTheDocumentModified)
{
    TEtikett backSide;
    backSide.SetName(QStringLiteral("QM-510X CD Einleger"));
    TEtikett rotated;
    rotated.SetName(QStringLiteral("QM-5101 CD Ringetikett"));
    const struct {
        const TEtikett *stock;
        // Member pointers let the same checks run against either toggle and its flag.
        void (TDocument::*toggle)();
        bool (TEtikett::*flag)() const;
        bool changes;
    } cases[] = {
        {&backSide, &TDocument::ToggleBackSide, &TEtikett::BackSide, true},
        {&rotated, &TDocument::ToggleRotated, &TEtikett::Rotated, true},
        // Without the variant the flag stays 0 and nothing changes.
        {&rotated, &TDocument::ToggleBackSide, &TEtikett::BackSide, false},
        {&backSide, &TDocument::ToggleRotated, &TEtikett::Rotated, false},
    };
    for (const auto &c : cases) {
        auto doc = DocumentWith(*c.stock, {"A"});
        TRecordingObserver window;
        doc->SetObserver(&window);
        (doc.get()->*c.toggle)();
        EXPECT_EQ((doc->Stock().*c.flag)(), c.changes);
        EXPECT_EQ(doc->Modified(), c.changes);
        EXPECT_EQ(window.backSideChecked || window.rotatedChecked, c.changes);
        if (!c.changes)
            continue;
        doc->SetModified(false);
        (doc.get()->*c.toggle)();
        EXPECT_FALSE((doc->Stock().*c.flag)());
        EXPECT_TRUE(doc->Modified());
        EXPECT_FALSE(window.backSideChecked || window.rotatedChecked);
    }
}

TEST(DocumentTest, DocumentOnReadOnlyMediumAlwaysAsksForANewName)
{
    ScopedScriptedUi ui;
    // Any path under /media/cdrom/ counts as read-only, whatever the real file system says.
    ScopedMediumQuery cd([](const QString &path) { return path.startsWith(QLatin1String("/media/cdrom/")); });
    auto doc = DocumentWith(GridStock(3, 5), {"A"});
    doc->SetFileName(QStringLiteral("/media/cdrom/Cover.rvn"));
    doc->SetModified(true);

    // The user picks the CD again, then cancels.
    ui.ui.QueueFileName(QStringLiteral("/media/cdrom/Neu.rvn"));
    // The document's path is read-only, so Save asks for a name. The name picked lies on the CD
    // again, so it asks once more. No second name is queued, so the save is cancelled.
    EXPECT_FALSE(doc->Save());
    ASSERT_EQ(ui.ui.FileRequests().size(), 2);
    const auto &first = ui.ui.FileRequests()[0];
    EXPECT_TRUE(first.forSaving);
    EXPECT_EQ(first.caption, "Datei speichern");
    EXPECT_EQ(first.filter, "RVL-Datei (*.rvn);;alle Dateien (*)");
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The first dialog starts in the documents folder, or the home folder when there is none, with
    // the document's own file name.
    EXPECT_EQ(first.directory, QDir(docs.isEmpty() ? QDir::homePath() : docs).filePath("Cover.rvn"));
    // The second dialog starts at the name just refused.
    EXPECT_EQ(QFileInfo(ui.ui.FileRequests()[1].directory).fileName(), "Neu.rvn");
    // The cancelled save is reported and the document stays modified.
    EXPECT_TRUE(doc->SaveCancelled());
    EXPECT_TRUE(doc->Modified());
    // The document keeps its name.
    EXPECT_EQ(doc->FileName(), "/media/cdrom/Cover.rvn");
    EXPECT_TRUE(doc->HasFileName());
}

TEST(DocumentTest, SaveDialogStartsInTheDocumentsFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString here = dir.filePath("Datei1.rvn");
    const struct {
        QString fileName;
        bool hasName;
        QString directory;
    } cases[] = {
        {"", false, ""},
        {here, false, here},
        {dir.filePath("fehlt/Datei1.rvn"), true, ""}, // the folder is gone
    };
    for (const auto &c : cases) {
        ScopedScriptedUi ui;
        // A query that never reports read-only, so the dialog's start follows only the file name
        // and the folder's existence.
        ScopedMediumQuery none([](const QString &) { return false; });
        auto doc = DocumentWith(GridStock(3, 5), {"A"});
        if (c.hasName)
            doc->SetFileName(c.fileName);
        else
            doc->SetUntitledName(c.fileName);
        // No file name is queued, so SaveAs cancels after its single dialog. Only the dialog's
        // start is checked.
        EXPECT_FALSE(doc->SaveAs());
        ASSERT_EQ(ui.ui.FileRequests().size(), 1);
        QString expected = c.directory;
        // The folder "fehlt" does not exist, so the expected start is the documents folder with
        // the bare file name.
        if (c.fileName.contains("fehlt")) {
            const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            expected = QDir(docs.isEmpty() ? QDir::homePath() : docs).filePath("Datei1.rvn");
        }
        EXPECT_EQ(ui.ui.FileRequests()[0].directory, expected) << c.fileName.toStdString();
    }
}

TEST(DocumentTest, SaveAsWritesLoadReadsBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ScopedScriptedUi ui;
    ScopedMediumQuery none([](const QString &) { return false; });
    auto doc = DocumentWith(GridStock(3, 5), {"Vorne", "Hinten"});
    AddBox(doc->Design(1), 12.0, 8.0);
    ASSERT_TRUE(doc->Modified());

    // A name without an extension gets ".rvn".
    ui.ui.QueueFileName(dir.filePath("Cover"));
    // "Cover" has no extension, so the saved file is Cover.rvn.
    ASSERT_TRUE(doc->Save());
    const QString saved = dir.filePath("Cover.rvn");
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(doc->FileName(), saved);
    EXPECT_TRUE(doc->HasFileName());
    EXPECT_FALSE(doc->Modified());
    EXPECT_FALSE(doc->Design(1).Modified());
    // Saving stores the file's folder in the settings as the save folder.
    EXPECT_EQ(Settings().ReadString(RegSection::Allgemein, RegKey::SaveDir, {}),
              QFileInfo(saved).absolutePath());

    // Once named, saving asks nothing.
    doc->SetModified(true);
    ASSERT_TRUE(doc->Save());
    // Still only one file request: the named document was written without asking.
    EXPECT_EQ(ui.ui.FileRequests().size(), 1);

    auto loaded = TDocument::Load(saved);
    EXPECT_EQ(NamesOf(*loaded), (QStringList{"Vorne", "Hinten"}));
    EXPECT_EQ(loaded->Design(1).FigureCount(), 1);
    EXPECT_EQ(loaded->Stock().Across(), 3);
    EXPECT_EQ(loaded->FileName(), saved);
    EXPECT_TRUE(loaded->HasFileName());
    EXPECT_FALSE(loaded->Modified());
    // Loading makes the first design current and leaves the document unmodified.
    EXPECT_EQ(loaded->CurrentDesign(), 0);
}

TEST(DocumentTest, CloseQueryAnswers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString question =
        QStringLiteral("Die Datei %1 wurde noch nicht gespeichert. Wollen Sie sie jetzt speichern?");

    {
        // Not modified: closes without a question.
        ScopedScriptedUi ui;
        auto doc = DocumentWith(GridStock(3, 5), {"A"});
        // Without changes, CloseQuery returns true and asks nothing.
        EXPECT_TRUE(doc->CloseQuery());
        EXPECT_TRUE(ui.ui.Asked().isEmpty());
    }
    {
        // No: closes and forgets the changes.
        ScopedScriptedUi ui;
        auto doc = DocumentWith(GridStock(3, 5), {"A", "B"});
        doc->SetUntitledName(dir.filePath("Datei1.rvn"));
        AddBox(doc->Design(0), 1.0, 1.0);
        ui.ui.QueueAnswer(Answer::No);
        // No discards the changes: the document and its designs are no longer modified.
        EXPECT_TRUE(doc->CloseQuery());
        EXPECT_EQ(ui.ui.Asked()[0].text, question.arg(dir.filePath("Datei1.rvn")));
        EXPECT_FALSE(doc->Modified());
        EXPECT_FALSE(doc->Design(0).Modified());
    }
    {
        // Cancel: the window stays.
        ScopedScriptedUi ui;
        auto doc = DocumentWith(GridStock(3, 5), {"A"});
        doc->SetModified(true);
        ui.ui.QueueAnswer(Answer::Cancel);
        EXPECT_FALSE(doc->CloseQuery());
        EXPECT_TRUE(doc->Modified());
        EXPECT_TRUE(ui.ui.FileRequests().isEmpty());
    }
    {
        // Yes, then the save dialog is cancelled: counts as Cancel.
        ScopedScriptedUi ui;
        auto doc = DocumentWith(GridStock(3, 5), {"A"});
        doc->SetModified(true);
        ui.ui.QueueAnswer(Answer::Yes);
        EXPECT_FALSE(doc->CloseQuery());
        EXPECT_EQ(ui.ui.FileRequests().size(), 1);
        EXPECT_FALSE(doc->SaveCancelled());
        EXPECT_TRUE(doc->Modified());
    }
    {
        // Yes, and the save fails (the folder does not exist): the error is
        // shown and the window stays with the changes.
        ScopedScriptedUi ui;
        ScopedMediumQuery none([](const QString &) { return false; });
        auto doc = DocumentWith(GridStock(3, 5), {"A"});
        doc->SetModified(true);
        // The folder "fehlt" is missing, so writing fails.
        const QString target = dir.filePath("fehlt/Neu.rvn");
        ui.ui.QueueAnswer(Answer::Yes);
        ui.ui.QueueFileName(target);
        EXPECT_FALSE(doc->CloseQuery());
        ASSERT_EQ(ui.ui.Messages().size(), 1);
        EXPECT_TRUE(ui.ui.Messages()[0].contains(target));
        // The failure is shown as an error naming the target. The document keeps its changes and
        // adopts no file name.
        EXPECT_EQ(ui.ui.Asked().back().kind, IUiServices::MessageKind::Error);
        EXPECT_TRUE(doc->Modified());
        EXPECT_FALSE(doc->HasFileName());
        EXPECT_TRUE(doc->FileName().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}

TEST(DocumentTest, FilterConversion)
{
    const struct {
        QString program;
        QString qt;
    } cases[] = {
        {"RVL-Datei (*.rvn)|*.rvn|alle Dateien (*.*)|*.*", "RVL-Datei (*.rvn);;alle Dateien (*)"},
        {"RVL-Datei (*.rvn)|*.rvn;*.rvl|alle Dateien (*.*)|*.*", "RVL-Datei (*.rvn *.rvl);;alle Dateien (*)"},
        {"Bilder|*.bmp; *.png ;;*.jpg", "Bilder (*.bmp *.png *.jpg)"},
        {"Text|*.txt|", "Text (*.txt)"},
        {"Nur Beschreibung", "Nur Beschreibung (*)"},
        {"|*.wmf", "(*.wmf)"},
        {"Metadatei|*.wmf;*.WMF;*.wmf", "Metadatei (*.wmf *.WMF)"},
        {"", ""},
    };
    // Each "description|patterns" pair becomes "description (patterns)" and the pairs are joined
    // with ";;". Worked example: "*.*" becomes "*". Patterns split at ';' and blanks, empty and
    // repeated ones are dropped, and case still tells patterns apart. A bare description gets
    // "(*)", and an empty description leaves only the parentheses.
    for (const auto &c : cases)
        EXPECT_EQ(QtFileDialogFilter(c.program), c.qt) << c.program.toStdString();
}

TEST(DocumentTest, OrdinaryFolderIsNotAReadOnlyMedium)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // No ScopedMediumQuery is active here, so the check itself runs. A temporary folder and an
    // empty path are not read-only media.
    EXPECT_FALSE(TDocument::IsOnReadOnlyMedium(dir.filePath("neu.rvn")));
    EXPECT_FALSE(TDocument::IsOnReadOnlyMedium(QString()));
}

// A document read before its window exists: once it is shown, every figure,
// group members too, belongs to that window (a figure without a window draws
// nothing in the editor).
TEST(DocumentTest, ShowingALoadedDocumentMovesItsFiguresIntoTheWindow)
{
    // The document is read with no window yet.
    std::unique_ptr<TDocument> doc = LoadBytes(Golden(QStringLiteral("group.rvn")));
    ASSERT_TRUE(doc);
    TEinzelEtikett *label = doc->CurrentLabel();
    ASSERT_TRUE(label && label->FigureCount() > 0);
    TCountingView view;
    // Attaching the view is what moves every figure, group members included, into that window.
    doc->SetView(&view);
    int seen = 0;
    // Held in a std::function so the lambda can call itself for the members of nested groups.
    const std::function<void(TFigure &)> check = [&](TFigure &f) {
        EXPECT_EQ(f.Owner(), &view);
        ++seen;
        if (auto *group = dynamic_cast<TFigureGroup *>(&f))
            for (int i = 0; i < group->MemberCount(); ++i)
                check(group->Member(i));
    };
    for (int i = 0; i < label->FigureCount(); ++i)
        check(label->Figure(i));
    // More figures seen than the label holds at top level shows that group members were visited.
    EXPECT_GT(seen, label->FigureCount()); // the group's members were reached
    // The view was declared after the document, so it is destroyed first. Detaching it here leaves
    // the document no pointer to a destroyed view.
    doc->SetView(nullptr);
}
