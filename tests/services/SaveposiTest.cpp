#include "services/Saveposi.h"
#include "services/TZKRegIniFile.h"
#include "services/dialogs/SaveposiForm.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

TEST(Saveposi, ClampTable)
{
    const QRect screen(0, 0, 1024, 768);
    struct Case {
        TFormPlacement saved;
        TFormPlacement expected;
    };
    const Case cases[] = {
        // Too wide: the screen's width at left 0; too high likewise.
        {{0, 100, 50, 3000, 500}, {0, 0, 50, 1024, 500}},
        {{0, 10, 10, 400, 2000}, {0, 10, 0, 400, 768}},
        // Fits: unchanged.
        {{0, 10, 20, 400, 300}, {0, 10, 20, 400, 300}},
        // Reaching the right or bottom edge moves it back inside.
        {{0, 624, 468, 400, 300}, {0, 624, 468, 400, 300}},
        {{0, 900, 700, 400, 300}, {0, 624, 468, 400, 300}},
        // Negative positions become 0.
        {{0, -50, -20, 400, 300}, {0, 0, 0, 400, 300}},
        // Nonsense from a damaged file stays on the screen.
        {{0, INT_MAX, INT_MIN, INT_MAX, -5}, {0, 0, 0, 1024, 1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClampFormPlacement(c.saved, screen), c.expected)
            << c.saved.left << "," << c.saved.top << " " << c.saved.width << "x" << c.saved.height;

    // A screen that does not start at 0,0 (a second monitor, a panel on top).
    const QRect second(1024, 30, 800, 570);
    EXPECT_EQ(ClampFormPlacement({0, 0, 0, 300, 200}, second), (TFormPlacement{0, 1024, 30, 300, 200}));
    EXPECT_EQ(ClampFormPlacement({0, 1700, 500, 300, 200}, second), (TFormPlacement{0, 1524, 400, 300, 200}));
}

TEST(Saveposi, WriteAndRead)
{
    QTemporaryDir dir;
    TZKRegIniFile ini(dir.filePath("t.ini"));
    const QRect screen(0, 0, 1024, 768);
    const TFormPlacement current{0, 1, 2, 300, 200};

    // Nothing saved: the current values.
    EXPECT_EQ(ReadFormPlacement(ini, "MDIFrame", current, screen), current);

    WriteFormPlacement(ini, "MDIFrame", {0, 100, 50, 3000, 500});
    EXPECT_EQ(ReadFormPlacement(ini, "MDIFrame", current, screen), (TFormPlacement{0, 0, 50, 1024, 500}));

    // Maximised: only the state is written, and reading stops there.
    QTemporaryDir dir2;
    TZKRegIniFile ini2(dir2.filePath("t.ini"));
    WriteFormPlacement(ini2, "DlgSelGrafik", {2, 5, 5, 5, 5});
    EXPECT_FALSE(ini2.ValueExists("DlgSelGrafik", "Left"));
    const TFormPlacement max = ReadFormPlacement(ini2, "DlgSelGrafik", current, screen);
    EXPECT_EQ(max.windowState, TFormPlacement::Maximized);
    EXPECT_EQ(max.width, 300);
}

TEST(Saveposi, Window)
{
    QTemporaryDir dir;
    TZKRegIniFile ini(dir.filePath("t.ini"));
    QWidget w;
    w.resize(320, 240);
    w.move(40, 30);
    SaveFormPlacement(&w, ini, "MDIFrame");
    EXPECT_EQ(ini.ReadInteger("MDIFrame", "WindowState", -1), 0);
    EXPECT_EQ(ini.ReadInteger("MDIFrame", "Width", -1), 320);
    EXPECT_EQ(ini.ReadInteger("MDIFrame", "Height", -1), 240);

    ini.WriteInteger("MDIFrame", "Width", 100000);
    QWidget back;
    RestoreFormPlacement(&back, ini, "MDIFrame");
    const QRect area = back.screen()->availableGeometry();
    EXPECT_EQ(back.width(), area.width());
    EXPECT_EQ(back.x(), area.x());
    EXPECT_EQ(back.height(), 240);

    ini.WriteInteger("MDIFrame", "WindowState", 2);
    QWidget max;
    RestoreFormPlacement(&max, ini, "MDIFrame");
    EXPECT_TRUE(max.windowState() & Qt::WindowMaximized);
}
