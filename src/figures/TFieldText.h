#pragma once
// A text block showing the value of one field of the label's field list
// (video label fields such as "Titel1"). The figure keeps only the field's
// key; the value lives in the list and may change at any time, so it is
// fetched again before every drawing.
//
// Records carry the key, the field's name and its value. Reading looks the
// name up in the field list of the label being read (TFieldListScope; the
// label the window shows when none is in scope): an unknown name adds the
// field with the stored value, a known one gives its key and, when its value
// is empty, takes the stored value. Without a field list the stored name and
// value stay with the figure. Writing stores the name and value the field has
// in the list; the key goes out as the record brought it while the figure
// shows the same field (readers never look fields up by key), so a document
// saves back byte for byte.
#include "figures/TText.h"

#include <QStringList>

// What the dialog "Feld auswählen" edits: the field names and values of the
// label's list, the chosen field and the value its memo holds (CR + LF line
// breaks).
struct TFieldChoiceData {
    QStringList names;
    QStringList values;
    int index = 0;
    QString value;
};

class TFieldText : public TText {
public:
    static constexpr int kTypeTag = 9;
    static QString DefaultFieldId() { return QStringLiteral("100001"); }
    // The colour of the field name in the editor (red 128, green 128, blue 255).
    static constexpr TColor kNameColor = TColor::FromRgb(128, 128, 255);
    static constexpr int kNamePoints = 8;

    explicit TFieldText(ViewContext *owner);

    void Draw() override;
    void DrawExport(TScaleCanvas &target) override;
    // Only for a label being printed, or for the design an export draws
    // (its field list in scope); any other canvas prints nothing.
    void Print(TScaleCanvas &canvas) override;
    void PrintClipped(TScaleCanvas &canvas) override;
    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure &other) override;
    void SaveFields(TTypedFieldWriter &out) const override;
    void LoadFields(TTypedFieldReader &in) override;
    void WriteToStream(TByteWriter &out) const override;
    void ReadFromStream(TByteReader &in) override;

    // The field choice at creation: on OK the chosen field's key is stored
    // and a changed value goes into the list (field texts showing it
    // repaint). False on cancel or without a field list: the editor discards
    // the figure.
    bool ChooseField();

    const QString &FieldId() const { return m_fieldId; }
    void SetFieldId(const QString &id);
    // The field's name and value in the label's list (the one in scope, else
    // the shown label's), or as stored when there is no list.
    QString FieldName() const;
    QString FieldValue() const;

private:
    // The list the field lives in: the one in scope, else the shown label's.
    TFeldListe *Fields() const;
    // The key a record gets.
    const QString &WrittenId() const { return m_recordId.isEmpty() ? m_fieldId : m_recordId; }
    // The value in fields, or the stored one without a list.
    QString ValueIn(const TFeldListe *fields) const;
    QString NameIn(const TFeldListe *fields) const;
    // Takes over a record's key, name and value (see above).
    void Adopt(const QString &id, const QString &name, const QString &value);
    // The field's name, drawn away from the value (editor only).
    void DrawFieldName(TScaleCanvas &canvas);

    QString m_fieldId = DefaultFieldId();
    // Name and value as read, for a figure without a field list.
    QString m_storedName;
    QString m_storedValue;
    // The key as the record carried it, until the figure changes its field.
    QString m_recordId;
};
