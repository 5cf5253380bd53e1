// The label stock: keys, capabilities and the orientation rules; the
// document block in both forms against hand-written bytes; the settings
// form; the checks of stocks read from outside; the catalogue ids; the
// sheet drawing and the sub-label regions of the special sheets.
#include "document/TEtikett.h"

#include "TestSupport.h"
#include "core/Errors.h"
#include "core/TypedFields.h"
#include "document/CommaText.h"
#include "geometry/RecordingSurface.h"
#include "geometry/TScaleCanvas.h"
#include "services/SettingsNames.h"
#include "services/TLocalizer.h"
#include "services/TZKRegIniFile.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

// Builds a stock with only its name and format text set. Both feed the stock's key and its
// orientation rules, so the tests need the two set together.
TEtikett Stock(const QString &name, const QString &format)
{
    TEtikett s;
    s.SetName(name);
    s.SetFormatText(format);
    return s;
}

// Removes the spaces so the byte tables can be written in readable groups before they are turned
// into bytes.
QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

QByteArray Str(const char *s)
{
    // Keeps the text's bytes without the terminating zero, so they follow a length field directly.
    return QByteArray(s);
}

// --- keys, capabilities, orientation rules --------------------------------

TEST(Etikett, NewStockHasTheDefaultsAndNoVariants)
{
    // A default-constructed stock is the single-page A4 case: one label that fills the 210 x 297
    // page, key "none", no capabilities, and geometry that passes the checks.
    const TEtikett s;
    EXPECT_EQ(s.Name(), "Standard");
    EXPECT_EQ(s.FormatText(), "DIN A4 Seite");
    EXPECT_EQ(s.LabelWidth(), 210.0f);
    EXPECT_EQ(s.LabelHeight(), 297.0f);
    EXPECT_EQ(s.PageWidth(), 210.0f);
    EXPECT_EQ(s.PageHeight(), 297.0f);
    EXPECT_EQ(s.Across(), 1);
    EXPECT_EQ(s.Down(), 1);
    EXPECT_EQ(s.Capabilities(), 0);
    EXPECT_EQ(s.StockKey(), "none");
    EXPECT_TRUE(s.GeometryValid());
}

TEST(Etikett, KeysCapabilitiesAndOrientationRules)
{
    struct Case {
        const char *name;
        const char *format;
        const char *key;
        int caps;
        bool landscapeKept, backSideKept, rotatedKept;
    };
    // Each row gives a name and format, the key and capabilities expected from them, and which of
    // landscape, back side and rotated survive being switched on. The key can come from the name
    // (a format of "xxx") or from the format text ("Bogen" with "VX-6011").
    const Case cases[] = {
        {"QM-5103 CD Miniringetikett", "QM-5103EX", "QM-5103EX", 0, true, false, false},
        {"QM-5103 Minis", "xxx", "QM-5103", 1, false, false, false},
        {"VX-6006 Einleger", "xxx", "QM-510X", 5, false, true, false},
        {"QM-510X CD Einleger", "xxx", "QM-510X", 5, false, true, false},
        {"QM-5101 CD Ringetikett", "xxx", "QM-5101", 3, false, false, true},
        {"DIN A4 Blatt", "210,0 x 297,0 mm", "none", 0, true, false, false},
        {"Bogen", "VX-6011", "VX-6004", 1, false, false, false},
        {"QM-5108 Karte", "xxx", "QM-5108", 0, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TEtikett s = Stock(QString::fromUtf8(c.name), QString::fromUtf8(c.format));
        EXPECT_EQ(s.StockKey(), QLatin1String(c.key));
        EXPECT_EQ(s.Capabilities(), c.caps);
        // All three flags are switched on for every stock, so the kept values show the stock's own
        // rules and nothing set earlier.
        s.SetLandscape(true);
        s.SetBackSide(true);
        s.SetRotated(true);
        EXPECT_EQ(s.Landscape(), c.landscapeKept);
        EXPECT_EQ(s.BackSide(), c.backSideKept);
        EXPECT_EQ(s.Rotated(), c.rotatedKept);
        // The shape draws with what the stock kept.
        EXPECT_EQ(s.Shape().Landscape(), c.landscapeKept);
        EXPECT_EQ(s.Shape().BackSide(), c.backSideKept);
        EXPECT_EQ(s.Shape().Rotated(), c.rotatedKept);
    }
    // The coloured strip sheets keep their colour and reduced guides.
    const TEtikett grey = Stock("VX-6011", "xxx");
    EXPECT_EQ(grey.Shape().SheetColour(), TColor::FromRgb(192, 192, 192));
    EXPECT_TRUE(grey.Shape().ReducedGuides());
}

TEST(Etikett, RenamingToAPortraitOnlyStockDropsLandscape)
{
    TEtikett s = Stock("Eigene", "70,0 x 50,8 mm");
    s.SetLandscape(true);
    ASSERT_TRUE(s.Landscape());
    // The rename alone must drop landscape, in both the stock and its shape. No setter is called
    // again.
    s.SetName("QM-5105 CD Fotoringetikett");
    EXPECT_FALSE(s.Landscape());
    EXPECT_FALSE(s.Shape().Landscape());
}

TEST(Etikett, AssignCopiesEverythingAndSameAsIgnoresOrientation)
{
    // The back-side variant name gives key "QM-510X" and capabilities 5. The copy must get them
    // through Assign, not by resetting the name.
    TEtikett a = Stock("QM-510X CD Einleger Rückseite", "xxx");
    a.SetBackSide(true);
    a.SetExtraFlag(true);
    a.SetLabelWidth(70.5f);
    a.SetPageWidth(200.0f);
    TEtikett b;
    b.Assign(a);
    EXPECT_TRUE(b.SameAs(a));
    EXPECT_TRUE(b.BackSide());
    EXPECT_TRUE(b.ExtraFlag());
    EXPECT_EQ(b.StockKey(), "QM-510X");
    EXPECT_EQ(b.Capabilities(), 5);
    // SameAs still holds after the back side is cleared, so the comparison leaves that flag out.
    b.SetBackSide(false);
    EXPECT_TRUE(b.SameAs(a));
    b.SetFormatText("XXX");
    EXPECT_FALSE(b.SameAs(a)); // case-sensitive
}

TEST(Etikett, DisplayNameShowsTheLabelAsOnScreen)
{
    // The C locale is the default here, yet the text below uses a comma. The separator comes from
    // the active language, not the locale.
    QLocale::setDefault(QLocale::c());
    TEtikett s = Stock("Disk", "x");
    s.SetLabelWidth(70.0f);
    s.SetLabelHeight(50.8f);
    // The label size is shown with two decimals and "mm" with no space. Landscape swaps the two
    // figures, so 70 x 50.8 becomes 50,80 x 70,00.
    EXPECT_EQ(s.DisplayName(), "Disk (70,00 x 50,80mm)");
    s.SetLandscape(true);
    EXPECT_EQ(s.DisplayName(), "Disk (50,80 x 70,00mm)");
}

// The stock list, new user stocks, the built-in stocks named by their size
// and the window caption write sizes with the decimal separator of the
// active language, whatever the system's locale: the comma in German, the
// point in English.
TEST(Etikett, SizeTextsFollowTheActiveLanguage)
{
    // The English language file is read from the data directory next to the test data, through the
    // RAVELIN_TEST_DATA path.
    QFile english(QDir::cleanPath(RAVELIN_TEST_DATA "/../../data/ravelin_eng.lng"));
    ASSERT_TRUE(english.open(QIODevice::ReadOnly));
    const QByteArray englishBytes = english.readAll();
    struct Case {
        const char *language;
        QLocale system;
        const char *size, *user, *display, *diskFormat, *a4Format;
    };
    // Two German rows on different system locales give the same comma texts, and the English row
    // on a German locale gives points. This shows the system locale never decides the separator.
    const Case cases[] = {
        {"deu", QLocale::c(), "70,0 x 50,8 mm", "70,0 x 37,0 mm", "Disk (70,00 x 50,80mm)", "70,0 x 50,8 mm",
         "210,0 x 297,0 mm"},
        {"deu", QLocale(QLocale::English, QLocale::UnitedStates), "70,0 x 50,8 mm", "70,0 x 37,0 mm",
         "Disk (70,00 x 50,80mm)", "70,0 x 50,8 mm", "210,0 x 297,0 mm"},
        {"eng", QLocale(QLocale::German, QLocale::Germany), "70.0 x 50.8 mm", "70.0 x 37.0 mm",
         "Disk (70.00 x 50.80mm)", "70.0 x 50.8 mm", "210.0 x 297.0 mm"},
    };
    // Holds the default locale from before the test so that it can be restored at the end.
    const QLocale before;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " on " + c.system.name().toStdString());
        QLocale::setDefault(c.system);
        // A new localizer is made for each row and is active only within that row, so the rows
        // cannot affect one another.
        TLocalizer loc; // the active one while it lives
        // Only the English rows load a language. The German rows use what the localizer has
        // without loading.
        if (QLatin1String(c.language) == QLatin1String("eng"))
            loc.LoadLanguageBytes(englishBytes);
        EXPECT_EQ(EtikettKatalog::SizeText(70.0f, 50.8f), QString::fromLatin1(c.size));
        EXPECT_EQ(EtikettKatalog::UserFormatText(70.0f, 37.0f), QString::fromLatin1(c.user));
        TEtikett s = Stock("Disk", "x");
        s.SetLabelWidth(70.0f);
        s.SetLabelHeight(50.8f);
        EXPECT_EQ(s.DisplayName(), QString::fromLatin1(c.display));
        int named = 0;
        // Built-in stocks whose format text is their size must be written in the active language's
        // form. The other built-ins are skipped.
        for (const TEtikettEntry &e : EtikettKatalog::BuiltIn()) {
            if (e.stock.Name().startsWith(QLatin1String("QM-5106"))) {
                EXPECT_EQ(e.stock.FormatText(), QString::fromLatin1(c.diskFormat));
                ++named;
            } else if (e.stock.Name() == QLatin1String("DIN A4 Blatt")) {
                EXPECT_EQ(e.stock.FormatText(), QString::fromLatin1(c.a4Format));
                ++named;
            }
        }
        // Exactly two such built-ins are expected. A match count of 2 guards against the loop
        // checking nothing.
        EXPECT_EQ(named, 2);
    }
    // Restores the default locale so that later tests see the locale they started with.
    QLocale::setDefault(before);
}

// --- document block ------------------------------------------------------------

// A disk label stock and its block, byte for byte.
TEtikett DiskStock()
{
    // The stock sets many fields to non-default values, among them landscape and the extra flag,
    // so the block below has something to show for each.
    TEtikett s = Stock("Disk", "70");
    s.SetLabelWidth(70.0f);
    s.SetLabelHeight(50.5f);
    s.SetMarginTop(10.0f);
    s.SetAcross(3);
    s.SetDown(5);
    s.SetLandscape(true);
    s.SetExtraFlag(true);
    return s;
}

QByteArray DiskBlock()
{
    // The expected block is written by hand from the layout: a marker string, the name and the
    // format, then the fields in a fixed order. Each string is preceded by a type byte and a
    // 4-byte length.
    return Hex("06 0D000000") + Str("<EtiVersion2>") + Hex("06 04000000") + Str("Disk") + Hex("06 02000000") +
           Str("70") +
           Hex("04 00008C42  04 00004A42  04 00000000  04 00002041  04 00000000  04 00000000"
               "02 03000000  02 05000000  02 01000000  00 01  00 00  00 00"
               "04 00005243  04 00809443");
}

TEST(Etikett, DocumentBlockMatchesHandWrittenBytes)
{
    TByteWriter bytes;
    TTypedFieldWriter out(bytes);
    // Writing must give the hand-written bytes exactly. Comparing as spaced hex makes a mismatch
    // readable in the test output.
    DiskStock().SaveToFiler(out);
    EXPECT_EQ(bytes.Data().toHex(' '), DiskBlock().toHex(' '));

    // Reading the same bytes back must consume all of them and give a stock equal to the one
    // written, with its flags.
    TByteReader reader(DiskBlock());
    TTypedFieldReader in(reader);
    TEtikett read;
    read.LoadFromFiler(in);
    // AtEnd shows the reader takes the whole block and leaves nothing for the next field.
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_TRUE(read.SameAs(DiskStock()));
    EXPECT_TRUE(read.Landscape());
    EXPECT_TRUE(read.ExtraFlag());
    EXPECT_FALSE(read.BackSide());
    EXPECT_FALSE(read.Rotated());
}

TEST(Etikett, DocumentBlockRoundTripKeepsVariants)
{
    // The variant names keep back side or rotated after the round trip. Their capabilities are
    // recomputed equal on reading.
    for (const char *name : {"QM-510X CD Einleger Rückseite", "QM-5101 CD Ringetikett gedreht"}) {
        TEtikett s = Stock(QString::fromUtf8(name), "xxx");
        s.SetBackSide(true);
        s.SetRotated(true);
        s.SetPageWidth(215.9f);
        TByteWriter bytes;
        TTypedFieldWriter out(bytes);
        s.SaveToFiler(out);
        TByteReader reader(bytes.Data());
        TTypedFieldReader in(reader);
        TEtikett read;
        read.LoadFromFiler(in);
        EXPECT_TRUE(read.SameAs(s)) << name;
        EXPECT_EQ(read.BackSide(), s.BackSide()) << name;
        EXPECT_EQ(read.Rotated(), s.Rotated()) << name;
        EXPECT_EQ(read.Capabilities(), s.Capabilities()) << name;
    }
}

// The older block: no marker, ends after ExtraFlag; in files of the older
// format integers have 2 bytes and strings a 1-byte length.
QByteArray OlderBlock(const QByteArray &name, const QByteArray &format, int landscape)
{
    // Each string's length is written as one byte from its size, so the names used here must stay
    // under 256 bytes.
    return Hex("06") + QByteArray(1, char(name.size())) + name + Hex("06") +
           QByteArray(1, char(format.size())) + format +
           Hex("04 00005243  04 00809443  04 00000000  04 00000000  04 00000000  04 00000000"
               "02 0100  02 0100") +
           Hex("02") + QByteArray(1, char(landscape)) + Hex("00  00 00");
}

TEST(Etikett, OlderBlockTranslatesTheFormatCodes)
{
    struct Case {
        const char *format;
        const char *expected;
        bool backSide, rotated;
    };
    const Case cases[] = {
        {"CDEINLEG", "QM-510X", false, false},
        {"CDEINLEG|S", "QM-510X", true, false},
        {"RINGETI", "QM-5101", false, false},
        {"RINGETI|S", "QM-5101", false, true},
        {"70,0 x 50,8 mm", "70,0 x 50,8 mm", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        // Each row stores landscape off. Only the format code decides the key, the back side and
        // the rotation.
        const QByteArray block = OlderBlock("Alt", c.format, 0);
        TByteReader reader(block);
        // The older-format flag changes how the reader sizes integers and string lengths, as
        // described above the helper.
        TTypedFieldReader in(reader, /*oldFormat=*/true);
        TEtikett s;
        // The page width is set to 100 before loading. Ending at 210 shows the load replaces it
        // and does not keep the previous value.
        s.SetPageWidth(100.0f);
        s.LoadFromFiler(in);
        EXPECT_TRUE(reader.AtEnd());
        EXPECT_EQ(s.Name(), "Alt");
        EXPECT_EQ(s.FormatText(), QLatin1String(c.expected));
        EXPECT_EQ(s.BackSide(), c.backSide);
        EXPECT_EQ(s.Rotated(), c.rotated);
        // After every older block, the page and label sizes read back as 210 x 297.
        EXPECT_EQ(s.PageWidth(), 210.0f);
        EXPECT_EQ(s.PageHeight(), 297.0f);
        EXPECT_EQ(s.LabelWidth(), 210.0f);
        EXPECT_EQ(s.LabelHeight(), 297.0f);
    }
}

TEST(Etikett, PortraitOnlyStockStoredWithLandscapeLoadsPortrait)
{
    // The same stored landscape of 1 is dropped for a portrait-only format and kept for a plain
    // size format.
    for (const auto &[format, landscape] : {std::pair{"RINGETI", false}, std::pair{"70,0 x 50,8 mm", true}}) {
        const QByteArray block = OlderBlock("Alt", format, 1);
        TByteReader reader(block);
        TTypedFieldReader in(reader, true);
        TEtikett s;
        s.LoadFromFiler(in);
        EXPECT_EQ(s.Landscape(), landscape) << format;
    }
    // The same through the settings, where Landscape comes before the name.
    TEtikett s;
    // Item 11 of the settings text is landscape. It is 1 in both texts, and only the stock named
    // "Eigene" keeps it.
    ASSERT_TRUE(s.FromSettingsText(R"(210,297,210,297,0,0,0,0,1,1,1,0,"QM-510X CD Einleger",xxx)"));
    EXPECT_FALSE(s.Landscape());
    ASSERT_TRUE(s.FromSettingsText(R"(210,297,70,50,0,0,0,0,1,1,1,0,Eigene,xxx)"));
    EXPECT_TRUE(s.Landscape());
}

TEST(Etikett, DamagedGeometryInADocumentIsAReadError)
{
    // NaN and infinity must fail the geometry check just as zero and negative lengths do.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char *what;
        std::function<void(TEtikett &)> damage;
    };
    const Case cases[] = {
        {"no label across", [](TEtikett &s) { s.SetAcross(0); }},
        {"negative down", [](TEtikett &s) { s.SetDown(-1); }},
        {"billions of labels", [](TEtikett &s) { s.SetAcross(2000000000); }},
        {"33 x 32 labels", [](TEtikett &s) { s.SetAcross(33), s.SetDown(32); }},
        {"width 0", [](TEtikett &s) { s.SetLabelWidth(0.0f); }},
        {"negative height", [](TEtikett &s) { s.SetLabelHeight(-5.0f); }},
        {"page width 0", [](TEtikett &s) { s.SetPageWidth(0.0f); }},
        {"page height NaN", [nan](TEtikett &s) { s.SetPageHeight(nan); }},
        {"infinite gap", [inf](TEtikett &s) { s.SetGapX(inf); }},
    };
    // Each damaged stock is saved and then loaded into a stock that already has a name. The load
    // must throw EReadError and leave that stock as it was.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TEtikett bad = DiskStock();
        c.damage(bad);
        EXPECT_FALSE(bad.GeometryValid());
        TByteWriter bytes;
        TTypedFieldWriter out(bytes);
        bad.SaveToFiler(out);
        TByteReader reader(bytes.Data());
        TTypedFieldReader in(reader);
        // The name "Vorher" is set before the load, so a partial read would show as a changed
        // name.
        TEtikett s = Stock("Vorher", "x");
        EXPECT_THROW(s.LoadFromFiler(in), EReadError);
        EXPECT_EQ(s.Name(), "Vorher"); // untouched
    }
    // A block cut short.
    const QByteArray cut = DiskBlock().left(40);
    TByteReader reader(cut);
    TTypedFieldReader in(reader);
    TEtikett s;
    EXPECT_THROW(s.LoadFromFiler(in), EReadError);
    // The 1024 labels the definition dialog allows still load.
    TEtikett most = DiskStock();
    // 32 x 32 = 1024 labels pass the check, while 33 x 32 = 1056 above fail it.
    most.SetAcross(32);
    most.SetDown(32);
    EXPECT_TRUE(most.GeometryValid());
}

// --- settings ---------------------------------------------------------------------

TEST(Etikett, LengthsTakeTheShortestFormThatReadsBack)
{
    // A whole value drops its decimals ("210"), and others keep only the digits needed, such as
    // "50.8" and "-2.25".
    EXPECT_EQ(TEtikett::FormatLength(50.8f), "50.8");
    EXPECT_EQ(TEtikett::FormatLength(210.0f), "210");
    EXPECT_EQ(TEtikett::FormatLength(0.1f), "0.1");
    EXPECT_EQ(TEtikett::FormatLength(-2.25f), "-2.25");
    // A fixed seed makes the 2000 random values the same on every run. Each must parse back to
    // exactly the same float and use a point, never a comma.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> dist(-300.0f, 300.0f);
    for (int i = 0; i < 2000; ++i) {
        const float v = dist(rng);
        const QString text = TEtikett::FormatLength(v);
        ASSERT_EQ(TEtikett::ParseLength(text), v) << qPrintable(text);
        ASSERT_FALSE(text.contains(QLatin1Char(',')));
    }
    // Parsing accepts either separator, so 70,5 and 70.5 both give 70.5.
    EXPECT_EQ(TEtikett::ParseLength("70,5"), 70.5f);
    EXPECT_EQ(TEtikett::ParseLength("70.5"), 70.5f);
    // An empty text, letters, inner spaces, overflow, NaN, infinity, a unit suffix and a doubled
    // sign all give no value.
    for (const char *bad : {"", "abc", "7 0", "1e999", "nan", "inf", "70,5mm", "--1"})
        EXPECT_FALSE(TEtikett::ParseLength(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(Etikett, SettingsTextKeepsAwkwardNamesAndAnEmptyFormatText)
{
    // The name holds quotes, a comma, a non-ASCII letter and a double space, and the format text
    // is empty. The settings text must quote what it needs to so all of these survive.
    TEtikett s = Stock(R"(Mein "Etikett", groß  und breit)", "");
    s.SetLabelWidth(70.5f);
    s.SetLabelHeight(50.8f);
    s.SetMarginLeft(3.25f);
    s.SetAcross(2);
    s.SetDown(5);
    s.SetExtraFlag(true);
    const QString text = s.ToSettingsText();
    // The first twelve items are the numbers in fixed order: page 210 x 297, label 70.5 x 50.8,
    // left margin 3.25, three zeros, 2 across, 5 down, landscape 0 and the extra flag 1.
    EXPECT_TRUE(text.startsWith("210,297,70.5,50.8,3.25,0,0,0,2,5,0,1,")) << qPrintable(text);
    // An empty format text is written as an empty quoted item, so the text still has its last
    // item.
    EXPECT_TRUE(text.endsWith(R"(,"")")) << qPrintable(text);
    TEtikett read;
    ASSERT_TRUE(read.FromSettingsText(text));
    EXPECT_TRUE(read.SameAs(s));
    EXPECT_EQ(read.Name(), s.Name());
    EXPECT_TRUE(read.FormatText().isEmpty());
    EXPECT_TRUE(read.ExtraFlag());
}

TEST(Etikett, SettingsTextReadsBothDecimalSeparators)
{
    // Stocks saved under German settings carry quoted "70,5".
    for (const char *width : {R"("70,5")", "70.5"}) {
        // The width is given once quoted with a comma and once plain with a point, and both must
        // read as 70.5.
        TEtikett s;
        ASSERT_TRUE(
            s.FromSettingsText(QStringLiteral(R"(210,297,%1,"50,8",0,20,0,0,3,5,0,0,Disk,"70,5 x 50,8 mm")")
                                   .arg(QLatin1String(width))))
            << width;
        EXPECT_EQ(s.LabelWidth(), 70.5f);
        EXPECT_EQ(s.LabelHeight(), 50.8f);
        EXPECT_EQ(s.MarginTop(), 20.0f);
        EXPECT_EQ(s.Name(), "Disk");
    }
}

TEST(Etikett, BadSettingsTextGivesTheDefaultsAndFails)
{
    // Each text fails for a different reason: a wrong item count, a non-number, a non-integer
    // count, a zero or too-large label count, a zero page, a negative length or a non-finite
    // value.
    const char *bad[] = {
        "",                                         // missing value
        "210,297,70,50,0,0,0,0,3,5,0,0,Disk",       // 13 items
        "210,297,70,50,0,0,0,0,3,5,0,0,Disk,x,y",   // 15 items
        "210,297,abc,50,0,0,0,0,3,5,0,0,Disk,x",    // not a number
        "210,297,70,50,0,0,0,0,3.5,5,0,0,Disk,x",   // not an integer
        "210,297,70,50,0,0,0,0,0,5,0,0,Disk,x",     // no label across
        "210,297,70,50,0,0,0,0,100,100,0,0,Disk,x", // 10000 labels
        "0,297,70,50,0,0,0,0,3,5,0,0,Disk,x",       // no page
        "210,297,70,-50,0,0,0,0,3,5,0,0,Disk,x",    // negative height
        "210,297,70,50,nan,0,0,0,3,5,0,0,Disk,x",   // not finite
    };
    for (const char *text : bad) {
        TEtikett s = DiskStock();
        EXPECT_FALSE(s.FromSettingsText(QString::fromLatin1(text))) << text;
        // A failed read leaves the default stock, not the disk stock it started from and not a
        // half-read one. Landscape is off as well.
        EXPECT_TRUE(s.SameAs(TEtikett())) << text;
        EXPECT_FALSE(s.Landscape()) << text;
    }
}

TEST(Etikett, SettingsSurviveARestartAndGiveTheNewDocumentStock)
{
    // A temporary directory gives each run its own settings file, which is removed afterwards.
    QTemporaryDir dir;
    const QString file = dir.filePath("Ravelin.ini");
    const TEtikett disk = DiskStock();
    {
        // The inner block ends this settings object's life before a second one opens the same
        // file.
        TZKRegIniFile settings(file);
        TEtikett none;
        // With nothing stored yet, reading the new-document stock fails and leaves the default
        // stock.
        EXPECT_FALSE(none.ReadNewDocumentStock(settings));
        EXPECT_TRUE(none.SameAs(TEtikett()));
        // The stock goes under the standard section's default key, which is where the new-document
        // stock is read from, and also under a user id in the templates section.
        disk.WriteToSettings(settings, RegSection::Standard, RegKey::Default);
        disk.WriteToSettings(settings, RegSection::Vorlagen, "101");
    }
    // A fresh settings object on the same file must give both stocks back, including landscape.
    TZKRegIniFile settings(file);
    TEtikett stock;
    ASSERT_TRUE(stock.ReadNewDocumentStock(settings));
    EXPECT_TRUE(stock.SameAs(disk));
    EXPECT_TRUE(stock.Landscape());
    TEtikett user;
    ASSERT_TRUE(user.ReadFromSettings(settings, RegSection::Vorlagen, "101"));
    EXPECT_TRUE(user.SameAs(disk));
}

// --- catalogue ------------------------------------------------------------------------

TEST(Etikett, NewUserIds)
{
    struct Case {
        QStringList ids;
        int expected;
    };
    // Ids below 101 and ids that are not numbers are ignored, and the new id is one above the
    // largest user id. An empty list gives 101. The id 2147483647 is skipped, so 102 leads to 103.
    const Case cases[] = {
        {{"12", "12", "5", "14"}, 101},
        {{"12", "105"}, 106},
        {{"101", "1000", "102"}, 1001},
        {{"12", "Alt", "x7"}, 101},
        {{}, 101},
        {{"101", "2147483647", "102"}, 103},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EtikettKatalog::NewUserId(c.ids), c.expected) << qPrintable(c.ids.join(' '));
    // User ids start at 101. Ids of 100 and below and non-numbers are not user ids.
    EXPECT_TRUE(EtikettKatalog::IsUserId("101"));
    EXPECT_FALSE(EtikettKatalog::IsUserId("100"));
    EXPECT_FALSE(EtikettKatalog::IsUserId("12"));
    EXPECT_FALSE(EtikettKatalog::IsUserId("abc"));
}

TEST(Etikett, BuiltInCatalogue)
{
    // The built-in list has a fixed order, and the checks below rely on the positions of
    // particular entries.
    const auto entries = EtikettKatalog::BuiltIn();
    ASSERT_EQ(entries.size(), 10u);
    EXPECT_EQ(entries[0].stock.Name(), "QM-510X CD Einleger");
    EXPECT_TRUE(entries[1].stock.BackSide());
    EXPECT_TRUE(entries[3].stock.Rotated());
    EXPECT_EQ(entries[7].stock.StockKey(), "QM-5103EX");
    EXPECT_EQ(entries[7].stock.Across() * entries[7].stock.Down(), 20);
    EXPECT_EQ(entries[8].stock.LabelHeight(), 50.8f);
    EXPECT_EQ(entries[9].stock.Name(), "DIN A4 Blatt");
    // No built-in id can be taken for a user id, and every built-in geometry passes the same check
    // as a loaded one.
    for (const TEtikettEntry &e : entries) {
        EXPECT_FALSE(EtikettKatalog::IsUserId(e.id));
        EXPECT_TRUE(e.stock.GeometryValid()) << qPrintable(e.stock.Name());
    }
}

TEST(Etikett, UserStocksInNumericOrderWithoutDamagedValues)
{
    QTemporaryDir dir;
    // Ids are written in mixed order, and "Alt" is not a number.
    TZKRegIniFile settings(dir.filePath("Ravelin.ini"));
    const char *ids[] = {"1000", "102", "Alt", "101", "103"};
    for (const char *id : ids) {
        TEtikett s = Stock(QStringLiteral("Nr %1").arg(QLatin1String(id)), "x");
        s.WriteToSettings(settings, RegSection::Vorlagen, QLatin1String(id));
    }
    // Overwriting 103 with three items makes its text fail to read, so that stock must be left out
    // of the list.
    settings.WriteString(RegSection::Vorlagen, "103", "210,297,70"); // damaged
    QStringList order;
    for (const TEtikettEntry &e : EtikettKatalog::UserStocks(settings)) {
        order << e.id;
        EXPECT_EQ(e.stock.Name(), "Nr " + e.id);
    }
    // Numeric ids come in numeric order, 102 before 1000, and a non-numeric id comes after them.
    EXPECT_EQ(order, QStringList({"101", "102", "1000", "Alt"}));
}

// --- drawing ----------------------------------------------------------------------------

// Label rectangles as DrawSheet draws them: the paper polygon of every label.
std::vector<QRect> LabelPolygons(const RecordingSurface &rec)
{
    // Only polygon records are kept. The page rectangle and other records are left out, and each
    // polygon is reduced to its bounding box.
    std::vector<QRect> out;
    for (const SurfaceRecord &r : rec.Records())
        if (r.kind == SurfaceRecord::Kind::PolyPolygon) {
            QPolygon poly(r.points.begin(), r.points.end());
            out.push_back(poly.boundingRect());
        }
    return out;
}

TEST(Etikett, SheetDrawsEveryLabelTransposedInLandscape)
{
    // Two across and three down give six labels, with margins and gaps different on each axis so
    // any swap shows.
    TEtikett s = Stock("Disk", "x");
    s.SetLabelWidth(70.0f);
    s.SetLabelHeight(50.0f);
    s.SetMarginLeft(5.0f);
    s.SetMarginTop(20.0f);
    s.SetGapX(2.0f);
    s.SetGapY(3.0f);
    s.SetAcross(2);
    s.SetDown(3);
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape);
        s.SetLandscape(landscape);
        RecordingSurface rec;
        TScaleCanvas canvas(&rec);
        s.DrawSheet(canvas);
        ASSERT_FALSE(rec.Records().empty());
        EXPECT_EQ(rec.Records()[0].kind, SurfaceRecord::Kind::Rectangle);
        // The page rectangle is one pixel larger than 210 x 297 in each direction, with the sides
        // swapped in landscape.
        EXPECT_EQ(rec.Records()[0].rect, landscape ? TRect(0, 0, 298, 211) : TRect(0, 0, 211, 298));
        const auto labels = LabelPolygons(rec);
        // There is one paper polygon per label, 2 x 3 = 6.
        ASSERT_EQ(labels.size(), 6u);
        // Row 1, column 1: x 5 + 72, y 20 + 53.
        const QRect expected =
            landscape ? QRect(QPoint(73, 77), QPoint(123, 147)) : QRect(QPoint(77, 73), QPoint(147, 123));
        // Labels are drawn row by row, so index 3 with two across is row 1, column 1. It starts at
        // x = 5 + 70 + 2 = 77 and y = 20 + 50 + 3 = 73, and landscape swaps the axes.
        EXPECT_EQ(labels[3], expected);
    }
}

TEST(Etikett, SheetWithBadGeometryDrawsOnlyThePage)
{
    TEtikett s;
    // 2^30 across and down give a label count far past the limit, so the geometry check fails.
    s.SetAcross(1 << 30);
    s.SetDown(1 << 30);
    RecordingSurface rec;
    TScaleCanvas canvas(&rec);
    s.DrawSheet(canvas);
    // Only the page rectangle is recorded, and no label polygon is drawn.
    ASSERT_EQ(rec.Records().size(), 1u);
    EXPECT_EQ(rec.Records()[0].kind, SurfaceRecord::Kind::Rectangle);
}

TEST(Etikett, LabelRectShadowAndRegion)
{
    TEtikett s = Stock("Disk", "x");
    s.SetLabelWidth(70.0f);
    s.SetLabelHeight(50.0f);
    RecordingSurface rec;
    TScaleCanvas canvas(&rec);
    // At 2 pixels per millimetre the 70 x 50 label becomes 140 x 100. Landscape swaps it to 100 x
    // 140.
    canvas.SetPixelsPerMMX(2.0f);
    canvas.SetPixelsPerMMY(2.0f);
    EXPECT_EQ(s.LabelRect(canvas), TRect(0, 0, 140, 100));
    s.SetLandscape(true);
    EXPECT_EQ(s.LabelRect(canvas), TRect(0, 0, 100, 140));
    // Drawing with the shadow adds a second polygon before the paper.
    s.DrawLabel(canvas, true);
    const auto polys = LabelPolygons(rec);
    ASSERT_EQ(polys.size(), 2u); // shadow, paper
    // The shadow is the paper's rectangle moved 2 pixels right and 2 down.
    EXPECT_EQ(polys[0], QRect(QPoint(2, 2), QPoint(102, 142)));
    EXPECT_EQ(polys[1], QRect(QPoint(0, 0), QPoint(100, 140)));
    // The region's bounds equal the label rectangle in the same orientation.
    const auto region = s.LabelRegion(canvas);
    ASSERT_TRUE(region.has_value());
    EXPECT_EQ(region->Bounds(), TRect(0, 0, 100, 140));
    // A stock named "QM-TEST" gets no region.
    EXPECT_FALSE(Stock("QM-TEST", "x").LabelRegion(canvas).has_value());
}

// Circles of the guides (13-point Béziers): centre and diameter.
std::vector<std::pair<QPointF, double>> GuideCircles(const TEtikett &stock, const TScaleCanvas &canvas)
{
    // The guides are drawn into their own recording over the whole page in pixels, so no other
    // records mix in.
    RecordingSurface rec;
    stock.Shape().DrawGuides(rec, canvas.MMToPixelRect(0, 0, stock.PageWidth(), stock.PageHeight()));
    std::vector<std::pair<QPointF, double>> circles;
    // Only 13-point Bézier records are taken as circles. Points 0 and 6 are used as the ends of a
    // horizontal diameter, with point 0 on the right, so their midpoint is the centre and their x
    // difference the diameter.
    for (const SurfaceRecord &r : rec.Records())
        if (r.kind == SurfaceRecord::Kind::PolyBezier && r.points.size() == 13)
            circles.push_back(
                {QPointF(r.points[0] + r.points[6]) / 2.0, double(r.points[0].x() - r.points[6].x())});
    return circles;
}

// Each elliptic sub-label region, less its 1 mm and the extra pixel, is
// centred on a guide ring of the same sheet and has its outer diameter.
TEST(Etikett, SubLabelRegionsSitOnTheGuideRings)
{
    struct Case {
        const char *name;
        bool rotated;
        size_t regions;
    };
    // Each row gives a sheet name, whether it is turned, and the number of sub-label regions it
    // must build.
    const Case cases[] = {{"QM-5101 CD Ringetikett", false, 6},
                          {"QM-5101 CD Ringetikett gedreht", true, 6},
                          {"QM-5104 CD Kombiringetikett", false, 10},
                          {"VX-6005", false, 3},
                          {"VX-RING3", false, 3},
                          {"VX-6004", false, 2},
                          {"VX-6009 rot", false, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TEtikett s = Stock(QString::fromLatin1(c.name), "xxx");
        s.SetRotated(c.rotated);
        ASSERT_EQ(s.Rotated(), c.rotated);
        RecordingSurface rec;
        TScaleCanvas canvas(&rec);
        // At 10 pixels per millimetre, 1 mm is 10 pixels, which the 10 and 21 below depend on.
        canvas.SetPixelsPerMMX(10.0f); // one pixel per box unit
        canvas.SetPixelsPerMMY(10.0f);
        // The list starts with a stray region, and the exact size check after the build shows that
        // the old contents are replaced.
        std::vector<Region> regions{Region::FromRect(TRect(0, 0, 5, 5))};
        s.BuildSubLabelRegions(canvas, regions);
        // The build must give exactly the row's number of regions.
        ASSERT_EQ(regions.size(), c.regions);
        const auto circles = GuideCircles(s, canvas);
        int ellipses = 0;
        for (const Region &r : regions) {
            const QRectF b = r.Path().boundingRect();
            ASSERT_LT(b.left(), b.right());
            // A path of five or fewer elements is a rectangle, which has no ring to match, so only
            // ellipses are checked.
            if (r.Path().elementCount() <= 5)
                continue; // a rectangle
            ++ellipses;
            // The bounds are shrunk by 10 pixels (1 mm) on the left and top, and by 21 in width
            // and height (1 mm each side plus the extra pixel).
            const QRectF area(b.left() + 10, b.top() + 10, b.width() - 21, b.height() - 21);
            double outer = 0.0;
            // Of the circles whose centre lies within a pixel of the area's centre, the largest is
            // taken as the outer ring.
            for (const auto &[centre, d] : circles)
                if (std::abs(centre.x() - area.center().x()) <= 1.0 &&
                    std::abs(centre.y() - area.center().y()) <= 1.0)
                    outer = std::max(outer, d);
            // The area's width must match that ring's diameter to within one pixel.
            EXPECT_NEAR(outer, area.width(), 1.0)
                << "region at " << area.center().x() << "," << area.center().y();
        }
        EXPECT_GT(ellipses, 0);
    }
    // The turned ring sheet mirrors its strips back into order.
    TEtikett turned = Stock("QM-5101 CD Ringetikett gedreht", "xxx");
    turned.SetRotated(true);
    RecordingSurface rec;
    TScaleCanvas canvas(&rec);
    canvas.SetPixelsPerMMX(10.0f);
    canvas.SetPixelsPerMMY(10.0f);
    std::vector<Region> regions;
    turned.BuildSubLabelRegions(canvas, regions);
    // 7.5 mm at 10 px/mm is 75, less 10 gives 65. 77.5 mm gives 775, plus 10 and the extra pixel
    // gives 786.
    ASSERT_EQ(regions.size(), 6u);
    // 132.5 .. 202.5 becomes 7.5 .. 77.5; 1 mm more each side, a pixel more
    // on the right and bottom.
    EXPECT_EQ(regions[3].Bounds(), TRect(65, 95, 786, 636));
    // A page width from a file that puts the mirrored edges past the end of
    // the int range saturates (the sanitizer build catches an overflow):
    // the areas lie off the device and are empty.
    turned.SetPageWidth(3.0e8f);
    turned.BuildSubLabelRegions(canvas, regions);
    ASSERT_EQ(regions.size(), 6u);
    EXPECT_TRUE(regions[3].IsEmpty());
    // No regions for an ordinary stock; the old ones are dropped.
    TEtikett plain;
    // The plain default stock builds no regions and empties the list it is given.
    plain.BuildSubLabelRegions(canvas, regions);
    EXPECT_TRUE(regions.empty());
}

} // namespace
