// Field texts: the value fetched at every drawing, fields taken over from
// records, the field name drawn away from the value, the red frame on
// overflow, printing only for a label, and the field choice.
#include "TextFigureFakes.h"

#include "core/DialogRegistry.h"
#include "core/TypedFields.h"
#include "figures/FigureKinds.h"
#include "figures/TFieldText.h"

#include <gtest/gtest.h>

namespace {

// Sets the centre, width and height in millimetres; the angle stays at its default.
void Place(TFigure &f, double x, double y, double w, double h)
{
    f.SetX(x);
    f.SetY(y);
    f.SetWidth(w);
    f.SetHeight(h);
}

// Typed-field form: the figure's file-kind marker first, then its fields; Load reads them back in
// that order.
QByteArray Saved(const TFigure &f)
{
    TByteWriter out;
    TTypedFieldWriter w(out);
    f.Save(w);
    return out.TakeData();
}

// A record of a field text that shows name = value; its key is "100001".
QByteArray Record(const QString &name, const QString &value)
{
    // The record comes from a separate view whose list holds only this field, so its key is the
    // first one given out. The saved figure therefore carries a key that the loading view may
    // already use for another name.
    TTextTestView other;
    const QString key = other.fields.AddField(name, value);
    TFieldText f(&other);
    Place(f, 30, 20, 40, 10);
    f.SetFieldId(key);
    return Saved(f);
}

// Reads the kind marker, builds the figure for that kind with the given owner and loads its
// fields. The text figure kinds are registered first so that Create knows the marker.
std::unique_ptr<TFieldText> Load(const QByteArray &bytes, ViewContext *owner)
{
    TByteReader in(bytes);
    TTypedFieldReader r(in);
    RegisterTextFigureKinds();
    std::unique_ptr<TFigure> f = FigureKinds::Create(r.ReadMarker(), owner);
    f->LoadFields(r);
    // Every byte of the record must be used by the load.
    EXPECT_TRUE(in.AtEnd());
    // Callers check the result for null before they use it.
    return std::unique_ptr<TFieldText>(dynamic_cast<TFieldText *>(f.release()));
}

} // namespace

TEST(FieldText, ValueIsFetchedAtEveryDraw)
{
    TTextTestView view;
    const QString key = view.fields.AddField("Titel1", "Erster");
    TFieldText f(&view);
    Place(f, 50, 30, 80, 30);
    f.SetFieldId(key);
    f.Draw();
    EXPECT_EQ(DrawnTexts(view.surface), QStringList{"Erster"});

    view.fields.SetValue(key, "Zweiter {Datum}");
    view.surface.Clear();
    f.Draw();
    // Drawing in the view replaces placeholders in braces, so {Datum} becomes the date supplied by
    // the test view.
    EXPECT_EQ(DrawnTexts(view.surface), QStringList{"Zweiter 13.12.26"});

    TRecordingCanvas exported;
    f.DrawExport(exported.canvas);
    // DrawExport leaves the placeholder as it is, so only drawing in the view expands it.
    EXPECT_EQ(DrawnTexts(exported.surface), QStringList{"Zweiter {Datum}"});
}

TEST(FieldText, LoadingTakesOverTheField)
{
    struct Case {
        const char *what;
        QString existingValue; // empty name: the list has no such field
        bool exists;
        QString expectedValue;
        int expectedCount;
    };
    // In every case the label already holds Titel1 under 100001, the key that the record stores,
    // so loading has to match the field by name and not by key.
    const Case cases[] = {
        {"unknown name: the field is added with the stored value", {}, false, "Gespeichert", 2},
        {"known name, empty value: the stored value goes in", {}, true, "Gespeichert", 2},
        {"known name with a value: the list's value stays", "Aktuell", true, "Aktuell", 2},
    };
    for (const Case &c : cases) {
        TTextTestView view;
        view.fields.AddField("Titel1", "x");
        QString key;
        if (c.exists)
            key = view.fields.AddField("Spieldauer1", c.existingValue);
        // Stored under a key that means something else in this label.
        std::unique_ptr<TFieldText> f = Load(Record("Spieldauer1", "Gespeichert"), &view);
        ASSERT_TRUE(f) << c.what;
        // The count is 2 in each case, Titel1 plus one Spieldauer1, so a known name is not added
        // again.
        EXPECT_EQ(view.fields.Count(), c.expectedCount) << c.what;
        const int i = view.fields.IndexOfName("Spieldauer1");
        ASSERT_GE(i, 0) << c.what;
        // The figure's id is switched to the key this list holds for the name, whatever key the
        // record carried.
        EXPECT_EQ(f->FieldId(), view.fields.Keys()[i]) << c.what;
        EXPECT_EQ(view.fields.Values()[i], c.expectedValue) << c.what;
        // FieldValue gives the same value as the list's entry.
        EXPECT_EQ(f->FieldValue(), c.expectedValue) << c.what;
        if (c.exists) {
            EXPECT_EQ(f->FieldId(), key) << c.what;
        }
    }
}

// The name goes to the corner the value leaves free.
TEST(FieldText, NameIsDrawnAwayFromTheValue)
{
    struct Case {
        int h, v;
        bool nameRight, nameBelow;
    };
    // The value's alignment sets the name's corner: with h 0 the name goes right, with 1 or 2
    // left; with v 0 it goes below, with 1 or 2 above.
    const Case cases[] = {{0, 0, true, true}, {2, 2, false, false}, {1, 0, false, true}, {0, 1, true, false}};
    for (const Case &c : cases) {
        TTextTestView view;
        view.showNames = true;
        const QString key = view.fields.AddField("Titel1", "W");
        TFieldText f(&view);
        Place(f, 60, 40, 100, 60);
        f.SetFieldId(key);
        f.SetTextAlignment(c.h, c.v);
        f.Draw();
        const std::vector<SurfaceRecord> texts = TextRecords(view.surface);
        ASSERT_EQ(texts.size(), 2u);
        const SurfaceRecord &name = texts[0];
        const SurfaceRecord &value = texts[1];
        EXPECT_EQ(name.text, "Titel1");
        // The name is recorded first and in light blue, so it stands out from the value.
        EXPECT_EQ(name.state.textColor, TColor::FromRgb(128, 128, 255));
        EXPECT_EQ(value.text, "W");
        const QPoint n = name.points[0], w = value.points[0];
        // Box edges in pixels: centre 60, 40 mm with size 100 by 60 spans 10 to 110 mm across and
        // 10 to 70 mm down, and each text's anchor is compared with the midpoint.
        const int left = view.canvas.MMToPixelX(10.0f), right = view.canvas.MMToPixelX(110.0f);
        const int top = view.canvas.MMToPixelY(10.0f), bottom = view.canvas.MMToPixelY(70.0f);
        EXPECT_EQ(n.x() > (left + right) / 2, c.nameRight) << c.h << c.v;
        EXPECT_EQ(n.y() > (top + bottom) / 2, c.nameBelow) << c.h << c.v;
        EXPECT_NE(n, w);
    }

    // With showNames left at its default, only the value is drawn.
    TTextTestView hidden;
    const QString key = hidden.fields.AddField("Titel1", "W");
    TFieldText f(&hidden);
    Place(f, 60, 40, 100, 60);
    f.SetFieldId(key);
    f.Draw();
    EXPECT_EQ(DrawnTexts(hidden.surface), QStringList{"W"});
}

TEST(FieldText, RedFrameOnlyWhenTheValueOverflows)
{
    // Counts dotted red polylines, the frame drawn when the text does not fit.
    auto redFrames = [](const RecordingSurface &s) {
        int n = 0;
        for (const SurfaceRecord &r : s.Records())
            if (r.kind == SurfaceRecord::Kind::Polyline && r.state.pen.color == TColor::FromRgb(255, 0, 0) &&
                r.state.pen.style == PenStyle::Dot)
                ++n;
        return n;
    };
    TTextTestView view;
    const QString key = view.fields.AddField("Beschreibung1", "kurz");
    TFieldText f(&view);
    Place(f, 30, 20, 40, 12);
    f.SetFieldId(key);
    f.Draw();
    EXPECT_TRUE(f.TextFits());
    EXPECT_EQ(redFrames(view.surface), 0);

    // A height of 12 mm holds the short value but not these seven lines.
    view.fields.SetValue(key, "eine lange Beschreibung\r\nmit\r\nvielen\r\nZeilen\r\nund\r\nnoch\r\nmehr");
    view.surface.Clear();
    f.Draw();
    EXPECT_FALSE(f.TextFits());
    EXPECT_EQ(redFrames(view.surface), 1);
}

TEST(FieldText, PrintsOnlyForALabel)
{
    TTextTestView view;
    const QString key = view.fields.AddField("Titel1", "im Fenster");
    TFieldText f(&view);
    Place(f, 50, 30, 80, 30);
    f.SetFieldId(key);

    // A plain canvas has no print job, so Print draws nothing.
    TRecordingCanvas plain;
    f.Print(plain.canvas);
    EXPECT_TRUE(DrawnTexts(plain.surface).isEmpty());

    // With a label print job the value comes from the job's own field list, not the view's, and
    // {lfdNr} is filled from the job's table.
    TTestLabelPrint job;
    job.fields.AddField("Titel1", "gedruckt {lfdNr}");
    job.table.SetValue("lfdNr", "3");
    TRecordingCanvas paper;
    paper.canvas.SetPrinter(&job);
    f.Print(paper.canvas);
    EXPECT_EQ(DrawnTexts(paper.surface), QStringList{"gedruckt 3"});
    paper.surface.Clear();
    // PrintClipped gives the same text on this canvas.
    f.PrintClipped(paper.canvas);
    EXPECT_EQ(DrawnTexts(paper.surface), QStringList{"gedruckt 3"});
}

TEST(FieldText, FieldChoiceStoresKeyAndChangedValue)
{
    TTextTestView view;
    view.fields.AddField("Titel1", "A");
    const QString second = view.fields.AddField("Titel2", "B");

    // Keeps the request the dialog received: every field name and, because no field has been
    // chosen yet, the first field's value.
    TFieldChoiceData asked;
    {
        TScopedDialog<TFieldChoiceData> dialog([&](TFieldChoiceData &d) {
            asked = d;
            // The scripted dialog chooses index 1 (Titel2) and edits its value; the figure stores
            // that key, and the new value is written into the list.
            d.index = 1;
            d.value = "Neu\r\nB";
            return true;
        });
        TFieldText f(&view);
        EXPECT_TRUE(f.ChooseField());
        EXPECT_EQ(f.FieldId(), second);
    }
    EXPECT_EQ(asked.names, (QStringList{"Titel1", "Titel2"}));
    EXPECT_EQ(asked.value, "A");
    EXPECT_EQ(view.fields.ValueOf(second), "Neu\r\nB");
    // A changed value makes the view refresh the figures of that key, once.
    EXPECT_EQ(view.refreshed, QStringList{second});

    // The same value again: nothing to refresh.
    {
        TScopedDialog<TFieldChoiceData> dialog([](TFieldChoiceData &d) {
            d.index = 1;
            d.value = "Neu\r\nB";
            return true;
        });
        TFieldText f(&view);
        EXPECT_TRUE(f.ChooseField());
    }
    EXPECT_EQ(view.refreshed.size(), 1);

    // Cancel: false, the list unchanged.
    {
        TScopedDialog<TFieldChoiceData> dialog([](TFieldChoiceData &d) {
            d.index = 0;
            d.value = "verworfen";
            return false;
        });
        TFieldText f(&view);
        EXPECT_FALSE(f.ChooseField());
    }
    EXPECT_EQ(view.fields.ValueOf("100001"), "A");

    // Without a field list there is nothing to choose.
    TFieldText orphan(nullptr);
    EXPECT_FALSE(orphan.ChooseField());
}
