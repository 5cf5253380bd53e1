// Gradient presets in "Gradient.ini".
#include "core/Paths.h"
#include "core/TMyMemIniFile.h"
#include "geometry/TFillData.h"
#include "geometry/TGradientPresets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Removes the user's preset file before and after a test, and points the
// program data folder at a temporary folder.
class GradientPresetTest : public testing::Test {
protected:
    // Each test starts without a user preset file and with the program data folder pointed at a
    // fresh, empty temporary folder, so presets come only from what the test writes there.
    void SetUp() override
    {
        QFile::remove(TGradientPresets::UserFile());
        ASSERT_TRUE(m_shipped.isValid());
        Paths::SetProgramDataDir(m_shipped.path());
    }
    void TearDown() override
    {
        QFile::remove(TGradientPresets::UserFile());
        // QTemporaryDir deletes m_shipped's folder when the fixture is destroyed, so SetUp's
        // folder setting is replaced here first.
        Paths::SetProgramDataDir(QString());
    }
    // Writes the shipped file as raw bytes, so the test controls its encoding and CRLF line ends
    // exactly.
    void WriteShipped(const QByteArray &text)
    {
        QFile f(QDir(m_shipped.path()).filePath(QStringLiteral("Gradient.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir m_shipped;
};

// Values differ from the defaults on several keys, including a negative offset and an extra stop,
// so a round trip that drops or alters any of them shows up in SameAs.
TFillData SampleGradient()
{
    TFillData f;
    f.SetKind(TFillKind::Gradient);
    f.SetGradientType(TGradienttyp::gtRect);
    // Stored in hundredths: -0.3 appears in the file as AbstandX=-30.
    f.SetOffsetX(-0.3);
    f.SetOffsetY(0.25);
    f.SetGradientAngle(135);
    f.Palette().AddStop(40, TColor::FromRgb(200, 100, 0));
    f.Palette().SetColorCount(64);
    return f;
}

} // namespace

TEST_F(GradientPresetTest, SavedPresetReadsBack)
{
    TGradientPresets presets;
    ASSERT_TRUE(presets.Load());
    EXPECT_TRUE(presets.Names().isEmpty());
    const TFillData fill = SampleGradient();
    // Letters that Windows-1252 can hold, so the name must survive encoding to single bytes and
    // back.
    ASSERT_EQ(presets.Write(QStringLiteral("Sommer ÄÖÜ"), fill), TGradientPresets::NameProblem::None);
    // Goes to the reserved LastGradient section, which Names leaves out, as checked below.
    presets.WriteLast(fill);
    ASSERT_TRUE(presets.Save());

    // Windows-1252 on disk.
    QFile f(TGradientPresets::UserFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    EXPECT_TRUE(raw.contains("[Sommer \xC4\xD6\xDC]"));
    EXPECT_TRUE(raw.contains("AbstandX=-30"));
    EXPECT_TRUE(raw.contains("Winkel=135"));

    TGradientPresets again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Names(), QStringList{QStringLiteral("Sommer ÄÖÜ")}); // not "LastGradient"
    TFillData back;
    // Lookup ignores case, umlauts included.
    ASSERT_TRUE(again.Read(QStringLiteral("sommer äöü"), back)); // names compare without case
    EXPECT_EQ(back.Kind(), TFillKind::Gradient);
    EXPECT_TRUE(back.SameAs(fill));
    TFillData last;
    ASSERT_TRUE(again.ReadLast(last));
    EXPECT_TRUE(last.SameAs(fill));
    EXPECT_FALSE(again.Read(QStringLiteral("Winter"), back));
}

TEST_F(GradientPresetTest, MissingKeysTakeTheirDefaults)
{
    TMyMemIniFile ini(TMyMemIniFile::Encoding::Windows1252);
    // An empty section; one with stop 0 missing, stop 2 without a colour and an unknown type; and
    // one with huge counts.
    ini.LoadFromStream("[Leer]\r\n"
                       "[Drei]\r\nPalNumColor=3\r\nPalPos1=50\r\nPalColor1=255\r\nPalPos2=60\r\nTyp=9\r\n"
                       "[Riesig]\r\nPalNumColor=2000000000\r\nStreifen=100000\r\n");
    TFillData f;
    f.ReadFromIni(ini, QStringLiteral("Leer"));
    // "Streifen" 255; "PalNumColor" -1: no stops, so two black ones.
    EXPECT_EQ(f.Palette().ColorCount(), 255);
    ASSERT_EQ(f.Palette().StopCount(), 2);
    EXPECT_EQ(f.Palette().Stop(0)->Position(), 0);
    EXPECT_EQ(f.Palette().Stop(1)->Position(), 100);
    EXPECT_EQ(f.Palette().Stop(0)->Color(), TColor::FromRgb(0, 0, 0));
    EXPECT_EQ(f.Palette().Stop(1)->Color(), TColor::FromRgb(0, 0, 0));
    EXPECT_EQ(f.GradientType(), TGradienttyp::gtLinear);

    // Reading into the same TFillData replaces the previous stops rather than adding to them, as
    // the count of 3 shows.
    f.ReadFromIni(ini, QStringLiteral("Drei"));
    // Stop 0 has no keys: position 0, white. The last is forced to 100.
    ASSERT_EQ(f.Palette().StopCount(), 3);
    EXPECT_EQ(f.Palette().Stop(0)->Color(), TColor::FromRgb(255, 255, 255));
    EXPECT_EQ(f.Palette().Stop(1)->Position(), 50);
    EXPECT_EQ(f.Palette().Stop(1)->Color(), TColor::FromRgb(255, 0, 0));
    EXPECT_EQ(f.Palette().Stop(2)->Position(), 100);
    EXPECT_EQ(f.GradientType(), TGradienttyp::gtLinear); // unknown type

    // Counts are bounded: this neither hangs nor builds millions of stops.
    f.ReadFromIni(ini, QStringLiteral("Riesig"));
    // kMaxIniStops bounds the stop count and 256 the colour count, so 2000000000 and 100000 are
    // both cut down.
    EXPECT_LE(f.Palette().StopCount(), TGradientpalette::kMaxIniStops);
    EXPECT_EQ(f.Palette().ColorCount(), 256);
}

TEST_F(GradientPresetTest, NamesThatCannotBeSectionsAreRefused)
{
    using P = TGradientPresets::NameProblem;
    const std::vector<std::pair<QString, P>> cases = {
        {QStringLiteral("Abendrot"), P::None},
        {QStringLiteral("Preis in €"), P::None},
        {QString(), P::Empty},
        {QStringLiteral("   "), P::Empty},
        {QStringLiteral("a]b"), P::BadCharacter},
        {QStringLiteral("[a"), P::BadCharacter},
        {QStringLiteral("zwei\nZeilen"), P::BadCharacter},
        {QStringLiteral("zwei\r\n[Zeilen]"), P::BadCharacter},
        {QStringLiteral("Tab\there"), P::BadCharacter},
        {QStringLiteral("LastGradient"), P::Reserved},
        {QStringLiteral("lastgradient"), P::Reserved},
        {QStringLiteral("Farbe \u4E2D"), P::NotStorable},
    };
    TGradientPresets presets;
    ASSERT_TRUE(presets.Load());
    const TFillData fill = SampleGradient();
    for (const auto &[name, problem] : cases) {
        EXPECT_EQ(TGradientPresets::CheckName(name), problem) << qPrintable(name);
        const QByteArray before = presets.Ini().SaveToStream();
        const P written = presets.Write(name, fill);
        EXPECT_EQ(written, problem) << qPrintable(name);
        if (problem != P::None) {
            EXPECT_EQ(presets.Ini().SaveToStream(), before) << qPrintable(name);
            EXPECT_FALSE(TGradientPresets::ProblemText(problem, name).isEmpty());
        }
    }
    // What was written parses back into exactly the accepted names.
    TMyMemIniFile check(TMyMemIniFile::Encoding::Windows1252);
    // Reparsing the saved text catches a name such as "zwei\r\n[Zeilen]" that would otherwise
    // create an extra section.
    check.LoadFromStream(presets.Ini().SaveToStream());
    EXPECT_EQ(check.ReadSections(), (QStringList{QStringLiteral("Abendrot"), QStringLiteral("Preis in €")}));
}

TEST_F(GradientPresetTest, RewritingAPresetDropsItsOldStops)
{
    TGradientPresets presets;
    ASSERT_TRUE(presets.Load());
    TFillData many = SampleGradient();
    for (int i = 1; i < 6; ++i)
        many.Palette().AddStop(i * 15, TColor::FromRgb(i, i, i));
    presets.Write(QStringLiteral("X"), many);
    const TFillData few = SampleGradient();
    presets.Write(QStringLiteral("X"), few);
    // PalPos5 existed only in the longer palette, so after the rewrite Write must not have left
    // stale keys behind.
    EXPECT_EQ(presets.Ini().ReadString(QStringLiteral("X"), QStringLiteral("PalPos5"), QStringLiteral("-")),
              QStringLiteral("-"));
    TFillData back;
    ASSERT_TRUE(presets.Read(QStringLiteral("X"), back));
    EXPECT_TRUE(back.SameAs(few));
    // Erase matches the name without case too.
    presets.Erase(QStringLiteral("x"));
    EXPECT_TRUE(presets.Names().isEmpty());
}

TEST_F(GradientPresetTest, ShippedPresetsServeUntilTheUserHasOwn)
{
    // Colours are integers with red in the low byte: 255 reads as red and 16711680 (0xFF0000) as
    // blue, as the checks below expect.
    WriteShipped("[Ab Werk]\r\nTyp=1\r\nPalNumColor=2\r\nPalPos0=0\r\nPalColor0=255\r\nPalPos1=100\r\n"
                 "PalColor1=16711680\r\n");
    TGradientPresets presets;
    ASSERT_TRUE(presets.Load());
    EXPECT_EQ(presets.Names(), QStringList{QStringLiteral("Ab Werk")});
    TFillData f;
    ASSERT_TRUE(presets.Read(QStringLiteral("Ab Werk"), f));
    EXPECT_EQ(f.GradientType(), TGradienttyp::gtRadial);
    EXPECT_EQ(f.Palette().Stop(1)->Color(), TColor::FromRgb(0, 0, 255));

    // Saving writes the user's own file, which then wins.
    presets.Write(QStringLiteral("Eigen"), SampleGradient());
    ASSERT_TRUE(presets.Save());
    // The user file was saved with "Ab Werk" in it, so that section stays while "Neu ab Werk",
    // added to the shipped file afterwards, never appears.
    WriteShipped("[Neu ab Werk]\r\n");
    TGradientPresets again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Names(), (QStringList{QStringLiteral("Ab Werk"), QStringLiteral("Eigen")}));
}

TEST_F(GradientPresetTest, ShippedFileHoldsValidPresets)
{
    // Reads the real Gradient.ini from the data folder two levels above RAVELIN_TEST_DATA.
    const QString source = QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../../data"));
    ASSERT_TRUE(QFileInfo::exists(source + QStringLiteral("/Gradient.ini")));
    Paths::SetProgramDataDir(source);
    TGradientPresets presets;
    ASSERT_TRUE(presets.Load());
    const QStringList names = presets.Names();
    EXPECT_GE(names.size(), 5);
    EXPECT_TRUE(names.contains(QStringLiteral("Fächer"))); // Windows-1252 on disk
    for (const QString &name : names) {
        EXPECT_EQ(TGradientPresets::CheckName(name), TGradientPresets::NameProblem::None) << qPrintable(name);
        TFillData f;
        ASSERT_TRUE(presets.Read(name, f));
        // Every stop the file lists was read, in order, from 0 to 100.
        const int listed = presets.Ini().ReadString(name, QStringLiteral("PalNumColor"), QString()).toInt();
        EXPECT_EQ(f.Palette().StopCount(), listed) << qPrintable(name);
        EXPECT_EQ(f.Palette().Stop(0)->Position(), 0);
        EXPECT_EQ(f.Palette().Stop(f.Palette().StopCount() - 1)->Position(), 100);
        // Entry 128 must differ from entry 0, so no preset is one flat colour.
        EXPECT_NE(f.Palette().ColorAt(0), f.Palette().ColorAt(128)) << qPrintable(name);
    }
}
