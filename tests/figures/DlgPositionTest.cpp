// The position dialog "Element Position", driven offscreen with key and mouse
// events as a user would, on its own and through a figure's EditProperties.
#include "TestFigure.h"

#include "core/DialogRegistry.h"
#include "figures/dialogs/FigureDialogs.h"
#include "figures/dialogs/TDlgPosition.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Sends a press and a release at the middle of the widget straight to it, which works offscreen
// without a real pointer.
void Click(QWidget *w)
{
    const QPointF local(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Sends a press and release pair. The text argument is what makes a character key type into a
// field.
void Key(QWidget *w, int key, const QString &text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

// Focuses the field, selects everything, types the text (with the field's
// decimal point) and leaves the field with Tab.
void TypeInto(QDoubleSpinBox *edit, QString text)
{
    // Swapping '.' for the field's decimal point lets "12.5" type correctly under a locale that
    // uses a comma.
    text.replace(QLatin1Char('.'), edit->locale().decimalPoint());
    edit->setFocus(Qt::TabFocusReason);
    // Ctrl+A selects the whole field, so typing replaces the old value instead of adding to it.
    Key(edit, Qt::Key_A, QString(), Qt::ControlModifier);
    for (QChar c : text)
        Key(edit, c.unicode(), QString(c));
    // Tab takes focus away, so the typed text is taken as the value before the next step reads it.
    Key(edit, Qt::Key_Tab);
}

void Show(QDialog &dlg)
{
    dlg.show();
    dlg.activateWindow();
    // Activating the window and processing events lets setFocus and the key events reach the
    // fields.
    QApplication::setActiveWindow(&dlg);
    QApplication::processEvents();
}

// Fills only the five values; the limits and switches keep their defaults.
TPositionDialogData Request(double x, double y, double w, double h, double angle)
{
    TPositionDialogData d;
    d.x = x;
    d.y = y;
    d.width = w;
    d.height = h;
    d.angle = angle;
    return d;
}

// The position dialog running modally; any other modal window is closed, so
// a failing test cannot hang in its event loop.
TDlgPosition *ModalPositionDialog()
{
    // Called from a zero timer while EditProperties runs the dialog modally, so the active modal
    // widget should be the dialog the figure opened.
    QWidget *modal = QApplication::activeModalWidget();
    auto *dlg = qobject_cast<TDlgPosition *>(modal);
    if (!dlg) {
        ADD_FAILURE() << "the position dialog is not showing";
        if (auto *d = qobject_cast<QDialog *>(modal))
            d->reject();
    }
    return dlg;
}

} // namespace

TEST(DlgPosition, ShowsTheFormOfThePart)
{
    TDlgPosition dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Element Position"));
    QStringList groups;
    for (QGroupBox *g : dlg.findChildren<QGroupBox *>())
        groups << g->title();
    EXPECT_EQ(groups, (QStringList{"Mitte des Elements", "Breite und Höhe", "Winkel"}));
    QStringList labels;
    for (QLabel *l : dlg.findChildren<QLabel *>())
        labels << l->text();
    for (const char *t : {"Horizontal:", "Vertikal:", "Breite:", "Höhe:", "Winkel:"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(dlg.OkButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(dlg.CancelButton()->text(), QStringLiteral("Abbrechen"));
}

TEST(DlgPosition, ValuesShowRoundedToOneDecimal)
{
    TDlgPosition dlg;
    // The fields show one decimal: 10.04 as 10.0, -3.26 as -3.3, 12.35 as 12.4 and 359.96 as
    // 360.0.
    dlg.SetData(Request(10.04, -3.26, 20, 12.35, 359.96));
    EXPECT_DOUBLE_EQ(dlg.XEdit()->value(), 10.0);
    EXPECT_DOUBLE_EQ(dlg.YEdit()->value(), -3.3);
    EXPECT_DOUBLE_EQ(dlg.HeightEdit()->value(), 12.4);
    EXPECT_DOUBLE_EQ(dlg.AngleEdit()->value(), 360.0);
    const QString point = dlg.XEdit()->locale().decimalPoint();
    EXPECT_EQ(dlg.XEdit()->text(), QStringLiteral("10") + point + QStringLiteral("0"));
    EXPECT_EQ(dlg.HeightEdit()->text(), QStringLiteral("12") + point + QStringLiteral("4"));
    // Untouched fields give the exact values back.
    const TPositionDialogData d = dlg.Data();
    EXPECT_EQ(d.x, 10.04);
    EXPECT_EQ(d.y, -3.26);
    EXPECT_EQ(d.angle, 359.96);
}

TEST(DlgPosition, TypedValuesAndOk)
{
    TDlgPosition dlg;
    dlg.SetData(Request(10, 20, 30, 40, 0));
    Show(dlg);
    TypeInto(dlg.XEdit(), QStringLiteral("12.5"));
    TypeInto(dlg.AngleEdit(), QStringLiteral("-90"));
    Click(dlg.OkButton());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const TPositionDialogData d = dlg.Data();
    EXPECT_DOUBLE_EQ(d.x, 12.5);
    EXPECT_DOUBLE_EQ(d.angle, -90);
    EXPECT_EQ(d.y, 20);
}

TEST(DlgPosition, OutOfRangeEntriesAreRejected)
{
    TDlgPosition dlg;
    dlg.SetData(Request(10, 20, 30, 40, 0));
    Show(dlg);
    // With the default limits, typed values stay within -1000 to 1000 for position, at least 0 for
    // width and at most 360 for the angle.
    TypeInto(dlg.XEdit(), QStringLiteral("5000"));
    EXPECT_LE(dlg.XEdit()->value(), 1000.0);
    TypeInto(dlg.WidthEdit(), QStringLiteral("-5"));
    EXPECT_GE(dlg.WidthEdit()->value(), 0.0);
    TypeInto(dlg.AngleEdit(), QStringLiteral("400"));
    EXPECT_LE(dlg.AngleEdit()->value(), 360.0);
    EXPECT_EQ(dlg.XEdit()->minimum(), -1000.0);
    EXPECT_EQ(dlg.WidthEdit()->maximum(), 1000.0);

    // Rectangles ask with wider limits.
    TPositionDialogData wide = Request(0, 0, 1, 1, 0);
    // Raising positionLimit and sizeLimit lifts the maxima to 5000.
    wide.positionLimit = wide.sizeLimit = 5000;
    dlg.SetData(wide);
    EXPECT_EQ(dlg.XEdit()->maximum(), 5000.0);
    EXPECT_EQ(dlg.HeightEdit()->maximum(), 5000.0);
}

TEST(DlgPosition, ProportionalSizingFollowsTheOtherField)
{
    TDlgPosition dlg;
    TPositionDialogData d = Request(0, 0, 30, 10, 0);
    d.proportional = true;
    dlg.SetData(d);
    ASSERT_TRUE(dlg.Proportional());
    Show(dlg);
    // With 30 x 10, a width of 20 gives a height of 20 * 10 / 30, shown as 6.67.
    TypeInto(dlg.WidthEdit(), QStringLiteral("20"));
    EXPECT_DOUBLE_EQ(dlg.HeightEdit()->value(), 6.67); // two decimals
    // Leaving the height unchanged does not walk the width away.
    dlg.HeightEdit()->setFocus(Qt::TabFocusReason);
    Key(dlg.HeightEdit(), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(dlg.WidthEdit()->value(), 20.0);
    // A height of 5 gives a width of 15, using the starting 3 : 1 ratio rather than 20 / 6.67.
    TypeInto(dlg.HeightEdit(), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(dlg.WidthEdit()->value(), 15.0);
}

TEST(DlgPosition, NoProportionalSizingWithAZeroSize)
{
    TDlgPosition dlg;
    // A height of 0 gives no ratio, so proportional sizing turns off and each field changes alone.
    TPositionDialogData d = Request(0, 0, 30, 0, 0);
    d.proportional = true;
    dlg.SetData(d);
    EXPECT_FALSE(dlg.Proportional());
    Show(dlg);
    TypeInto(dlg.WidthEdit(), QStringLiteral("20"));
    EXPECT_EQ(dlg.HeightEdit()->value(), 0.0);
    TypeInto(dlg.HeightEdit(), QStringLiteral("7"));
    EXPECT_EQ(dlg.WidthEdit()->value(), 20.0);
}

TEST(DlgPosition, DisabledGroups)
{
    TDlgPosition dlg;
    TPositionDialogData d = Request(1, 2, 3, 4, 5);
    // Switching off size and angle leaves the position fields enabled.
    d.sizeEnabled = false;
    d.angleEnabled = false;
    dlg.SetData(d);
    EXPECT_TRUE(dlg.XEdit()->isEnabled());
    EXPECT_FALSE(dlg.WidthEdit()->isEnabled());
    EXPECT_FALSE(dlg.AngleEdit()->isEnabled());
}

TEST(DlgPosition, EditPropertiesThroughTheRegisteredDialog)
{
    // The scope puts back the dialog that was registered before, since RegisterFigureDialogs
    // installs the real one.
    TScopedDialog<TPositionDialogData> keep({}); // gives back what was there
    RegisterFigureDialogs();
    ASSERT_TRUE(DialogRegistry::IsRegistered<TPositionDialogData>());

    TTestView view;
    TTestFigure f(&view);
    f.SetX(10);
    f.SetY(20);
    f.SetWidth(30);
    f.SetHeight(40);

    // OK with a new height and angle.
    bool seen = false;
    // The zero timer fires once EditProperties enters the modal dialog's event loop, then types
    // and clicks as a user would.
    QTimer::singleShot(0, [&] {
        auto *dlg = ModalPositionDialog();
        if (!dlg)
            return;
        seen = true;
        TypeInto(dlg->HeightEdit(), QStringLiteral("12.5"));
        TypeInto(dlg->AngleEdit(), QStringLiteral("-30"));
        Click(dlg->OkButton());
    });
    EXPECT_TRUE(f.EditProperties());
    EXPECT_TRUE(seen);
    EXPECT_EQ(f.X(), 10);
    EXPECT_EQ(f.Height(), 12.5);
    // The typed -30 is stored as 330, wrapped into 0 to 360. The figure is selected after the
    // edit.
    EXPECT_DOUBLE_EQ(f.Angle(), 330);
    EXPECT_TRUE(f.Selected());

    // Cancel changes nothing.
    QTimer::singleShot(0, [&] {
        auto *dlg = ModalPositionDialog();
        if (!dlg)
            return;
        // The typed 99 is dropped by Cancel, so X stays 10.
        TypeInto(dlg->XEdit(), QStringLiteral("99"));
        Click(dlg->CancelButton());
    });
    EXPECT_FALSE(f.EditProperties());
    EXPECT_EQ(f.X(), 10);

    // Escape cancels too.
    QTimer::singleShot(0, [&] {
        // Escape closes the dialog as cancelled, and EditProperties returns false.
        if (auto *dlg = ModalPositionDialog())
            Key(dlg, Qt::Key_Escape);
    });
    EXPECT_FALSE(f.EditProperties());
}
