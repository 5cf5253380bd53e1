// The dialogs of a single label's commands, offscreen and driven with mouse
// and key events through the dialog registry, as the label asks for them:
// "Elemente ausrichten" (pages and references by selection size and setting,
// the flag word, OK without a choice as cancel), "Stiftdicke",
// "Textausrichtung", and the font, colour and fill dialogs on Qt's own.
#include "document/dialogs/LabelDialogs.h"
#include "document/dialogs/TDlgAusrichten.h"
#include "document/dialogs/TDlgStiftdicke.h"
#include "document/dialogs/TDlgTextAusrichtung.h"

#include "TestSupport.h"
#include "core/DialogRegistry.h"
#include "services/SettingsNames.h"
#include "services/TZKRegIniFile.h"
#include "services/dialogs/TLocalizerForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Runs action once on the first modal dialog of type D that is open, from
// the event loop of its exec().
template <class D> class OnModal {
public:
    // The timer checks every 5 ms. The dialog's exec() runs its own event loop, so the checks go
    // on while the dialog is modal. If no dialog of type D ever shows, the timer runs until this
    // object is destroyed and Ran() stays false.
    explicit OnModal(std::function<void(D *)> action) : m_action(std::move(action))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Another modal dialog, or one not yet shown, just waits for the next tick.
            auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            // Stopped before the action runs. The action may open a nested modal dialog, and that
            // dialog's event loop would otherwise deliver further ticks and run the action a
            // second time.
            m_timer.stop();
            m_ran = true;
            m_action(d);
        });
        m_timer.start();
    }
    bool Ran() const { return m_ran; }

private:
    std::function<void(D *)> m_action;
    QTimer m_timer;
    bool m_ran = false;
};

void MouseAt(QWidget *w, const QPoint &local)
{
    // Press and release are sent straight to the widget, so no real pointer is involved. A button
    // acts on a release inside itself, so it needs both events.
    const QPointF global = w->mapToGlobal(QPointF(local));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// A click where a user clicks: on the box and its text, or the button's middle.
void Click(QAbstractButton *b)
{
    // The style option is filled in the way the style lays out the button. For check boxes and
    // radio buttons, subElementRect then gives the area of the indicator and its text, where a
    // user's click toggles the box. The centre of a wide box's rectangle could fall outside that
    // area.
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    QPoint p = b->rect().center();
    if (qobject_cast<QCheckBox *>(b))
        p = b->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &opt, b).center();
    else if (qobject_cast<QRadioButton *>(b))
        p = b->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &opt, b).center();
    MouseAt(b, p);
}

void Key(QWidget *w, int key, const QString &text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

// Replaces the number in a spin box by typing text.
void Type(QDoubleSpinBox *spin, const QString &text)
{
    // Ctrl+A selects the whole text, so the typed characters replace the old number. Each
    // character goes as key code 0 carrying only its text.
    Key(spin, Qt::Key_A, QString(), Qt::ControlModifier);
    for (const QChar c : text)
        Key(spin, 0, QString(c));
}

template <class W> W *Child(QWidget *parent, const char *name)
{
    // A missing child records a failure but does not abort, and the null pointer is returned.
    // Callers test for null before using it.
    W *w = parent->findChild<W *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Every test asks the dialogs as the label does: through the registry
// filled by RegisterLabelDialogs; the handlers found before come back after.
class LabelDialogRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handlers already registered are kept so that TearDown can put them back after
        // RegisterLabelDialogs replaced them. Other tests then find the registry as it was. The
        // setting is removed on both sides so every test starts with it absent.
        m_align = DialogRegistry::Get<TAlignDialogRequest>();
        m_pen = DialogRegistry::Get<TPenWidthRequest>();
        m_text = DialogRegistry::Get<TTextAlignRequest>();
        m_font = DialogRegistry::Get<TFontRequest>();
        m_color = DialogRegistry::Get<TColorRequest>();
        m_fill = DialogRegistry::Get<TFillRequest>();
        RegisterLabelDialogs();
        Settings().DeleteKey(RegSection::Ausrichten, RegKey::Verteilen);
    }
    void TearDown() override
    {
        Settings().DeleteKey(RegSection::Ausrichten, RegKey::Verteilen);
        DialogRegistry::Register(m_align);
        DialogRegistry::Register(m_pen);
        DialogRegistry::Register(m_text);
        DialogRegistry::Register(m_font);
        DialogRegistry::Register(m_color);
        DialogRegistry::Register(m_fill);
    }
    ScopedScriptedUi m_ui;

private:
    DialogRegistry::Handler<TAlignDialogRequest> m_align;
    DialogRegistry::Handler<TPenWidthRequest> m_pen;
    DialogRegistry::Handler<TTextAlignRequest> m_text;
    DialogRegistry::Handler<TFontRequest> m_font;
    DialogRegistry::Handler<TColorRequest> m_color;
    DialogRegistry::Handler<TFillRequest> m_fill;
};

TEST_F(LabelDialogRun, RegistersEveryDialogAndOurFormsForTheDump)
{
    EXPECT_TRUE(DialogRegistry::IsRegistered<TAlignDialogRequest>());
    EXPECT_TRUE(DialogRegistry::IsRegistered<TPenWidthRequest>());
    EXPECT_TRUE(DialogRegistry::IsRegistered<TTextAlignRequest>());
    EXPECT_TRUE(DialogRegistry::IsRegistered<TFontRequest>());
    EXPECT_TRUE(DialogRegistry::IsRegistered<TColorRequest>());
    EXPECT_TRUE(DialogRegistry::IsRegistered<TFillRequest>());
    QStringList forms;
    for (const TLocalizedFormFactory &f : LocalizedForms())
        forms << f.className;
    for (const char *name : {"TDlgAusrichten", "TDlgStiftdicke", "TDlgTextAusrichtung"})
        EXPECT_TRUE(forms.contains(QString::fromLatin1(name))) << name;
}

// What "Elemente ausrichten" offers for 1, 2 and 3 selected figures with the
// setting "Verteilen" off (absent or 0) and on; clicking a reference that is
// not offered changes nothing, and a distribution box checked behind the
// hidden page does not reach the flag word.
TEST_F(LabelDialogRun, AlignDialogOffersPagesAndReferencesBySelectionAndSetting)
{
    // count is the number of selected figures and setting is the stored "Verteilen" value.
    // distribute is whether the second page shows, and references is whether selection and
    // last-selected can be chosen as the reference.
    struct Case {
        int count;
        int setting; // -1: absent
        bool distribute;
        bool references;
    };
    // Together the cases show this. The second page shows only with three or more selected and a
    // non-zero setting; for example, 3 with setting 7 is not listed, but 5 with 7 shows it, and 2
    // with setting 1 does not. The references need two or more selected.
    const Case cases[] = {
        {1, -1, false, false}, {1, 1, false, false}, {2, 0, false, true}, {2, 1, false, true},
        {3, 0, false, true},   {3, -1, false, true}, {3, 1, true, true},  {5, 7, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " selected, setting " << c.setting);
        if (c.setting < 0)
            Settings().DeleteKey(RegSection::Ausrichten, RegKey::Verteilen);
        else
            Settings().WriteInteger(RegSection::Ausrichten, RegKey::Verteilen, c.setting);
        OnModal<TDlgAusrichten> drive([&](TDlgAusrichten *dlg) {
            EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("Elemente ausrichten"));
            EXPECT_EQ(dlg->Pages()->count(), 2);
            EXPECT_TRUE(dlg->Pages()->isTabVisible(0));
            EXPECT_EQ(dlg->Pages()->isTabVisible(1), c.distribute);
            EXPECT_EQ(dlg->Pages()->tabBar()->isTabVisible(1), c.distribute);
            EXPECT_TRUE(dlg->RelativeToLabel()->isEnabled());
            EXPECT_EQ(dlg->RelativeToSelection()->isEnabled(), c.references);
            EXPECT_EQ(dlg->RelativeToLast()->isEnabled(), c.references);
            EXPECT_EQ(dlg->RelativeToSelection()->isChecked(), c.references);
            EXPECT_EQ(dlg->RelativeToLabel()->isChecked(), !c.references);
            for (int i = 0; i < 6; ++i)
                EXPECT_FALSE(dlg->AlignBox(i)->isChecked()) << i;
            // A disabled radio button ignores the click, so with references off the reference
            // stays RelLabel. The distribution box is checked directly while its page may be
            // hidden. It must count only when that page shows.
            Click(dlg->RelativeToLast());
            Click(dlg->AlignBox(0));
            dlg->DistributeBox(0)->setChecked(true);
            Click(dlg->OkButton());
        });
        TAlignDialogRequest request;
        request.selectedCount = c.count;
        ASSERT_TRUE(DialogRegistry::Run(request));
        EXPECT_TRUE(drive.Ran());
        // For example, 1 selected gives Left | RelLabel, and 3 selected with setting 1 gives Left
        // | RelLastSelected | DistLeft.
        uint32_t expected =
            AlignFlag::Left | (c.references ? AlignFlag::RelLastSelected : AlignFlag::RelLabel);
        if (c.distribute)
            expected |= AlignFlag::DistLeft;
        EXPECT_EQ(request.flags, expected);
    }
}

// Clicks on the real boxes, tabs and buttons, and the flag word they give;
// OK with neither an alignment nor a distribution chosen is a cancel.
TEST_F(LabelDialogRun, AlignDialogGivesTheFlagWordOfTheClicks)
{
    struct Case {
        const char *name;
        // Each entry is a button's object name, except "tab1".
        std::vector<const char *> clicks; // "tab1" switches to "Verteilen"
        bool accepted;
        uint32_t flags;
    };
    using namespace AlignFlag;
    // Left then Right leaves only Right, and Top then VCenter leaves only VCenter: the boxes of
    // one row act as a single choice. With 3 selected the reference starts at RelSelection. A box
    // clicked twice ends unchecked, and a whole-label box alone is no choice, so both of those OKs
    // count as a cancel with flags 0.
    const Case cases[] = {
        {"centre, bottom, last",
         {"cbMitteH", "cbUnten", "rbZuletzt"},
         true,
         HCenter | Bottom | RelLastSelected},
        {"a row keeps one box",
         {"cbLinks", "cbRechts", "cbOben", "cbMitteV"},
         true,
         Right | VCenter | RelSelection},
        {"label", {"rbVorlage", "cbRechts"}, true, Right | RelLabel},
        {"gaps over the label",
         {"tab1", "cbVAbstandH", "cbVMitteV", "cbGesamteVorlage"},
         true,
         DistHGap | DistVCenter | DistWholeLabel | RelSelection},
        {"both pages",
         {"cbUnten", "tab1", "cbVRechts", "cbVLinks", "cbVUnten"},
         true,
         Bottom | DistLeft | DistBottom | RelSelection},
        {"box clicked twice", {"cbOben", "cbOben"}, false, 0},
        {"only whole label", {"rbVorlage", "tab1", "cbGesamteVorlage"}, false, 0},
        {"nothing", {}, false, 0},
    };
    // With 3 selected and the setting at 1, the "Verteilen" tab can be reached.
    Settings().WriteInteger(RegSection::Ausrichten, RegKey::Verteilen, 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OnModal<TDlgAusrichten> drive([&](TDlgAusrichten *dlg) {
            for (const char *name : c.clicks) {
                if (QString::fromLatin1(name) == "tab1") {
                    QTabBar *bar = dlg->Pages()->tabBar();
                    MouseAt(bar, bar->tabRect(1).center());
                    EXPECT_EQ(dlg->Pages()->currentIndex(), 1);
                } else if (auto *b = Child<QAbstractButton>(dlg, name)) {
                    EXPECT_TRUE(b->isVisible()) << name;
                    Click(b);
                }
            }
            Click(dlg->OkButton());
        });
        TAlignDialogRequest request;
        request.selectedCount = 3;
        EXPECT_EQ(DialogRegistry::Run(request), c.accepted);
        EXPECT_TRUE(drive.Ran());
        EXPECT_EQ(request.flags, c.flags);
    }
    // Cancel after a choice.
    OnModal<TDlgAusrichten> cancel([](TDlgAusrichten *dlg) {
        Click(dlg->AlignBox(0));
        Click(dlg->CancelButton());
    });
    TAlignDialogRequest request;
    request.selectedCount = 3;
    EXPECT_FALSE(DialogRegistry::Run(request));
    EXPECT_EQ(request.flags, 0u);
}

// Our own dialogs lay out every caption in full; screenshots for a look
// with RAVELIN_SCREENSHOTS=folder.
TEST_F(LabelDialogRun, OwnDialogsShowEveryCaption)
{
    TDlgAusrichten align;
    align.Setup(3, 1);
    TDlgStiftdicke pen;
    TDlgTextAusrichtung text;
    const QString folder = qEnvironmentVariable("RAVELIN_SCREENSHOTS");
    auto shoot = [&](QWidget &w, const QString &name) {
        w.show();
        QApplication::processEvents();
        const QImage shot = w.grab().toImage();
        ASSERT_FALSE(shot.isNull());
        for (QAbstractButton *b : w.findChildren<QAbstractButton *>()) {
            if (b->isVisible()) {
                // A visible button narrower than its minimum size hint would cut off its caption.
                EXPECT_GE(b->width(), b->minimumSizeHint().width()) << qPrintable(b->objectName());
            }
        }
        // Pictures are saved only when RAVELIN_SCREENSHOTS names a folder.
        if (!folder.isEmpty())
            shot.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    };
    for (int page = 0; page < 2; ++page) {
        align.Pages()->setCurrentIndex(page);
        shoot(align, QStringLiteral("ausrichten%1").arg(page));
    }
    shoot(pen, QStringLiteral("stiftdicke"));
    shoot(text, QStringLiteral("textausrichtung"));
}

TEST_F(LabelDialogRun, PenWidthDialogShowsTheWidthAndGivesBackTheChoice)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Typed in the current locale's form so the spin box accepts the decimal separator.
    const QString oneAndHalf = QLocale().toString(1.5, 'f', 1);
    struct Case {
        const char *name;
        double start;
        double shown;
        int presetDown; // -1: none
        std::function<void(TDlgStiftdicke *)> act;
        double result;
    };
    // shown is what the edit displays and presetDown is the index of the preset button that should
    // be down. The cases show what OK without changes returns: 0.3528 shows as 0.35 but comes back
    // exactly, NaN shows and returns 0.25, and 50 is limited to 10. 0.42 matches no preset, so no
    // button is down.
    const Case cases[] = {
        {"default", 0.25, 0.25, 2, nullptr, 0.25},
        {"1 pt kept exactly", 0.3528, 0.35, 3, nullptr, 0.3528},
        {"preset button", 0.3528, 0.35, 3, [](TDlgStiftdicke *d) { Click(d->PresetButton(5)); }, 0.7},
        {"typed", 1.0, 1.0, 6, [&](TDlgStiftdicke *d) { Type(d->WidthEdit(), oneAndHalf); }, 1.5},
        {"not a number", nan, 0.25, 2, nullptr, 0.25},
        {"too wide", 50.0, 10.0, -1, nullptr, 10.0},
        {"free width", 0.42, 0.42, -1, nullptr, 0.42},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OnModal<TDlgStiftdicke> drive([&](TDlgStiftdicke *dlg) {
            EXPECT_EQ(dlg->windowTitle(), "Stiftdicke");
            EXPECT_DOUBLE_EQ(dlg->WidthEdit()->value(), c.shown);
            for (int i = 0; i < int(std::size(TDlgStiftdicke::kPresets)); ++i)
                EXPECT_EQ(dlg->PresetButton(i)->isChecked(), i == c.presetDown) << i;
            if (c.act)
                c.act(dlg);
            Click(dlg->OkButton());
        });
        TPenWidthRequest request;
        request.widthMm = c.start;
        ASSERT_TRUE(DialogRegistry::Run(request));
        EXPECT_TRUE(drive.Ran());
        EXPECT_DOUBLE_EQ(request.widthMm, c.result);
    }
    // After Cancel the request keeps 0.5, although preset 8 had set the edit to 5.0.
    OnModal<TDlgStiftdicke> cancel([](TDlgStiftdicke *dlg) {
        Click(dlg->PresetButton(8));
        EXPECT_TRUE(dlg->PresetButton(8)->isChecked());
        EXPECT_DOUBLE_EQ(dlg->WidthEdit()->value(), 5.0);
        Click(dlg->CancelButton());
    });
    TPenWidthRequest request;
    request.widthMm = 0.5;
    EXPECT_FALSE(DialogRegistry::Run(request));
    EXPECT_DOUBLE_EQ(request.widthMm, 0.5);
}

TEST_F(LabelDialogRun, TextAlignDialogShowsTheAlignmentAndGivesBackTheChoice)
{
    struct Case {
        int h, v;
        int shownH, shownV;
        std::vector<const char *> clicks;
        int resultH, resultV;
    };
    // h and v start the request, shownH and shownV are the radio buttons expected checked, and the
    // clicks lead to the result. For example, starting at 0,2 and clicking rbBlocksatz and rbOben
    // gives 3,0. The out-of-range start 7,-1 shows 1,1 and returns 1,1 without any click.
    const Case cases[] = {
        {0, 2, 0, 2, {}, 0, 2},
        {0, 2, 0, 2, {"rbBlocksatz", "rbOben"}, 3, 0},
        {3, 0, 3, 0, {"rbRechts", "rbMitte"}, 2, 1},
        {7, -1, 1, 1, {}, 1, 1},
        {1, 1, 1, 1, {"rbLinks", "rbUnten"}, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << "," << c.v << " clicks " << c.clicks.size());
        OnModal<TDlgTextAusrichtung> drive([&](TDlgTextAusrichtung *dlg) {
            EXPECT_EQ(dlg->windowTitle(), "Textausrichtung");
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(dlg->HorizontalButton(i)->isChecked(), i == c.shownH) << i;
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(dlg->VerticalButton(i)->isChecked(), i == c.shownV) << i;
            for (const char *name : c.clicks)
                if (auto *b = Child<QRadioButton>(dlg, name))
                    Click(b);
            Click(dlg->OkButton());
        });
        TTextAlignRequest request;
        request.horizontal = c.h;
        request.vertical = c.v;
        ASSERT_TRUE(DialogRegistry::Run(request));
        EXPECT_TRUE(drive.Ran());
        EXPECT_EQ(request.horizontal, c.resultH);
        EXPECT_EQ(request.vertical, c.resultV);
    }
    // Cancel leaves 2,0 in place after another horizontal button was clicked.
    OnModal<TDlgTextAusrichtung> cancel([](TDlgTextAusrichtung *dlg) {
        Click(dlg->HorizontalButton(3));
        Click(dlg->CancelButton());
    });
    TTextAlignRequest request;
    request.horizontal = 2;
    request.vertical = 0;
    EXPECT_FALSE(DialogRegistry::Run(request));
    EXPECT_EQ(request.horizontal, 2);
    EXPECT_EQ(request.vertical, 0);
}

TFontRequest ArialRequest()
{
    TFontRequest r;
    r.font.name = QStringLiteral("Arial");
    r.font.size = 12;
    r.font.bold = true;
    r.color = TColor::FromRgb(200, 0, 0);
    return r;
}

// The font dialog opens on the request's font; confirming it unchanged
// keeps the face name "Arial" even where the font system shows another
// face for it.
TEST_F(LabelDialogRun, FontDialogOpensOnTheRequestAndKeepsAnUnchangedFace)
{
    TFontRequest request = ArialRequest();
    OnModal<QFontDialog> drive([](QFontDialog *dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Schriftart");
        const QFont shown = dlg->currentFont();
        EXPECT_EQ(shown.pointSize(), 12);
        EXPECT_TRUE(shown.bold());
        EXPECT_FALSE(shown.italic());
        // The face that serves "Arial", not the dialog's fallback.
        EXPECT_EQ(shown.family(), QFontInfo(QFont(QStringLiteral("Arial"))).family());
        EXPECT_NE(dlg->findChild<QPushButton *>(LabelDialogs::kFontColorButton), nullptr);
        dlg->accept();
    });
    ASSERT_TRUE(DialogRegistry::Run(request));
    EXPECT_TRUE(drive.Ran());
    const TFontRequest expected = ArialRequest();
    // Confirming unchanged must keep the requested name "Arial", not the substitute the dialog
    // showed.
    EXPECT_EQ(request.font, expected.font);
    EXPECT_EQ(request.color, expected.color);
    EXPECT_EQ(request.StyleBits(), FontStyle::Bold);
}

TEST_F(LabelDialogRun, FontDialogWritesBackFaceSizeStylesAndColour)
{
    const QString face = QStringLiteral("DejaVu Sans");
    // Needs a face that exists by that name on the machine, so a change of face can be seen.
    RAVELIN_REQUIRE_PACKAGE(QFontDatabase::families().contains(face), "fonts-dejavu-core", "DejaVu Sans");
    TFontRequest request = ArialRequest();
    // Created before the font dialog opens, so its timer is already running when the colour button
    // opens the nested colour dialog. By then the font dialog's own timer has stopped.
    OnModal<QColorDialog> colour([](QColorDialog *dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Schriftfarbe");
        EXPECT_EQ(dlg->currentColor(), QColor(200, 0, 0));
        dlg->setCurrentColor(QColor(0, 0, 255));
        dlg->accept();
    });
    OnModal<QFontDialog> drive([&](QFontDialog *dlg) {
        QFont f(face);
        f.setPointSize(20);
        f.setItalic(true);
        f.setUnderline(true);
        f.setStrikeOut(true);
        dlg->setCurrentFont(f);
        // The colour button opens the colour dialog over this one.
        Click(dlg->findChild<QPushButton *>(LabelDialogs::kFontColorButton));
        // The click returns only after the nested colour dialog's exec() has ended, so its action
        // has already run.
        EXPECT_TRUE(colour.Ran());
        dlg->accept();
    });
    ASSERT_TRUE(DialogRegistry::Run(request));
    EXPECT_TRUE(drive.Ran());
    EXPECT_EQ(request.font.name, face);
    EXPECT_EQ(request.font.size, 20);
    // Bold was in the request but not in the new font, so it is cleared.
    EXPECT_FALSE(request.font.bold);
    EXPECT_TRUE(request.font.italic);
    EXPECT_TRUE(request.font.underline);
    EXPECT_TRUE(request.font.strikeOut);
    EXPECT_EQ(request.StyleBits(), FontStyle::Italic | FontStyle::Underline | FontStyle::StrikeOut);
    EXPECT_EQ(request.color, TColor::FromRgb(0, 0, 255));

    // Reject discards the 30-point font chosen in the dialog.
    OnModal<QFontDialog> cancel([&](QFontDialog *dlg) {
        dlg->setCurrentFont(QFont(face, 30));
        dlg->reject();
    });
    TFontRequest untouched = ArialRequest();
    EXPECT_FALSE(DialogRegistry::Run(untouched));
    EXPECT_EQ(untouched.font, ArialRequest().font);
}

TEST_F(LabelDialogRun, ColourDialogsOpenOnTheColourAndGiveBackTheChoice)
{
    using P = TColorRequest::Purpose;
    struct Case {
        P purpose;
        TColor start;
        QColor shown;
        QColor pick; // invalid: leave as shown
        TColor result;
        const char *title;
    };
    // The cases show this value shown as red 0x99, green 0x66, blue 0x33, so its lowest byte is
    // red. Accepting it unchanged keeps the top byte 0x02, while any other choice gives a plain
    // RGB colour.
    const TColor withTopByte = TColor::FromRef(0x02336699u);
    // A fill of None opens on white and comes back as white, never as None.
    const Case cases[] = {
        {P::Pen, TColor::FromRgb(10, 20, 30), QColor(10, 20, 30), QColor(0, 128, 0),
         TColor::FromRgb(0, 128, 0), "Stiftfarbe"},
        {P::Fill, TColor::None(), QColor(Qt::white), QColor(), TColor::FromRgb(255, 255, 255), "Füllfarbe"},
        {P::Font, withTopByte, QColor(0x99, 0x66, 0x33), QColor(), withTopByte, "Schriftfarbe"},
        {P::Pen, withTopByte, QColor(0x99, 0x66, 0x33), QColor(0x99, 0x66, 0x34),
         TColor::FromRgb(0x99, 0x66, 0x34), "Stiftfarbe"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        OnModal<QColorDialog> drive([&](QColorDialog *dlg) {
            EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(c.title));
            EXPECT_EQ(dlg->currentColor(), c.shown);
            if (c.pick.isValid())
                dlg->setCurrentColor(c.pick);
            dlg->accept();
        });
        TColorRequest request;
        request.purpose = c.purpose;
        request.color = c.start;
        ASSERT_TRUE(DialogRegistry::Run(request));
        EXPECT_TRUE(drive.Ran());
        EXPECT_EQ(request.color, c.result);
        EXPECT_FALSE(request.color.IsNone());
    }
    // Cancel keeps None in the request.
    OnModal<QColorDialog> cancel([](QColorDialog *dlg) {
        dlg->setCurrentColor(Qt::yellow);
        dlg->reject();
    });
    TColorRequest request;
    request.color = TColor::None();
    EXPECT_FALSE(DialogRegistry::Run(request));
    EXPECT_TRUE(request.color.IsNone());
}

TEST_F(LabelDialogRun, FillDialogMakesASolidFillOfTheChosenColour)
{
    TFillRequest request;
    // Whatever fill kind the request had, accepting gives a solid fill of the chosen colour.
    request.fill.SetKind(TFillKind::Gradient);
    request.fill.SetColor(TColor::FromRgb(1, 2, 3));
    OnModal<QColorDialog> drive([](QColorDialog *dlg) {
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("Füllung"));
        EXPECT_EQ(dlg->currentColor(), QColor(1, 2, 3));
        dlg->setCurrentColor(QColor(0, 200, 100));
        dlg->accept();
    });
    ASSERT_TRUE(DialogRegistry::Run(request));
    EXPECT_TRUE(drive.Ran());
    EXPECT_EQ(request.fill.Kind(), TFillKind::Solid);
    EXPECT_EQ(request.fill.Color(), TColor::FromRgb(0, 200, 100));

    OnModal<QColorDialog> cancel([](QColorDialog *dlg) {
        dlg->setCurrentColor(Qt::red);
        dlg->reject();
    });
    // Cancel leaves the gradient kind unchanged.
    TFillRequest untouched;
    untouched.fill.SetKind(TFillKind::Gradient);
    EXPECT_FALSE(DialogRegistry::Run(untouched));
    EXPECT_EQ(untouched.fill.Kind(), TFillKind::Gradient);
}

} // namespace
