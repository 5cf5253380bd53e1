// Documents of the older format ("KOVA_0196": one-byte string lengths,
// two-byte integers) and the limits of the design count, written byte by
// byte here: string lengths of 128 to 255 bytes are unsigned, 1024 designs
// load and 1025 do not; and the document preview of a design that keeps its
// field list after its name still draws the design's figures.
#include "FilerTestSupport.h"
#include "TestSupport.h"

#include "core/Errors.h"
#include "document/TEinzelEtikett.h"

#include <QImage>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Typed fields by hand.
class Bytes {
public:
    explicit Bytes(bool old) : m_old(old) {}
    Bytes &Raw(const QByteArray &b)
    {
        m_data += b;
        return *this;
    }
    Bytes &Marker(uint8_t v)
    {
        m_data += char(v);
        return *this;
    }
    Bytes &Boolean(bool v) { return Marker(0).Marker(v ? 1 : 0); }
    Bytes &Integer(int v)
    {
        Marker(2).Le(uint32_t(v), m_old ? 2 : 4);
        return *this;
    }
    Bytes &Longint(int32_t v)
    {
        Marker(3).Le(uint32_t(v), 4);
        return *this;
    }
    Bytes &Single(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        Marker(4).Le(bits, 4);
        return *this;
    }
    Bytes &Double(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        Marker(5);
        for (int i = 0; i < 8; ++i)
            m_data += char((bits >> (8 * i)) & 0xFF);
        return *this;
    }
    // Windows-1252 bytes as given.
    Bytes &String(const QByteArray &s)
    {
        Marker(6).Le(uint32_t(s.size()), m_old ? 1 : 4);
        m_data += s;
        return *this;
    }
    const QByteArray &Data() const { return m_data; }

private:
    void Le(uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            m_data += char((v >> (8 * i)) & 0xFF);
    }
    bool m_old;
    QByteArray m_data;
};

// An older document: the header, a stock named name (3 x 5 labels of
// 70 x 50.8 mm), then designs empty designs named "D".
QByteArray OldDocument(const QByteArray &name, int designs)
{
    Bytes b(true);
    b.Raw("KOVA_0196").Double(2.0).Marker(3);
    b.String(name).String("70 x 50,8 mm");
    for (float v : {70.0f, 50.8f, 0.0f, 20.0f, 0.0f, 0.0f})
        b.Single(v);
    b.Integer(3).Integer(5).Integer(0).Boolean(false);
    b.Longint(designs);
    for (int i = 0; i < designs; ++i)
        b.Marker(1).String("D").Marker(0);
    return b.Data();
}

TEST(OldFormat, StringLengthsUpTo255AreUnsigned)
{
    for (int length : {1, 127, 128, 200, 254, 255}) {
        SCOPED_TRACE(length);
        // Letters and bytes beyond ASCII (0xE4 is "ä").
        QByteArray name(length, 'a');
        for (int i = 0; i < length; i += 3)
            name[i] = char(0xE4);
        std::unique_ptr<TDocument> doc;
        try {
            doc = LoadBytes(OldDocument(name, 1));
        } catch (const EFileLoadError &e) {
            FAIL() << e.Reason().toStdString();
        }
        const QString read = doc->Stock().Name();
        ASSERT_EQ(read.size(), length);
        EXPECT_EQ(read.at(0), QChar(0xE4));
        EXPECT_EQ(read.count(QChar(0xE4)), (length + 2) / 3);
        // The fields after it are where they belong.
        EXPECT_EQ(doc->Stock().FormatText(), QStringLiteral("70 x 50,8 mm"));
        EXPECT_EQ(doc->Stock().LabelHeight(), 50.8f);
        EXPECT_EQ(doc->Stock().Across(), 3);
        EXPECT_EQ(doc->Stock().Down(), 5);
        EXPECT_EQ(doc->DesignCount(), 1);
    }
}

TEST(OldFormat, AtMost1024Designs)
{
    std::unique_ptr<TDocument> doc = LoadBytes(OldDocument("Etiketten", 1024));
    EXPECT_EQ(doc->DesignCount(), 1024);
    EXPECT_EQ(doc->DesignName(1023), QStringLiteral("D"));
    EXPECT_THROW(LoadBytes(OldDocument("Etiketten", 1025)), EFileLoadError);

    // The same in the current format.
    auto current = [](int designs) {
        Bytes b(false);
        b.Raw("KOVA_0101").Double(2.0).Marker(3);
        b.String("<EtiVersion2>").String("Etiketten").String("x");
        for (float v : {70.0f, 50.8f, 0.0f, 20.0f, 0.0f, 0.0f})
            b.Single(v);
        b.Integer(3).Integer(5).Integer(0).Boolean(false).Boolean(false).Boolean(false);
        b.Single(210.0f).Single(297.0f);
        b.Longint(designs);
        for (int i = 0; i < designs; ++i)
            b.Marker(1).String("D").Marker(0);
        return b.Data();
    };
    EXPECT_EQ(LoadBytes(current(1024))->DesignCount(), 1024);
    EXPECT_THROW(LoadBytes(current(1025)), EFileLoadError);
}

// A design that keeps its field list after its name (byte 13, a count and
// three strings per field): the preview skips the list and draws the
// figures that follow, as it does without the list.
TEST(OldFormat, PreviewDrawsTheFiguresAfterAFieldList)
{
    const QByteArray box = Golden(QStringLiteral("box.rvn"));
    const QByteArray name("Design 1");
    const qsizetype after = box.indexOf(name) + name.size();
    ASSERT_GT(after, name.size());
    Bytes list(false);
    list.Marker(13).Integer(2);
    for (const char *s : {"1", "Titel", "Greatest Hits", "2", "Interpret", "Niemand"})
        list.String(s);
    QByteArray withList = box;
    withList.insert(after, list.Data());

    for (const QByteArray &bytes : {box, withList}) {
        SCOPED_TRACE(bytes.size());
        QImage preview(297, 297, QImage::Format_RGB32);
        ASSERT_TRUE(TEtikettFiler::RenderPreviewFromBytes(preview, bytes));
        ASSERT_EQ(preview.size(), QSize(210, 297));
        // The box: 40 x 30 mm round (50, 60), turned by 30 degrees, green.
        const QRgb centre = preview.pixel(50, 60);
        EXPECT_EQ(qGreen(centre), 255);
        EXPECT_LT(qRed(centre), 50);
        EXPECT_EQ(preview.pixel(150, 200) | 0xFF000000u, 0xFFFFFFFFu);
    }
}

} // namespace
