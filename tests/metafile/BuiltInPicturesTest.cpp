// The program's own pictures (the directory trees' plus and minus signs,
// folders and drive): drawn here with the WMF recorder, kept as files in
// src/metafile/pictures and compiled in as ":/wmf/<name>.wmf". The test
// checks that every built-in picture is exactly what its drawing below
// records, and that it plays upright and turned. Setting
// RAVELIN_WRITE_PICTURES to a folder writes the drawings there (to draw
// them anew after a change here).
#include "MetaTestSupport.h"
#include "core/Errors.h"
#include "metafile/TWMFRecorder.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace metatest;

namespace {

constexpr int kSize = 32; // pixels at 96 per inch

TPen Pen(int r, int g, int b, int width = 1)
{
    TPen p;
    p.width = width;
    p.color = TColor::FromRgb(r, g, b);
    return p;
}

TBrush Fill(int r, int g, int b)
{
    TBrush brush;
    brush.color = TColor::FromRgb(r, g, b);
    return brush;
}

// A white box with a grey frame and a black bar across; with the upright
// bar it is a plus sign.
void SignBox(Surface &s, bool plus)
{
    s.SetPen(Pen(128, 128, 128, 2));
    s.SetBrush(Fill(255, 255, 255));
    s.Rectangle(TRect(3, 3, 29, 29));
    s.FillRect(TRect(8, 14, 24, 18), Fill(0, 0, 0));
    if (plus)
        s.FillRect(TRect(14, 8, 18, 24), Fill(0, 0, 0));
}

// A folder: the tab, the back and (open) the front leaf tilted forward.
void Folder(Surface &s, bool open)
{
    s.SetPen(Pen(128, 96, 0));
    s.SetBrush(Fill(224, 176, 48));
    const std::vector<QPoint> back = {{2, 8}, {4, 5}, {12, 5}, {14, 8}, {30, 8}, {30, 27}, {2, 27}};
    s.Polygon(back);
    s.SetBrush(Fill(248, 216, 96));
    if (open) {
        const std::vector<QPoint> front = {{2, 27}, {7, 13}, {31, 13}, {26, 27}};
        s.Polygon(front);
    } else {
        s.Rectangle(TRect(2, 11, 31, 28));
    }
}

// The root: a drive with its slot and a green light.
void Drive(Surface &s)
{
    s.SetPen(Pen(64, 64, 64));
    s.SetBrush(Fill(192, 192, 192));
    s.Rectangle(TRect(2, 9, 30, 24));
    s.FillRect(TRect(6, 15, 20, 17), Fill(64, 64, 64));
    s.SetPen(Pen(0, 96, 0));
    s.SetBrush(Fill(0, 200, 0));
    s.Ellipse(TRect(23, 14, 27, 18));
}

struct Picture {
    const char *name;
    std::function<void(Surface &)> draw;
};

const std::vector<Picture> &Pictures()
{
    static const std::vector<Picture> pictures = {
        {"TREEDATAPLUS", [](Surface &s) { SignBox(s, true); }},
        {"TREEDATAMINUS", [](Surface &s) { SignBox(s, false); }},
        {"DIRLISTPLUS", [](Surface &s) { SignBox(s, true); }},
        {"DIRLISTFOLDER", [](Surface &s) { Folder(s, false); }},
        {"DIRLISTFOLDEROPEN", [](Surface &s) { Folder(s, true); }},
        {"DIRLISTWURZEL", [](Surface &s) { Drive(s); }},
    };
    return pictures;
}

} // namespace

TEST(BuiltInPictures, EachIsItsDrawingAndPlaysAtAnyAngle)
{
    const QString target = qEnvironmentVariable("RAVELIN_WRITE_PICTURES");
    for (const Picture &p : Pictures()) {
        SCOPED_TRACE(p.name);
        TWMFRecorder recorder(96.0, QSize(kSize, kSize));
        p.draw(recorder);
        const QByteArray drawn = recorder.MetafileBytes();
        if (!target.isEmpty())
            ASSERT_TRUE(recorder.SaveToFile(
                QDir(target).filePath(QString::fromLatin1(p.name) + QStringLiteral(".wmf"))));
        TZKMetaFile mf;
        try {
            mf.LoadFromResource(QString::fromLatin1(p.name));
        } catch (const ERavelinError &e) {
            ADD_FAILURE() << e.Message().toStdString();
            continue;
        }
        EXPECT_EQ(mf.SaveToBytes(), drawn);
        EXPECT_EQ(mf.Width(), kSize);
        EXPECT_EQ(mf.Height(), kSize);

        // Drawn directly and played into a box of the same size: the same
        // ink, upright; turned by 90 degrees the ink box turns with it.
        QImage direct = surfacetest::WhiteImage(kSize, kSize);
        {
            QPainterSurface s(&direct);
            p.draw(s);
        }
        const QImage played = Play(drawn, TRect(0, 0, kSize, kSize), 0.0f);
        EXPECT_EQ(surfacetest::InkBox(played), surfacetest::InkBox(direct));
        const QRect upright = surfacetest::InkBox(played);
        const QRect turned = surfacetest::InkBox(Play(drawn, TRect(0, 0, kSize, kSize), 90.0f));
        EXPECT_NEAR(turned.width(), upright.height(), 2);
        EXPECT_NEAR(turned.height(), upright.width(), 2);
    }
}
