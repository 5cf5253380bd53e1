// Plain text figures: defaults and setters, placeholders in the editor, on
// paper and in exports (with the printed label's table), the guide and hit
// test, and records written and read back byte for byte, also in the older
// text form and with damaged counts.
#include "TextFigureFakes.h"

#include "core/Errors.h"
#include "core/TypedFields.h"
#include "figures/FigureKinds.h"
#include "figures/TFieldText.h"
#include "figures/TRotateText.h"
#include "figures/TText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// --- bytes written by hand -------------------------------------------------------------------

QByteArray I32(int32_t v)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}

QByteArray I16(int16_t v)
{
    QByteArray b(2, '\0');
    std::memcpy(b.data(), &v, 2);
    return b;
}

QByteArray F64(double v)
{
    QByteArray b(8, '\0');
    std::memcpy(b.data(), &v, 8);
    return b;
}

QByteArray Tagged(char tag, const QByteArray &payload)
{
    return QByteArray(1, tag) + payload;
}

// Typed string: tag 6, 4-byte length, bytes (Latin-1 covers the tests).
QByteArray TStr(const QByteArray &s)
{
    return Tagged(6, I32(int32_t(s.size())) + s);
}

QByteArray TBool(bool v)
{
    return Tagged(0, QByteArray(1, v ? '\1' : '\0'));
}

// Raw string of the stream copies.
QByteArray RStr(const QByteArray &s)
{
    return I32(int32_t(s.size())) + s;
}

QByteArray Saved(const TFigure &f)
{
    TByteWriter out;
    TTypedFieldWriter w(out);
    f.Save(w);
    return out.TakeData();
}

QByteArray Streamed(const TFigure &f)
{
    TByteWriter out;
    f.WriteToStream(out);
    return out.TakeData();
}

std::unique_ptr<TFigure> Loaded(const QByteArray &bytes, ViewContext *owner = nullptr, bool oldFormat = false)
{
    TByteReader in(bytes);
    TTypedFieldReader r(in, oldFormat);
    std::unique_ptr<TFigure> f = FigureKinds::Create(r.ReadMarker(), owner);
    f->LoadFields(r);
    EXPECT_TRUE(in.AtEnd());
    return f;
}

void Place(TFigure &f, double x, double y, double w, double h, double angle = 0)
{
    f.SetX(x);
    f.SetY(y);
    f.SetWidth(w);
    f.SetHeight(h);
    f.SetAngle(angle);
}

// The box part of a record, as the rectangle writes it (without its kind
// byte): the text fields follow it.
QByteArray BoxPart(const TFigure &text)
{
    TRechteck box(nullptr);
    box.Assign(text);
    return Saved(box).mid(1);
}

QByteArray BoxStream(const TFigure &text)
{
    TRechteck box(nullptr);
    box.Assign(text);
    return Streamed(box);
}

// A text figure as the tests store it.
void Fill(TText &t)
{
    Place(t, 40.5, 30.25, 60, 20, 15);
    t.SetFontName("Times New Roman");
    t.SetFontSize(14);
    t.SetFontColor(TColor::FromRgb(0x11, 0x22, 0x33));
    t.SetFontStyle(FontStyle::Bold | FontStyle::Underline);
    t.SetTextAlignment(3, 2);
    t.SetText(QStringLiteral("Zeile 1\r\nZeile 2"));
}

QByteArray TextTail()
{
    return TStr("Times New Roman") + Tagged(2, I32(14)) + Tagged(3, I32(0x332211)) + TBool(true) +
           TBool(false) + TBool(true) + TBool(false) + Tagged(2, I32(3)) + Tagged(2, I32(2)) +
           TStr("Zeile 1\r\nZeile 2");
}

QByteArray TextStreamTail()
{
    return RStr("Times New Roman") + I32(14) + I32(0x332211) + QByteArray("\1\0\1\0", 4) + I32(3) + I32(2) +
           RStr("Zeile 1\r\nZeile 2");
}

} // namespace

TEST(TextFigure, DefaultsKindsAndSetters)
{
    RegisterTextFigureKinds();
    struct Case {
        int kind;
        int tag;
        const char *cls;
    };
    for (const Case &c : {Case{7, 4, "TText"}, Case{10, 7, "TRotateText"}, Case{12, 9, "TFieldText"}}) {
        std::unique_ptr<TFigure> f = FigureKinds::Create(c.kind, nullptr);
        EXPECT_EQ(f->TypeTag(), c.tag) << c.cls;
        EXPECT_EQ(f->FileKind(), c.kind) << c.cls;
        EXPECT_EQ(FigureKinds::ByTypeTag(f->TypeTag())->className, std::string(c.cls));
        EXPECT_EQ(f->Clone()->TypeTag(), c.tag) << c.cls;
    }

    TText t(nullptr);
    EXPECT_EQ(t.Font().name, "Arial");
    EXPECT_EQ(t.Font().size, 12);
    EXPECT_EQ(t.FontStyles(), FontStyle::Bold | FontStyle::Italic);
    EXPECT_EQ(t.FontColor(), TColor::FromRgb(0, 0, 0));
    EXPECT_EQ(t.HorizontalAlignment(), 1);
    EXPECT_EQ(t.VerticalAlignment(), 1);
    EXPECT_TRUE(t.Text().isEmpty());

    // No pen: the label beeps when no selected figure takes a pen value.
    EXPECT_FALSE(t.SetPenColor(TColor::FromRgb(255, 0, 0)));
    EXPECT_FALSE(t.SetPenWidth(1.0f));
    EXPECT_FALSE(t.SetPenStyle(PenStyle::Dash));
    EXPECT_TRUE(t.SetFontColor(TColor::FromRgb(1, 2, 3)));
    EXPECT_TRUE(t.SetFontColor(TColor::FromButtonValue(-1)));
    EXPECT_EQ(t.FontColor(), TColor::FromRgb(1, 2, 3)) << "no colour is ignored";
    EXPECT_TRUE(t.SetFontStyle(FontStyle::StrikeOut));
    EXPECT_EQ(t.FontStyles(), FontStyle::StrikeOut);

    TRotateText r(nullptr);
    EXPECT_DOUBLE_EQ(r.Spacing(), 1.2);
    EXPECT_EQ(r.Inside(), 0);
    TFieldText f(nullptr);
    EXPECT_EQ(f.FieldId(), "100001");
}

TEST(TextFigure, CloneCarriesFontAlignmentAndText)
{
    TText t(nullptr);
    Fill(t);
    std::unique_ptr<TFigure> c = t.Clone();
    EXPECT_EQ(Saved(*c), Saved(t));
    TRotateText r(nullptr);
    Fill(r);
    r.SetInside(1);
    r.SetSpacing(2.5);
    EXPECT_EQ(Saved(*r.Clone()), Saved(r));
}

// "{Datum}" shows the date in the editor and on paper, and stays as it is in
// exports; on paper the table is the printed label's when the canvas prints
// for a label.
TEST(TextFigure, PlaceholdersInEditorPrintAndExport)
{
    TTextTestView view;
    TText t(&view);
    Place(t, 50, 30, 80, 30);
    t.SetTextAlignment(0, 0);

    struct Case {
        const char *text;
        const char *shown;
    };
    const Case cases[] = {
        {"{Datum}", "13.12.26"},
        {"{datum} Nr. {lfdNr}", "13.12.26 Nr. 1"},
        {"{Unbekannt} {Datum", "{Unbekannt} {Datum"},
    };
    for (const Case &c : cases) {
        t.SetText(QString::fromUtf8(c.text));
        view.surface.Clear();
        t.Draw();
        EXPECT_EQ(DrawnTexts(view.surface), QStringList{c.shown}) << c.text;
        EXPECT_EQ(t.ShownText(), c.shown);

        TRecordingCanvas exported;
        t.DrawExport(exported.canvas);
        EXPECT_EQ(DrawnTexts(exported.surface), QStringList{c.text}) << c.text;

        TRecordingCanvas paper; // printing without a label: the shown label's table
        t.Print(paper.canvas);
        EXPECT_EQ(DrawnTexts(paper.surface), QStringList{c.shown}) << c.text;
    }

    t.SetText("{Datum} {lfdNr}");
    TTestLabelPrint job;
    job.table.SetValue("lfdNr", "7");
    TRecordingCanvas paper;
    paper.canvas.SetPrinter(&job);
    t.Print(paper.canvas);
    EXPECT_EQ(DrawnTexts(paper.surface), QStringList{"31.01.27 7"});
    // Ring sheets print through PrintClipped: the printed label's values too.
    paper.surface.Clear();
    t.PrintClipped(paper.canvas);
    EXPECT_EQ(DrawnTexts(paper.surface), QStringList{"31.01.27 7"});
}

// Printing for a label justifies as paper does (per-character advances) on
// any surface; an export justifies through the surface.
TEST(TextFigure, PrintingForALabelJustifiesWithAdvances)
{
    TTextTestView view;
    TText t(&view);
    Place(t, 50, 30, 40, 30);
    t.SetTextAlignment(3, 0);
    t.SetText(QStringLiteral("ein Text mit vielen kurzen Worten, der sicher mehr als eine Zeile braucht"));

    TTestLabelPrint job;
    TRecordingCanvas paper;
    paper.canvas.SetPrinter(&job);
    t.Print(paper.canvas);
    const auto printed = TextRecords(paper.surface);
    ASSERT_GE(printed.size(), 3u);
    EXPECT_FALSE(printed.front().dx.empty());
    EXPECT_TRUE(printed.back().dx.empty()); // the paragraph's last line

    TRecordingCanvas exported;
    t.DrawExport(exported.canvas);
    for (const SurfaceRecord &r : TextRecords(exported.surface))
        EXPECT_TRUE(r.dx.empty());
}

TEST(TextFigure, EditorDrawsGuideAndTextAndHitsTheLines)
{
    TTextTestView view;
    TText t(&view);
    Place(t, 50, 40, 80, 60);
    t.SetTextAlignment(0, 0);
    t.SetFontColor(TColor::FromRgb(0, 128, 0));

    // With an empty text the hit test is the rectangle's: edges only.
    const int left = view.canvas.MMToPixelX(10.0f);
    const int midY = view.canvas.MMToPixelY(40.0f);
    const int centreX = view.canvas.MMToPixelX(50.0f);
    t.Draw();
    EXPECT_TRUE(t.HitTest({left, midY}));
    EXPECT_FALSE(t.HitTest({centreX, midY}));

    t.SetText("Hallo");
    view.surface.Clear();
    t.Draw();
    bool guide = false;
    for (const SurfaceRecord &r : view.surface.Records())
        if (r.kind == SurfaceRecord::Kind::Polyline && r.state.pen.style == PenStyle::Dot &&
            r.state.pen.color == TColor::FromRgb(192, 192, 192) && r.state.brush.style == BrushStyle::Clear)
            guide = true;
    EXPECT_TRUE(guide) << "the dotted silver guide";
    const std::vector<SurfaceRecord> texts = TextRecords(view.surface);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].state.textColor, TColor::FromRgb(0, 128, 0));
    EXPECT_EQ(t.PenColor(), TColor::FromRgb(0, 0, 0)) << "editor drawing resets the pen colour field";
    EXPECT_TRUE(t.TextFits());

    // Now only the lines hit: the first line at the top left, not the empty
    // middle of the box.
    const TRect e = t.TextExtent();
    EXPECT_FALSE(e.IsEmpty());
    EXPECT_TRUE(t.HitTest({(e.left + e.right) / 2, (e.top + e.bottom) / 2}));
    EXPECT_FALSE(t.HitTest({centreX, midY}));
    EXPECT_FALSE(t.HitTest({left - 20, midY}));
}

TEST(TextFigure, TypedRecordByteForByte)
{
    TText t(nullptr);
    Fill(t);
    const QByteArray expected = QByteArray(1, '\7') + BoxPart(t) + TextTail();
    EXPECT_EQ(Saved(t), expected);
    std::unique_ptr<TFigure> back = Loaded(expected);
    auto *text = dynamic_cast<TText *>(back.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "Zeile 1\r\nZeile 2");
    EXPECT_EQ(text->Font().name, "Times New Roman");
    EXPECT_EQ(Saved(*back), expected);
}

TEST(TextFigure, StreamCopyByteForByte)
{
    TText t(nullptr);
    Fill(t);
    const QByteArray expected = BoxStream(t) + TextStreamTail();
    EXPECT_EQ(Streamed(t), expected);
    TText back(nullptr);
    TByteReader in(expected);
    back.ReadFromStream(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(Streamed(back), expected);
    EXPECT_EQ(back.Text(), t.Text());

    // Damaged copies: a string length beyond the bytes left, a cut record.
    QByteArray longName = expected;
    const qsizetype at = BoxStream(t).size();
    longName.replace(at, 4, I32(1 << 30));
    TText damaged(nullptr);
    TByteReader in2(longName);
    EXPECT_THROW(damaged.ReadFromStream(in2), EReadError);
    TByteReader in3(expected.left(expected.size() - 3));
    EXPECT_THROW(damaged.ReadFromStream(in3), EReadError);
}

namespace {

// A text record of the older format: integers in 2 bytes, strings with a
// 1-byte length, the fill as a brush colour and style, and the text as a
// long integer count, a tag byte and the bytes.
QByteArray OlderTextRecord(int32_t count, const QByteArray &bytes, double x = 20.0)
{
    QByteArray r(1, '\7');
    for (double d : {x, 15.0, 30.0, 10.0, 0.0, 0.0, 0.0})
        r += Tagged(5, F64(d));
    r += TBool(false) + Tagged(5, F64(0.1)) + Tagged(2, I16(0)) + Tagged(3, I32(0xFF0000));
    r += Tagged(3, I32(0xFFFFFF)) + Tagged(2, I16(1)); // white, clear brush
    r += Tagged(6, QByteArray(1, '\5') + "Arial") + Tagged(2, I16(10)) + Tagged(3, I32(0xFF)) + TBool(false) +
         TBool(false) + TBool(false) + TBool(false) + Tagged(2, I16(2)) + Tagged(2, I16(0));
    r += Tagged(3, I32(count)) + QByteArray(1, '\x8') + bytes;
    return r;
}

} // namespace

TEST(TextFigure, OlderTextIsCutAtTheFirstZeroByte)
{
    RegisterTextFigureKinds();
    struct Case {
        QByteArray bytes;
        const char *text;
    };
    const Case cases[] = {
        {QByteArray("Hallo\0Rest", 10), "Hallo"},
        {QByteArray("Gr\xFC\xDF"
                    "e\r\nWelt",
                    11),
         "Grüße\r\nWelt"},
        {QByteArray("\0abc", 4), ""},
        {QByteArray(), ""},
    };
    for (const Case &c : cases) {
        std::unique_ptr<TFigure> f = Loaded(OlderTextRecord(int32_t(c.bytes.size()), c.bytes), nullptr, true);
        auto *t = dynamic_cast<TText *>(f.get());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Text(), QString::fromUtf8(c.text));
        EXPECT_EQ(t->Font().size, 10);
        EXPECT_EQ(t->HorizontalAlignment(), 2);
        EXPECT_FALSE(t->FillOn());
    }
}

TEST(TextFigure, DamagedOlderTextIsAReadError)
{
    RegisterTextFigureKinds();
    const QByteArray bytes("Hallo", 5);
    struct Case {
        QByteArray record;
        const char *what;
    };
    const Case cases[] = {
        {OlderTextRecord(-1, bytes), "negative count"},
        {OlderTextRecord(6, bytes), "count beyond the bytes left"},
        {OlderTextRecord(INT32_MAX, bytes), "huge count"},
        {OlderTextRecord(5, bytes, std::numeric_limits<double>::quiet_NaN()), "geometry not finite"},
        {OlderTextRecord(5, bytes, std::numeric_limits<double>::infinity()), "geometry infinite"},
    };
    for (const Case &c : cases) {
        TByteReader in(c.record);
        TTypedFieldReader r(in, true);
        std::unique_ptr<TFigure> f = FigureKinds::Create(r.ReadMarker(), nullptr);
        EXPECT_THROW(f->LoadFields(r), EReadError) << c.what;
    }
}

TEST(TextFigure, RotateTextRecordsByteForByte)
{
    RegisterTextFigureKinds();
    TRotateText r(nullptr);
    Fill(r);
    r.SetInside(1);
    r.SetSpacing(2.5);
    const QByteArray typed =
        QByteArray(1, '\x0A') + BoxPart(r) + TextTail() + Tagged(2, I32(1)) + Tagged(5, F64(2.5));
    EXPECT_EQ(Saved(r), typed);
    std::unique_ptr<TFigure> back = Loaded(typed);
    EXPECT_EQ(Saved(*back), typed);
    EXPECT_DOUBLE_EQ(dynamic_cast<TRotateText &>(*back).Spacing(), 2.5);

    const QByteArray raw = BoxStream(r) + TextStreamTail() + I32(1) + F64(2.5);
    EXPECT_EQ(Streamed(r), raw);
    TRotateText copy(nullptr);
    TByteReader in(raw);
    copy.ReadFromStream(in);
    EXPECT_EQ(Streamed(copy), raw);

    // A spacing that is not a number is damaged data, typed or raw.
    QByteArray badTyped = typed;
    badTyped.replace(typed.size() - 8, 8, F64(std::numeric_limits<double>::quiet_NaN()));
    TByteReader in2(badTyped);
    TTypedFieldReader tr(in2);
    std::unique_ptr<TFigure> f = FigureKinds::Create(tr.ReadMarker(), nullptr);
    EXPECT_THROW(f->LoadFields(tr), EReadError);
    QByteArray badRaw = raw;
    badRaw.replace(raw.size() - 8, 8, F64(std::numeric_limits<double>::infinity()));
    TByteReader in3(badRaw);
    EXPECT_THROW(copy.ReadFromStream(in3), EReadError);
}

TEST(TextFigure, FieldTextRecordsByteForByte)
{
    RegisterTextFigureKinds();
    TTextTestView view;
    const QString key = view.fields.AddField("Titel1", "Der Film");
    TFieldText f(&view);
    Fill(f);
    f.SetFieldId(key);
    const QByteArray tail = TStr("100001") + TStr("Titel1") + TStr("Der Film");
    const QByteArray typed = QByteArray(1, '\x0C') + BoxPart(f) + TextTail() + tail;
    EXPECT_EQ(Saved(f), typed);
    std::unique_ptr<TFigure> back = Loaded(typed, &view);
    EXPECT_EQ(Saved(*back), typed);
    EXPECT_EQ(view.fields.Count(), 1) << "the known field is taken, not added again";

    const QByteArray raw =
        BoxStream(f) + TextStreamTail() + RStr("100001") + RStr("Titel1") + RStr("Der Film");
    EXPECT_EQ(Streamed(f), raw);
    TFieldText copy(&view);
    TByteReader in(raw);
    copy.ReadFromStream(in);
    EXPECT_EQ(Streamed(copy), raw);

    // Without a field list (headless) the record's name and value stay with
    // the figure and are written back unchanged.
    std::unique_ptr<TFigure> headless = Loaded(typed, nullptr);
    EXPECT_EQ(Saved(*headless), typed);
}

// A finite but enormous position from a file reaches the pixel conversions,
// which saturate: the text is drawn nowhere near the page and hit nowhere.
TEST(TextFigure, FarAwayTextSaturatesInsteadOfOverflowing)
{
    RegisterTextFigureKinds();
    TTextTestView view;
    std::unique_ptr<TFigure> f = Loaded(OlderTextRecord(5, QByteArray("Hallo", 5), 1e300), &view, true);
    auto &t = dynamic_cast<TText &>(*f);
    EXPECT_DOUBLE_EQ(t.X(), 1e300);
    const TRect r = t.GetDeviceRect(view.canvas);
    EXPECT_EQ(r.left, INT_MAX);
    t.Draw();
    EXPECT_FALSE(t.HitTest({400, 300}));
    TRecordingCanvas exported;
    t.DrawExport(exported.canvas);
    EXPECT_TRUE(DrawnTexts(exported.surface).isEmpty());
}
