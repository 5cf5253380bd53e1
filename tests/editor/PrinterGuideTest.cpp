// The printable-area guide ("Druckerränder") of a document window follows
// the current printer: choosing another one redraws it at once.
#include "ChildTestSupport.h"
#include "editor/TViewOptions.h"
#include "printing/TPrinterSupport.h"

namespace {

class PrinterGuide : public ChildFixture {
protected:
    void SetUp() override
    {
        TPrinterDescription tinte, laser;
        tinte.name = QStringLiteral("Tinte");
        tinte.isDefault = true;
        tinte.nonPrintableMM = QMarginsF(10, 10, 10, 10);
        laser.name = QStringLiteral("Laser");
        laser.nonPrintableMM = QMarginsF(25, 10, 10, 10);
        TPrinterSupport::ResetInstance(std::make_unique<TListPrinterSource>(QList{tinte, laser}));
        ChildFixture::SetUp();
    }
    void TearDown() override
    {
        ChildFixture::TearDown();
        TPrinterSupport::Free();
    }

    // Red guide pixels in the page's column x millimetres from its left edge.
    int RedAt(const QImage &picture, double xMM) const
    {
        int red = 0;
        for (int y = At(0, 50).y(); y < At(0, 250).y(); ++y)
            if (picture.pixel(At(xMM, 0).x(), y) == qRgb(255, 0, 0))
                ++red;
        return red;
    }
};

} // namespace

TEST_F(PrinterGuide, AnotherPrinterRedrawsTheGuideAtItsBorder)
{
    child->SetZoom(0.5);
    TViewOptions o = child->ViewOptions();
    o.printerMarginsShown = true;
    child->SetViewOptions(o);
    const QImage tinte = Picture();
    EXPECT_GT(RedAt(tinte, 10), 50);
    EXPECT_LT(RedAt(tinte, 25), 5);

    ASSERT_TRUE(TPrinterSupport::Instance().SelectPrinter(QStringLiteral("Laser")));
    const QImage laser = Picture();
    EXPECT_LT(RedAt(laser, 10), 5);
    EXPECT_GT(RedAt(laser, 25), 50);
}
