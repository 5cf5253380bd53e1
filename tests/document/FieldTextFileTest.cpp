// Field texts and empty documents as files bring them (written from the
// byte layout by make_golden.py, not by our writer): each field text joins
// the field list of its own design, whatever window shows the document, and
// the document saves back byte for byte; a stored design count of 0 gives
// one empty design.
#include "FilerTestSupport.h"
#include "LabelTestSupport.h"

#include "figures/TFeldListe.h"
#include "figures/TFieldText.h"

#include <gtest/gtest.h>

namespace {

// A window that shows the document's current design.
class TDesignView : public TCountingView {
public:
    TFeldListe *FieldList() override
    {
        return doc && doc->CurrentLabel() ? &doc->CurrentLabel()->Fields() : nullptr;
    }
    TDocument *doc = nullptr;
};

const TFieldText &FieldTextAt(const TDocument &doc, int design, int index)
{
    return dynamic_cast<const TFieldText &>(doc.Design(design).Figure(index));
}

} // namespace

TEST(FieldTextFile, EachFieldTextShowsItsValueFromItsOwnDesign)
{
    struct Shown {
        int design, index;
        const char *name, *value;
    };
    const Shown shown[] = {
        {0, 0, "Titel1", "Greatest Hits"}, // a default field, stored under another field's key
        {0, 1, "Regisseur", "Fritz Lang"}, // a field no new label has
        {1, 0, "Titel1", "Zweite Seite"},  // the same name in the other design
    };
    // Loaded without a window (ravelin-batch, the GUI before its window
    // exists) and with one showing the first design.
    for (const bool withView : {false, true}) {
        SCOPED_TRACE(withView ? "with a window" : "without a window");
        TDesignView view;
        const std::unique_ptr<TDocument> doc =
            LoadBytes(Golden(QStringLiteral("field_texts.rvn")), withView ? &view : nullptr);
        view.doc = doc.get();
        ASSERT_EQ(doc->DesignCount(), 2);
        for (const Shown &s : shown) {
            // A window shows the fields of the design it shows.
            if (withView)
                doc->SelectDesign(s.design);
            const TFeldListe &fields = doc->Design(s.design).Fields();
            const TFieldText &f = FieldTextAt(*doc, s.design, s.index);
            EXPECT_EQ(fields.NameOf(f.FieldId()), QString::fromUtf8(s.name)) << s.value;
            EXPECT_EQ(fields.ValueOf(f.FieldId()), QString::fromUtf8(s.value));
            EXPECT_EQ(f.FieldValue(), QString::fromUtf8(s.value));
        }
        // The field panel lists the label's fields: the twelve default ones
        // and the one the file brought.
        EXPECT_EQ(doc->Design(0).Fields().Count(), TFeldListe::StandardNames().size() + 1);
        EXPECT_EQ(doc->Design(0).Fields().Names().last(), QStringLiteral("Regisseur"));
        EXPECT_EQ(doc->Design(1).Fields().Count(), TFeldListe::StandardNames().size());
        EXPECT_FALSE(doc->Modified());
    }
}

// Saving writes every design's fields from its own list, also while the
// window shows another design.
TEST(FieldTextFile, SavesBackByteForByteWhicheverDesignIsShown)
{
    const QByteArray file = Golden(QStringLiteral("field_texts.rvn"));
    TDesignView view;
    const std::unique_ptr<TDocument> doc = LoadBytes(file);
    view.doc = doc.get();
    doc->SetView(&view);
    for (const int shown : {1, 0}) {
        doc->SelectDesign(shown);
        EXPECT_EQ(SaveBytes(*doc).toHex(), file.toHex()) << "design " << shown << " shown";
    }
    // A changed value goes out with its own design only.
    TFeldListe &second = doc->Design(1).Fields();
    second.SetValue(FieldTextAt(*doc, 1, 0).FieldId(), QStringLiteral("Neu"));
    const std::unique_ptr<TDocument> again = LoadBytes(SaveBytes(*doc));
    EXPECT_EQ(FieldTextAt(*again, 0, 0).FieldValue(), QStringLiteral("Greatest Hits"));
    EXPECT_EQ(FieldTextAt(*again, 1, 0).FieldValue(), QStringLiteral("Neu"));
}

TEST(FieldTextFile, NoStoredDesignGivesOneEmptyDesign)
{
    const std::unique_ptr<TDocument> doc = LoadBytes(Golden(QStringLiteral("no_designs.old.rvn")));
    ASSERT_EQ(doc->DesignCount(), 1);
    EXPECT_EQ(doc->DesignName(0), QStringLiteral("Design 1"));
    EXPECT_EQ(doc->CurrentDesign(), 0);
    ASSERT_NE(doc->CurrentLabel(), nullptr);
    EXPECT_EQ(doc->Design(0).FigureCount(), 0);
    EXPECT_FALSE(doc->Modified());
    // Drawing has somewhere to go.
    doc->CurrentLabel()->AddFigure(std::make_unique<TFieldText>(nullptr), false);
    EXPECT_EQ(doc->Design(0).FigureCount(), 1);
    // As a new document is saved.
    EXPECT_EQ(SaveBytes(*LoadBytes(Golden(QStringLiteral("no_designs.old.rvn")))),
              Golden(QStringLiteral("new_document.rvn")));
}
