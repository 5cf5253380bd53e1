// The comma text of the settings store: quoting and splitting against
// reference strings taken once from Free Pascal's TStringList.CommaText
// (data/commatext_fpc.txt), and the cases where this program deliberately
// differs from it (empty items are quoted).
#include "document/CommaText.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

struct ReferenceCase {
    bool encode = false;
    QStringList items; // encode: the items; decode: the expected items
    QString text;      // encode: the expected text; decode: the input
};

// Lines are tab separated: "E", items..., "=>", text or "D", text, "=>",
// "[item]"...
std::vector<ReferenceCase> LoadReference()
{
    QFile file(QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../document/data/commatext_fpc.txt")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "missing fixture";
    std::vector<ReferenceCase> cases;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QStringList cols = line.split(QLatin1Char('\t'));
        const qsizetype arrow = cols.indexOf(QStringLiteral("=>"));
        if (arrow < 1)
            continue;
        ReferenceCase c;
        c.encode = cols[0] == QLatin1String("E");
        if (c.encode) {
            c.items = cols.mid(1, arrow - 1);
            c.text = cols.value(arrow + 1);
        } else {
            c.text = cols.mid(1, arrow - 1).join(QLatin1Char('\t'));
            for (const QString &item : cols.mid(arrow + 1))
                c.items.append(item.mid(1, item.size() - 2));
        }
        cases.push_back(c);
    }
    return cases;
}

TEST(CommaText, MatchesReferenceQuotingAndSplitting)
{
    const auto cases = LoadReference();
    ASSERT_GE(cases.size(), 20u);
    int encodes = 0, decodes = 0;
    for (const ReferenceCase &c : cases) {
        if (c.encode) {
            ++encodes;
            EXPECT_EQ(CommaText::Join(c.items), c.text) << c.items.join(QLatin1Char('|')).toStdString();
            const auto back = CommaText::Split(c.text);
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(*back, c.items) << c.text.toStdString();
        } else {
            ++decodes;
            const auto items = CommaText::Split(c.text);
            ASSERT_TRUE(items.has_value());
            EXPECT_EQ(*items, c.items) << c.text.toStdString();
        }
    }
    EXPECT_GT(encodes, 5);
    EXPECT_GT(decodes, 10);
}

TEST(CommaText, EmptyItemsSurviveTheRoundTrip)
{
    // The reference writes an empty item in the middle as nothing at all;
    // quoting it keeps the count of items whatever stands around it.
    const QStringList cases[] = {
        {QString(), QString()},
        {QStringLiteral("Standard"), QString()},
        {QString(), QStringLiteral("x")},
        {QStringLiteral("a"), QString(), QStringLiteral("b")},
        {QString()},
    };
    for (const QStringList &items : cases) {
        const QString text = CommaText::Join(items);
        const auto back = CommaText::Split(text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, items) << text.toStdString();
    }
    EXPECT_EQ(CommaText::Join({QStringLiteral("a"), QString(), QStringLiteral("b")}),
              QStringLiteral("a,\"\",b"));
}

TEST(CommaText, NamesWithAwkwardCharactersRoundTrip)
{
    const QStringList items = {
        QStringLiteral("Etikett \"Spezial\", groß"),
        QStringLiteral("\"\"\""),
        QStringLiteral(" führende und folgende Blanks "),
        QStringLiteral("Tab\tund\nZeile"),
        QStringLiteral("Null%1Zeichen").arg(QChar(0)),
        QStringLiteral("70,5"),
        QStringLiteral("ÄÖÜ€"),
    };
    const auto back = CommaText::Split(CommaText::Join(items));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, items);
}

TEST(CommaText, UnquotedBlanksAndCommasSeparateItems)
{
    // A value edited by hand without quotes splits at the blanks; a reader
    // counting items sees the difference.
    const auto items = CommaText::Split(QStringLiteral("210,297,Standard,DIN A4 Seite"));
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(items->size(), 6);
    const auto german = CommaText::Split(QStringLiteral("70,5"));
    ASSERT_TRUE(german.has_value());
    EXPECT_EQ(*german, (QStringList{QStringLiteral("70"), QStringLiteral("5")}));
}

TEST(CommaText, TooManyItemsAreRefused)
{
    QString text;
    for (int i = 0; i < 10; ++i)
        text += QStringLiteral("x,");
    EXPECT_FALSE(CommaText::Split(text, 10).has_value()); // 10 items and an empty 11th
    EXPECT_TRUE(CommaText::Split(text, 11).has_value());
    // A long run of delimiters is read in one pass and stops at the limit.
    const QString commas(2'000'000, QLatin1Char(','));
    EXPECT_FALSE(CommaText::Split(commas).has_value());
    EXPECT_EQ(CommaText::Split(QString()).value(), QStringList());
    EXPECT_EQ(CommaText::Split(QStringLiteral("   ")).value(), QStringList());
}

} // namespace
