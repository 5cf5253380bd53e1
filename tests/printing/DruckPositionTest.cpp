// The print position correction: stored in portrait terms, turned for
// landscape jobs by the printer's landscape angle, described in German.
#include "printing/TDruckPositionData.h"
#include "printing/TPrinterSupport.h"
#include "services/SettingsNames.h"
#include "services/TZKRegIniFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Works on a settings file in a temporary directory, so each test starts from an empty store. The
// readers default to 99 so that an absent value cannot pass for a stored one.
class DruckPosition : public ::testing::Test {
protected:
    void Store(double x, double y)
    {
        ini.WriteFloat(RegSection::Drucker, RegKey::OffsetX, x);
        ini.WriteFloat(RegSection::Drucker, RegKey::OffsetY, y);
    }
    double StoredX() const { return ini.ReadFloat(RegSection::Drucker, RegKey::OffsetX, 99); }
    double StoredY() const { return ini.ReadFloat(RegSection::Drucker, RegKey::OffsetY, 99); }

    QTemporaryDir dir;
    TZKRegIniFile ini{dir.filePath(QStringLiteral("settings.ini"))};
};

} // namespace

TEST_F(DruckPosition, LoadTurnsAndSaveTurnsBack)
{
    struct Case {
        bool landscape;
        int angle;
        double x, y;   // what the job sees
        double rx, ry; // stored after one step right
    };
    // Stored (2, -1).
    const Case cases[] = {
        {false, 90, 2, -1, 2.5, -1},
        {true, 90, 1, 2, 2, -1.5},
        {true, 270, -1, -2, 2, -0.5},
        // A printer without landscape reports 0: turned like 270.
        {true, 0, -1, -2, 2, -0.5},
    };
    // One step is 0.5 here: portrait keeps the stored values, (2, -1) becoming (2.5, -1). At 90
    // the job sees x = -storedY and y = storedX, so (1, 2); after the step, (1.5, 2) is saved back
    // as (2, -1.5). At 270 and at 0 the job sees x = storedY and y = -storedX.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "landscape " << c.landscape << " angle " << c.angle);
        // Each case stores the pair again, since the previous case's save changed it.
        Store(2, -1);
        TDruckPositionData data(c.landscape, ini, c.angle);
        EXPECT_EQ(data.OffsetX(), c.x);
        EXPECT_EQ(data.OffsetY(), c.y);
        data.SetOffsetX(data.OffsetX() + TDruckPositionData::kStep);
        data.SaveOffsets();
        EXPECT_EQ(StoredX(), c.rx);
        EXPECT_EQ(StoredY(), c.ry);
        // Loading again gives what was saved, in the job's terms.
        TDruckPositionData again(c.landscape, ini, c.angle);
        EXPECT_EQ(again.OffsetX(), data.OffsetX());
        EXPECT_EQ(again.OffsetY(), data.OffsetY());
    }
}

TEST_F(DruckPosition, MissingOrBrokenValuesReadAsNoShift)
{
    // Nothing is stored yet, so both offsets read as 0.
    TDruckPositionData none(false, ini, 90);
    EXPECT_EQ(none.OffsetX(), 0.0);
    EXPECT_EQ(none.OffsetY(), 0.0);
    ini.WriteString(RegSection::Drucker, RegKey::OffsetX, QStringLiteral("nan"));
    ini.WriteString(RegSection::Drucker, RegKey::OffsetY, QStringLiteral("1e300"));
    // A stored nan and a stored 1e300 both load as no shift, here in landscape.
    TDruckPositionData broken(true, ini, 90);
    EXPECT_EQ(broken.OffsetX(), 0.0);
    EXPECT_EQ(broken.OffsetY(), 0.0);
    EXPECT_EQ(broken.DescribeX(), QStringLiteral("keine Verschiebung"));
}

TEST_F(DruckPosition, Descriptions)
{
    struct Case {
        double x, y;
        const char *dx, *dy;
    };
    const Case cases[] = {
        {0, 0, "keine Verschiebung", "keine Verschiebung"},
        {-1.5, 1.5, "1,5 mm nach links", "1,5 mm nach unten"},
        {2, -0.5, "2 mm nach rechts", "0,5 mm nach oben"},
        {0.25, -12.75, "0,25 mm nach rechts", "12,75 mm nach oben"},
        {-0.0, 0.1 + 0.2, "keine Verschiebung", "0,3 mm nach unten"},
    };
    // x positive means right and negative means left; y positive means down and negative means up.
    // Decimals use a comma with only the places needed, -0.0 counts as no shift, and 0.1 + 0.2
    // prints as 0,3.
    for (const Case &c : cases) {
        TDruckPositionData data(false, ini, 90);
        data.SetOffsetX(c.x);
        data.SetOffsetY(c.y);
        EXPECT_EQ(data.DescribeX(), QString::fromUtf8(c.dx));
        EXPECT_EQ(data.DescribeY(), QString::fromUtf8(c.dy));
    }
}

TEST_F(DruckPosition, ThreeStepsLeftFromZero)
{
    TDruckPositionData data(false, ini, 90);
    // Three steps left from 0 give -1.5, described as 1,5 mm to the left.
    for (int i = 0; i < 3; ++i)
        data.SetOffsetX(data.OffsetX() - TDruckPositionData::kStep);
    EXPECT_EQ(data.DescribeX(), QStringLiteral("1,5 mm nach links"));
    // Back to zero by steps: exactly zero, not a rounding remainder.
    for (int i = 0; i < 3; ++i)
        data.SetOffsetX(data.OffsetX() + TDruckPositionData::kStep);
    EXPECT_EQ(data.DescribeX(), QStringLiteral("keine Verschiebung"));
}

TEST_F(DruckPosition, GlobalSettingsAndTheCurrentPrintersAngle)
{
    // Without a given store the process-wide settings and the current
    // printer's angle are used.
    TPrinterDescription printer;
    printer.name = QStringLiteral("Quer270");
    printer.isDefault = true;
    TPrinterSupport::ResetInstance(std::make_unique<TListPrinterSource>(QList<TPrinterDescription>{printer}));
    TPrinterSupport::SetLandscapeAngleOf(QStringLiteral("Quer270"), 270);
    Settings().WriteFloat(RegSection::Drucker, RegKey::OffsetX, 2);
    Settings().WriteFloat(RegSection::Drucker, RegKey::OffsetY, -1);
    // Given only the landscape flag, the object reads Settings() and the angle of the default
    // printer, here 270, so the stored (2, -1) loads as (-1, -2).
    TDruckPositionData data(true);
    EXPECT_EQ(data.OffsetX(), -1.0);
    EXPECT_EQ(data.OffsetY(), -2.0);
    // Erasing both sections and freeing the printer support leave no process-wide state behind for
    // later tests.
    Settings().EraseSection(RegSection::Drucker);
    Settings().EraseSection(TPrinterSupport::OptionSection(QStringLiteral("Quer270")));
    TPrinterSupport::Free();
}
