// The stock catalogue "Vorlagentyp wählen" and the definition dialog
// "Etikett definieren", offscreen: filling and the remembered row, the
// orientation and button rules per row, new, change and delete of user
// stocks (which survive a restart), the sheet preview and the five checks.
#include "document/dialogs/TDlgDefEtikett.h"
#include "document/dialogs/TDlgSelEtikett.h"
#include "document/dialogs/TEtikettPreview.h"

#include "TestSupport.h"
#include "core/DialogRegistry.h"
#include "document/TDocument.h"
#include "geometry/RecordingSurface.h"
#include "services/SettingsNames.h"
#include "services/TLocalizer.h"
#include "services/TZKRegIniFile.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>

namespace {

// Number of rows the catalogue lists ahead of any user stock; user rows start at this index, and n
// valid user stocks give kBuiltIn + n entries.
constexpr int kBuiltIn = 10;

// Every test starts from settings without user stocks or a remembered row.
class EtikettDialog : public ::testing::Test {
protected:
    // Settings() outlives each test, so clearing at both ends keeps stocks and a remembered row
    // written by one test from reaching the next.
    void SetUp() override { ClearSettings(); }
    void TearDown() override { ClearSettings(); }
    // Removes every user stock, which is the whole Vorlagen section, and the remembered row,
    // DefVorlage. It is static so the restart test can also call it partway through.
    static void ClearSettings()
    {
        Settings().EraseSection(RegSection::Vorlagen);
        Settings().DeleteKey(RegSection::Allgemein, RegKey::DefVorlage);
    }
    // Writes a complete 50 x 40 mm stock under the key id in the Vorlagen section, where the
    // catalogue reads user stocks from. The catalogue sorts rows by that key, and across and down
    // default to 2 x 3.
    static void AddUserStock(const QString &id, const QString &name, int across = 2, int down = 3)
    {
        TEtikett s;
        s.SetName(name);
        s.SetFormatText(QStringLiteral("50,0 x 40,0 mm"));
        s.SetLabelWidth(50.0f);
        s.SetLabelHeight(40.0f);
        s.SetAcross(across);
        s.SetDown(down);
        s.WriteToSettings(Settings(), RegSection::Vorlagen, id);
    }
    ScopedScriptedUi m_ui;
};

// Collects the entry ids in catalogue order, so tests can compare the order and count without
// going through the list widget.
QStringList Ids(const TDlgSelEtikett &dlg)
{
    QStringList ids;
    for (const TEtikettEntry &e : dlg.Entries())
        ids << e.id;
    return ids;
}

// Every definition gets margins of 5 left and 10.5 top. The checks test zeroes marginLeft where a
// width has to add up to exactly 210.
TEtikettDefinition Definition(const QString &name, float w, float h, int across, int down)
{
    TEtikettDefinition d;
    d.name = name;
    d.labelWidth = w;
    d.labelHeight = h;
    d.marginLeft = 5.0f;
    d.marginTop = 10.5f;
    d.across = across;
    d.down = down;
    return d;
}

// Sends press, release, double-click and release to the row's centre, the sequence a real double
// click produces. Only the release events carry NoButton. The row needs a laid-out rect, so
// callers show the dialog and process events first.
void DoubleClick(QListView *list, int row)
{
    QWidget *vp = list->viewport();
    const QPoint p = list->visualRect(list->model()->index(row, 0)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent ev(type, QPointF(p), vp->mapToGlobal(QPointF(p)), Qt::LeftButton,
                       down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &ev);
    }
}

TEST_F(EtikettDialog, ListsBuiltInsThenUserStocksInNumericOrder)
{
    AddUserStock("1000", "Tausend");
    AddUserStock("102", "Zwei, \"mit\" Komma");
    AddUserStock("101", "Eins");
    // A value that is not a stock; the catalogue is expected to leave it out, which is why only
    // three user rows appear.
    Settings().WriteString(RegSection::Vorlagen, "103", "kaputt");
    TDlgSelEtikett dlg;
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Vorlagentyp wählen"));
    const QStringList ids = Ids(dlg);
    ASSERT_EQ(ids.size(), kBuiltIn + 3);
    // Numeric order: as plain strings, "1000" would sort before "101".
    EXPECT_EQ(ids.mid(kBuiltIn), QStringList({"101", "102", "1000"}));
    // A name with a comma and quotes comes back unchanged from the settings.
    EXPECT_EQ(dlg.Entries()[kBuiltIn + 1].stock.Name(), "Zwei, \"mit\" Komma");
    EXPECT_EQ(dlg.List()->model()->rowCount(), kBuiltIn + 3);
    EXPECT_EQ(dlg.CurrentRow(), 0);
    EXPECT_EQ(dlg.List()->sizeHintForRow(0), 16);
    // The second user role of row 8 carries the stock's format text.
    EXPECT_EQ(dlg.List()->model()->index(8, 0).data(Qt::UserRole + 1).toString(),
              QStringLiteral("70,0 x 50,8 mm"));
}

TEST_F(EtikettDialog, RemembersTheRowInDefVorlage)
{
    AddUserStock("101", "Eins");
    // With 11 rows, a stored 10 is the last valid row and is kept. A stored 11 or -1 is out of
    // range and falls back to row 0.
    for (const auto &[stored, expected] :
         {std::pair{10, 10}, std::pair{11, 0}, std::pair{-1, 0}, std::pair{3, 3}}) {
        Settings().WriteInteger(RegSection::Allgemein, RegKey::DefVorlage, stored);
        TDlgSelEtikett dlg;
        EXPECT_EQ(dlg.CurrentRow(), expected) << stored;
    }
    TDlgSelEtikett dlg;
    dlg.show();
    QApplication::processEvents();
    // A double click on row 9 accepts the dialog and stores 9. The -5 default in the read shows
    // that the key really was written.
    DoubleClick(dlg.List(), 9);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(Settings().ReadInteger(RegSection::Allgemein, RegKey::DefVorlage, -5), 9);
    EXPECT_EQ(dlg.ChosenStock()->Name(), "DIN A4 Blatt");
}

TEST_F(EtikettDialog, OrientationAndButtonsFollowTheRow)
{
    // The id "Alt" is not a number; it is still listed, at row kBuiltIn + 1.
    AddUserStock("101", "QM-5112 Klappkarte");
    AddUserStock("Alt", "Alte Vorlage");
    TDlgSelEtikett dlg;
    ASSERT_EQ(dlg.Entries().size(), size_t(kBuiltIn + 2));
    // For each row, the checks cover whether the orientation group is enabled, which orientation
    // is checked, whether Change and Delete are enabled, and whether the preview shows that row's
    // stock.
    for (int row = 0; row < kBuiltIn + 2; ++row) {
        dlg.SelectRow(row);
        const TEtikettEntry &e = dlg.Entries()[size_t(row)];
        SCOPED_TRACE(e.stock.Name().toStdString());
        const bool portraitOnly = row < 7; // the ring, inlay and pocket sheets
        // The test checks the parent widget, the group holding both orientation buttons, because
        // the whole group is disabled for portrait-only rows.
        EXPECT_EQ(dlg.PortraitButton()->parentWidget()->isEnabled(), !portraitOnly);
        EXPECT_EQ(dlg.LandscapeButton()->isChecked(), row == kBuiltIn);
        EXPECT_EQ(dlg.ChosenStock()->Landscape(), row == kBuiltIn);
        // Only row kBuiltIn may be deleted or changed; the "Alt" row after it may not.
        EXPECT_EQ(dlg.DeleteButton()->isEnabled(), row == kBuiltIn);
        EXPECT_EQ(dlg.ChangeButton()->isEnabled(), row == kBuiltIn);
        ASSERT_NE(dlg.Preview()->Stock(), nullptr);
        EXPECT_TRUE(dlg.Preview()->Stock()->SameAs(e.stock));
    }
    // The choice goes to the preview and to the chosen stock.
    dlg.SelectRow(9);
    // Switching row 9, the A4 sheet, to landscape must reach both the preview and, after OK, the
    // chosen stock.
    dlg.LandscapeButton()->click();
    EXPECT_TRUE(dlg.Preview()->Stock()->Landscape());
    dlg.show();
    dlg.OkButton()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.ChosenStock()->Landscape());
}

// The landscape preview of a 3 x 5 stock: a 297 x 210 page, 5 columns of 3.
TEST_F(EtikettDialog, LandscapePreviewShowsTheSheetTurned)
{
    TDlgSelEtikett dlg;
    // Row 8 is 70 x 50.8 mm labels, 3 across and 5 down. Turned, they become 5 columns of 3 rows
    // on a 297 x 210 page.
    dlg.SelectRow(8); // 3 x 5 disk labels
    dlg.LandscapeButton()->click();
    const TEtikett *stock = dlg.Preview()->Stock();
    ASSERT_TRUE(stock && stock->Landscape());
    RecordingSurface rec;
    TEtikettPreview::DrawPreview(rec, *stock, TEtikettPreview::kBoxSize);
    std::set<int> lefts, tops;
    TRect page;
    int labels = 0;
    for (const SurfaceRecord &r : rec.Records()) {
        // The page outline is the rectangle record; the labels are drawn as poly-polygons.
        if (r.kind == SurfaceRecord::Kind::Rectangle)
            page = r.rect;
        if (r.kind == SurfaceRecord::Kind::PolyPolygon) {
            const QRect b = QPolygon(r.points.begin(), r.points.end()).boundingRect();
            lefts.insert(b.left());
            tops.insert(b.top());
            EXPECT_GT(b.height(), b.width()); // 50.8 wide, 70 high
            ++labels;
        }
    }
    EXPECT_EQ(labels, 15);
    EXPECT_EQ(lefts.size(), 5u);
    EXPECT_EQ(tops.size(), 3u);
    // The longer side spans the box less one pixel, the other is centred.
    EXPECT_EQ(page.left, 0);
    EXPECT_EQ(page.right, TEtikettPreview::kBoxSize);
    // Equal gaps above and below mean the shorter side is centred vertically.
    EXPECT_EQ(page.top, TEtikettPreview::kBoxSize - page.bottom);
    // In integer arithmetic, 149 * 210 / 297 is 105; adding 1 gives 106, with a tolerance of one
    // pixel.
    EXPECT_NEAR(page.Height(), 149 * 210 / 297 + 1, 1);
}

TEST_F(EtikettDialog, NewChangeAndDeleteSurviveARestart)
{
    AddUserStock("1000", "Tausend");
    TEtikettDefinition entered = Definition("Meine, \"Etiketten\"", 70.0f, 50.8f, 3, 5);
    TEtikettDefinition seen;
    // The scripted definition dialog records the values it was opened with in seen, replaces them
    // with entered, and returns true as if confirmed.
    TScopedDialog<TEtikettDefinition> scripted([&](TEtikettDefinition &d) {
        seen = d;
        d = entered;
        return true;
    });
    {
        TDlgSelEtikett dlg;
        dlg.NewButton()->click();
        // Opened empty: lengths 0, counts 1.
        EXPECT_EQ(seen.name, "");
        EXPECT_EQ(seen.labelWidth, 0.0f);
        EXPECT_EQ(seen.across, 1);
        EXPECT_EQ(seen.down, 1);
        // A new id is one above the highest numeric user id: 1000 gives 1001.
        EXPECT_EQ(Ids(dlg).last(), "1001");
        EXPECT_EQ(dlg.CurrentRow(), kBuiltIn + 1);
        const TEtikett &made = dlg.Entries().back().stock;
        EXPECT_EQ(made.Name(), entered.name);
        // The format text is derived from width and height with decimal commas: 70 and 50.8 give
        // "70,0 x 50,8 mm".
        EXPECT_EQ(made.FormatText(), QStringLiteral("70,0 x 50,8 mm"));
        EXPECT_EQ(made.MarginTop(), 10.5f);
        EXPECT_EQ(made.PageWidth(), 210.0f);

        // Change the new stock: the dialog opens with its values.
        entered.labelWidth = 60.25f;
        dlg.ChangeButton()->click();
        EXPECT_EQ(seen.name, "Meine, \"Etiketten\"");
        EXPECT_EQ(seen.labelWidth, 70.0f);
        EXPECT_EQ(seen.down, 5);
        EXPECT_EQ(Ids(dlg).last(), "1001");
        EXPECT_EQ(dlg.Entries().back().stock.LabelWidth(), 60.25f);
    }
    FreeSettings(); // a restart
    {
        // A fresh dialog after the restart lists only what reached the settings, so the first
        // dialog's writes are checked here.
        TDlgSelEtikett dlg;
        ASSERT_EQ(Ids(dlg).mid(kBuiltIn), QStringList({"1000", "1001"}));
        const TEtikett &kept = dlg.Entries().back().stock;
        EXPECT_EQ(kept.Name(), "Meine, \"Etiketten\"");
        EXPECT_EQ(kept.LabelWidth(), 60.25f);
        EXPECT_EQ(kept.LabelHeight(), 50.8f);
        // 3 across times 5 down gives 15 labels.
        EXPECT_EQ(kept.Across() * kept.Down(), 15);

        // Delete asks first; "No" keeps the entry.
        dlg.SelectRow(kBuiltIn + 1);
        // Queued answers are consumed in order. The first delete gets No and keeps the entry; the
        // second gets Yes and removes it.
        m_ui.ui.QueueAnswer(IUiServices::Answer::No);
        dlg.DeleteButton()->click();
        EXPECT_EQ(Ids(dlg).size(), kBuiltIn + 2);
        m_ui.ui.QueueAnswer(IUiServices::Answer::Yes);
        dlg.DeleteButton()->click();
        EXPECT_EQ(Ids(dlg).mid(kBuiltIn), QStringList({"1000"}));
        // After a delete, the selection falls back to row 0.
        EXPECT_EQ(dlg.CurrentRow(), 0);
        ASSERT_EQ(m_ui.ui.Asked().size(), 2);
        EXPECT_EQ(m_ui.ui.Asked()[1].call, "Question");
        EXPECT_EQ(m_ui.ui.Asked()[1].text, QString::fromUtf8("Soll der Eintrag wirklich gelöscht werden?"));
        // Built-in rows cannot be changed or deleted.
        dlg.DeleteStock();
        dlg.ChangeStock();
        EXPECT_EQ(m_ui.ui.Asked().size(), 2);
        EXPECT_EQ(Ids(dlg).size(), kBuiltIn + 1);
    }
    FreeSettings();
    EXPECT_FALSE(Settings().ValueExists(RegSection::Vorlagen, "1001"));
    EXPECT_TRUE(Settings().ValueExists(RegSection::Vorlagen, "1000"));
    // Without any user stock the first new id is 101.
    ClearSettings();
    TDlgSelEtikett dlg;
    dlg.NewButton()->click();
    EXPECT_EQ(Ids(dlg).last(), "101");
}

TEST_F(EtikettDialog, CancelledDefinitionChangesNothing)
{
    // Returning false stands for Cancel in the definition dialog. Neither the list nor the
    // settings may change.
    TScopedDialog<TEtikettDefinition> cancelled([](TEtikettDefinition &) { return false; });
    TDlgSelEtikett dlg;
    dlg.NewButton()->click();
    EXPECT_EQ(Ids(dlg).size(), kBuiltIn);
    EXPECT_TRUE(Settings().ReadSection(RegSection::Vorlagen).isEmpty());
}

TEST_F(EtikettDialog, OpenButtonEndsTheDialogWithItsOwnResult)
{
    TDlgSelEtikett dlg;
    // The Open button is hidden until ShowOpenButton is called. Its click ends the dialog with
    // OpenRequested, which is distinct from Accepted.
    EXPECT_TRUE(dlg.OpenButton()->isHidden());
    dlg.ShowOpenButton();
    dlg.show();
    EXPECT_TRUE(dlg.OpenButton()->isVisible());
    dlg.OpenButton()->click();
    EXPECT_EQ(dlg.result(), TDlgSelEtikett::OpenRequested);
}

// The document's "change stock" reaches the catalogue through the registry:
// it opens on the document's stock and orientation, not on the remembered
// row, and answers the chosen stock; cancel leaves the request alone.
TEST_F(EtikettDialog, StockChoiceOpensOnTheDocumentsStock)
{
    // Install makes the catalogue the registry's handler for TStockChoiceRequest. DefVorlage is
    // set to 0, so opening on row 9 shows that the request's stock wins over the remembered row.
    TDlgSelEtikett::Install();
    Settings().WriteInteger(RegSection::Allgemein, RegKey::DefVorlage, 0);
    const TDlgSelEtikett catalogue;
    const int a4 = 9;
    ASSERT_EQ(catalogue.Entries()[a4].stock.Name(), "DIN A4 Blatt");

    TStockChoiceRequest request;
    request.stock.Assign(catalogue.Entries()[a4].stock);
    request.stock.SetLandscape(true);
    ASSERT_TRUE(request.stock.Landscape());
    int rowShown = -1;
    bool landscapeShown = false;
    // A zero-delay timer fires inside the modal loop that DialogRegistry::Run starts. That is the
    // only point at which the catalogue is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<TDlgSelEtikett *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        rowShown = dlg->CurrentRow();
        landscapeShown = dlg->LandscapeButton()->isChecked();
        dlg->SelectRow(1);
        dlg->OkButton()->click();
    });
    ASSERT_TRUE(DialogRegistry::Run(request));
    EXPECT_EQ(rowShown, a4);
    EXPECT_TRUE(landscapeShown);
    // On OK, the request's stock is replaced by the stock of the chosen row.
    EXPECT_TRUE(request.stock.SameAs(catalogue.Entries()[1].stock));

    TStockChoiceRequest cancelled;
    cancelled.stock.Assign(catalogue.Entries()[a4].stock);
    // The selection is changed before Cancel, to show that a changed selection still leaves the
    // request untouched.
    QTimer::singleShot(0, [] {
        auto *dlg = qobject_cast<TDlgSelEtikett *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->SelectRow(2);
        dlg->CancelButton()->click();
    });
    EXPECT_FALSE(DialogRegistry::Run(cancelled));
    EXPECT_TRUE(cancelled.stock.SameAs(catalogue.Entries()[a4].stock));
    // This unregisters the catalogue so that later tests do not reach it through the registry.
    DialogRegistry::Unregister<TStockChoiceRequest>();
}

// --- the definition dialog -------------------------------------------------------

TEST(DlgDefEtikett, ChecksInOrderInSinglePrecision)
{
    struct Case {
        const char *what;
        TEtikettDefinition d;
        QList<int> failed;
    };
    // With marginLeft set to 0, 3 x 70 adds up to exactly 210, which must pass, so reaching the
    // page edge is allowed.
    TEtikettDefinition three = Definition("x", 70.0f, 50.0f, 3, 5);
    three.marginLeft = 0.0f;
    TEtikettDefinition wide = three;
    wide.labelWidth = 70.5f; // 211.5
    // 33 x 32 = 1056 labels, above 1024. The sizes still fit: 5 + 33 x 5 = 170 and 10.5 + 32 x 5 =
    // 170.5.
    TEtikettDefinition many = Definition("x", 5.0f, 5.0f, 33, 32);
    // Across 0 fails check 1 and width 0 fails check 2. Margin 250 is too wide, which fails check
    // 3. 10 + 2 x 150 = 310 is above 297, which fails check 4. 0 x 2 labels passes check 5.
    TEtikettDefinition all = Definition("x", 0.0f, 150.0f, 0, 2);
    all.marginLeft = 250.0f;
    all.marginTop = 10.0f;
    TEtikettDefinition high = Definition("x", 10.0f, 297.0f, 1, 1);
    high.marginTop = 1.5f; // 298.5
    const Case cases[] = {
        {"3 x 70 fills 210", three, {}},  {"211.5 is too wide", wide, {3}},
        {"33 x 32 labels", many, {5}},    {"four at once", all, {1, 2, 3, 4}},
        {"298.5 is too high", high, {4}}, {"no height", Definition("x", 10.0f, 0.0f, 1, 1), {2}},
    };
    // FailedChecks returns the numbers of the failed checks in ascending order, with an empty list
    // meaning the definition is valid.
    for (const Case &c : cases)
        EXPECT_EQ(TDlgDefEtikett::FailedChecks(c.d), c.failed) << c.what;
}

TEST(DlgDefEtikett, ShowsEachFailingCheckAndStaysOpen)
{
    ScopedScriptedUi ui;
    TDlgDefEtikett dlg;
    EXPECT_EQ(dlg.windowTitle(), "Etikett definieren");
    dlg.show();
    TEtikettDefinition bad = Definition("x", 0.0f, 150.0f, 0, 2);
    bad.marginLeft = 250.0f;
    dlg.SetData(bad);
    // The first OK fails checks 1 to 4 and the second fails check 5. Each failure shows one error
    // message and leaves the dialog open.
    dlg.OkButton()->click();
    dlg.SetData(Definition("x", 5.0f, 5.0f, 33, 32));
    dlg.OkButton()->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    const QStringList expected = {
        QString::fromUtf8("Es muß mindestens eine Vorlage in waagrechter und senkrechter Richtung geben."),
        QString::fromUtf8("Breite und Höhe müssen größer 0 sein."),
        QString::fromUtf8("Die angegebenen Werte sind zu breit für die Papiergröße"),
        QString::fromUtf8("Die angegebenen Werte sind zu hoch für die Papiergröße"),
        QString::fromUtf8("Es sind nur bis zu 1024 Vorlagen auf einer Seite zulässig"),
    };
    EXPECT_EQ(ui.ui.Messages(), expected);
    for (const auto &r : ui.ui.Asked())
        EXPECT_EQ(r.kind, IUiServices::MessageKind::Error);
    ui.ui.ClearRecords();
    // The data passes every check: 5 + 3 x 60 = 185 and 10.5 + 5 x 50.8 = 264.5. The dialog is
    // accepted without a message.
    dlg.SetData(Definition("Gut", 60.0f, 50.8f, 3, 5));
    dlg.OkButton()->click();
    EXPECT_TRUE(ui.ui.Messages().isEmpty());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(DlgDefEtikett, FieldsKeepTheirRanges)
{
    TDlgDefEtikett dlg;
    // Out-of-range values are expected to be clamped when set: 400 becomes 297, 150 becomes 100
    // and -3 becomes 0. Heights keep two decimals, so 12.345 shows as 12.35.
    TEtikettDefinition d = Definition("Name", 400.0f, 12.345f, 150, -3);
    dlg.SetData(d);
    const TEtikettDefinition shown = dlg.Data();
    EXPECT_EQ(shown.labelWidth, 297.0f);
    EXPECT_EQ(shown.labelHeight, 12.35f);
    EXPECT_EQ(shown.across, 100);
    EXPECT_EQ(shown.down, 0);
    // Document strings are Windows-1252: other characters are refused.
    dlg.NameEdit()->clear();
    dlg.NameEdit()->setFocus();
    // Typed as key events, so the edit's input filter applies: "a" and "ß" are kept, and the CJK
    // character is dropped.
    for (const QString &ch : {QStringLiteral("a"), QString(QChar(0x4E2D)), QStringLiteral("ß")}) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, ch);
        QApplication::sendEvent(dlg.NameEdit(), &press);
    }
    EXPECT_EQ(dlg.NameEdit()->text(), QString::fromUtf8("aß"));
}

// The whole way: "Neu..." opens the real definition dialog, which the user
// fills and confirms.
TEST_F(EtikettDialog, NewThroughTheRealDefinitionDialog)
{
    // Install registers the real definition dialog as the handler, so "Neu..." opens it modally.
    TDlgDefEtikett::Install();
    TDlgSelEtikett dlg;
    dlg.show();
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *def = qobject_cast<TDlgDefEtikett *>(QApplication::activeModalWidget());
        // If some other modal dialog opens, it is rejected so the test cannot hang; seen then
        // stays false and the assertion below fails.
        if (!def) {
            if (auto *other = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                other->reject();
            return;
        }
        seen = true;
        def->NameEdit()->setText("Adressen");
        def->WidthEdit()->setValue(63.5);
        def->HeightEdit()->setValue(38.1);
        def->AcrossEdit()->setValue(3);
        def->DownEdit()->setValue(7);
        def->OkButton()->click();
    });
    dlg.NewButton()->click();
    ASSERT_TRUE(seen);
    ASSERT_EQ(Ids(dlg).size(), kBuiltIn + 1);
    const TEtikett &made = dlg.Entries().back().stock;
    EXPECT_EQ(made.Name(), "Adressen");
    EXPECT_EQ(made.LabelWidth(), 63.5f);
    EXPECT_EQ(made.LabelHeight(), 38.1f);
    EXPECT_EQ(made.Down(), 7);
    // This unregisters the definition dialog so that later tests get their scripted one again.
    DialogRegistry::Unregister<TEtikettDefinition>();
}

} // namespace
