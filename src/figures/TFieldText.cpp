/*
 * Draws, prints, copies and stores a text figure whose text is the value of one field, looked up
 * by key each time it is needed. Fields takes the list from the thread's TFieldListScope, else
 * from the owner's view. ValueIn and NameIn fall back to the stored name and value when there is
 * no list. Every drawing path sets the drawn text from that lookup before handing over to TText.
 * Reading a record goes through Adopt, which matches the field by name. Writing emits WrittenId,
 * the record's key, until SetFieldId or ChooseField clears it.
 */
#include "figures/TFieldText.h"

#include "core/DialogRegistry.h"
#include "core/StreamCopy.h"
#include "core/TByteReader.h"
#include "core/TByteWriter.h"
#include "core/TypedFields.h"
#include "figures/TFeldListe.h"
#include "figures/TextBlockLayout.h"
#include "geometry/TScaleCanvas.h"

namespace {
// Colour of the dotted frame drawn in the editor when the value does not fit the box.
constexpr TColor kOverflowColor = TColor::FromRgb(255, 0, 0);
} // namespace

TFieldText::TFieldText(ViewContext *owner) : TText(owner)
{
    SetTypeTag(kTypeTag);
}

void TFieldText::SetFieldId(const QString &id)
{
    m_fieldId = id;
    // Clearing the record key makes later writes use the new key.
    m_recordId.clear();
    Invalidate();
}

TFeldListe *TFieldText::Fields() const
{
    // An open scope wins over the window's label, because the figure may be read or exported for a
    // label other than the one shown.
    if (TFeldListe *fields = TFieldListScope::Current())
        return fields;
    return Owner() ? Owner()->FieldList() : nullptr;
}

QString TFieldText::ValueIn(const TFeldListe *fields) const
{
    // With a list, an unknown key gives the list's NotFoundText. The stored value is used only
    // when there is no list at all.
    return fields ? fields->ValueOf(m_fieldId) : m_storedValue;
}

QString TFieldText::NameIn(const TFeldListe *fields) const
{
    return fields ? fields->NameOf(m_fieldId) : m_storedName;
}

QString TFieldText::FieldName() const
{
    return NameIn(Fields());
}

QString TFieldText::FieldValue() const
{
    return ValueIn(Fields());
}

// --- drawing ------------------------------------------------------------------------------

void TFieldText::DrawFieldName(TScaleCanvas &canvas)
{
    TFontDesc font;
    font.name = QStringLiteral("Arial");
    font.size = kNamePoints;
    canvas.SetFont(TScaleCanvas::LogFontFromDesc(font));
    Surface *s = canvas.GetSurface();
    s->SetTextColor(kNameColor);
    s->SetBkMode(BkMode::Transparent);
    TBrush brush = canvas.Brush();
    brush.style = BrushStyle::Clear;
    canvas.SetBrush(brush);
    // The name sits in the corner the value leaves free.
    const int h = HorizontalAlignment() != 0 ? 0 : 2;
    const int v = VerticalAlignment() != 0 ? 0 : 2;
    LayoutTextBlock(*s, FieldName(), TextBox(canvas), TextBlockFlagsFor(h, v), Angle());
}

void TFieldText::Draw()
{
    TScaleCanvas *c = ViewCanvas();
    if (!c)
        return;
    TRect bounds;
    GetCorners(*c, bounds);
    // Figures outside the area being repainted are skipped before any clip or text is set.
    if (!c->MeetsPaintRect(bounds))
        return;
    EditorRingClip();
    if (Owner()->ShowFieldNames())
        DrawFieldName(*c);
    // Set on every paint, because the list may have changed since the last one.
    SetDrawnText(FieldValue());
    {
        // The canvas's ring test stays suspended only until this object leaves the inner block,
        // that is, just around TText::Draw.
        TRingTestSuspension suspended(*c);
        TText::Draw();
    }
    // The overflow frame is drawn after the text, on top of it.
    if (!TextFits())
        DrawFrame(*c, kOverflowColor, PenStyle::Dot);
}

void TFieldText::DrawExport(TScaleCanvas &target)
{
    // Exports always resolve through Fields(), unlike Print, which needs a printed label or a list
    // in scope.
    SetDrawnText(FieldValue());
    TText::DrawExport(target);
}

void TFieldText::Print(TScaleCanvas &canvas)
{
    // The window's label may not be the one drawn: without a label being
    // printed or a design's list in scope there is no value to print.
    if (PrintsForLabel(canvas))
        SetDrawnText(ValueIn(FieldListFor(canvas)));
    else if (TFeldListe *fields = TFieldListScope::Current())
        SetDrawnText(ValueIn(fields));
    else
        return;
    // Reached only when one of the branches above set a value. Otherwise nothing is printed.
    TText::Print(canvas);
}

void TFieldText::PrintClipped(TScaleCanvas &canvas)
{
    // A figure whose device rectangle misses the clip is skipped before the ring clip is selected.
    if (!RectsMeet(GetDeviceRect(canvas), canvas.ClipRect()))
        return;
    SelectRingClip(canvas);
    // Unlike Print, without a printed label this falls back to Fields(), which includes the shown
    // label's list and the stored value.
    SetDrawnText(ValueIn(PrintsForLabel(canvas) ? FieldListFor(canvas) : Fields()));
    TText::PrintClipped(canvas);
}

// --- the field choice -----------------------------------------------------------------

bool TFieldText::ChooseField()
{
    // Uses the window's label's list directly and ignores any list in scope.
    TFeldListe *fields = Owner() ? Owner()->FieldList() : nullptr;
    if (!fields || fields->Count() == 0)
        return false;
    TFieldChoiceData data;
    data.names = fields->Names();
    data.values = fields->Values();
    // An unknown key preselects the first field: IndexOfKey gives -1 and max raises it to 0.
    data.index = std::max(0, fields->IndexOfKey(m_fieldId));
    data.value = data.values.value(data.index);
    if (!DialogRegistry::Run(data))
        return false;
    // The index the dialog returns is checked again before it is used on the lists.
    if (data.index < 0 || data.index >= fields->Count())
        return false;
    m_fieldId = fields->Keys()[data.index];
    m_recordId.clear();
    // Only a changed value is written back, and only then are the other field texts for this key
    // refreshed.
    if (data.value != fields->Values()[data.index]) {
        fields->SetValue(m_fieldId, data.value);
        Owner()->RefreshFieldTexts(m_fieldId);
    }
    // Copies the name and value into the stored fallback, so the figure keeps them where no list
    // is at hand.
    m_storedName = fields->NameOf(m_fieldId);
    m_storedValue = fields->ValueOf(m_fieldId);
    Invalidate();
    return true;
}

// --- copies -------------------------------------------------------------------------------

std::unique_ptr<TFigure> TFieldText::Clone() const
{
    auto c = std::make_unique<TFieldText>(Owner());
    c->Assign(*this);
    return c;
}

void TFieldText::Assign(const TFigure &other)
{
    TText::Assign(other);
    // Only a field text source copies field data. Any other figure kind leaves this figure's key
    // as it was.
    if (const auto *f = dynamic_cast<const TFieldText *>(&other)) {
        m_fieldId = f->m_fieldId;
        m_storedName = f->m_storedName;
        m_storedValue = f->m_storedValue;
        m_recordId = f->m_recordId;
    }
}

// --- persistence ----------------------------------------------------------------------------

void TFieldText::Adopt(const QString &id, const QString &name, const QString &value)
{
    // The stored name and value are set first, so the figure has them even without a list.
    m_storedName = name;
    m_storedValue = value;
    m_recordId = id;
    TFeldListe *fields = Fields();
    if (!fields) {
        // Without a list, the record's key becomes the field key.
        m_fieldId = id;
        return;
    }
    // Matches by name, not by key, because each list hands out its own keys. Example: the record
    // ("100003", "Titel1", "Film") read into a list holding "Titel1" under "100001" with an empty
    // value sets the key to "100001" and fills in "Film", while WrittenId still gives "100003".
    const int i = fields->IndexOfName(name);
    if (i < 0) {
        m_fieldId = fields->AddField(name, value);
    } else {
        m_fieldId = fields->Keys()[i];
        if (fields->Values()[i].isEmpty())
            fields->SetValue(m_fieldId, value);
    }
    // What the figure shows from now on, also where no list is at hand.
    m_storedValue = fields->ValueOf(m_fieldId);
}

void TFieldText::SaveFields(TTypedFieldWriter &out) const
{
    TText::SaveFields(out);
    // Writes the key as read, then the name and value as currently resolved, in the order Adopt
    // takes them back.
    out.WriteString(WrittenId());
    out.WriteString(FieldName());
    out.WriteString(FieldValue());
}

void TFieldText::LoadFields(TTypedFieldReader &in)
{
    TText::LoadFields(in);
    const QString id = in.ReadString();
    const QString name = in.ReadString();
    const QString value = in.ReadString();
    Adopt(id, name, value);
}

void TFieldText::WriteToStream(TByteWriter &out) const
{
    TText::WriteToStream(out);
    StreamCopy::WriteString(out, WrittenId());
    StreamCopy::WriteString(out, FieldName());
    StreamCopy::WriteString(out, FieldValue());
}

void TFieldText::ReadFromStream(TByteReader &in)
{
    TText::ReadFromStream(in);
    // The same three strings follow TText's data here as in LoadFields, so both formats end in
    // Adopt.
    const QString id = StreamCopy::ReadString(in);
    const QString name = StreamCopy::ReadString(in);
    const QString value = StreamCopy::ReadString(in);
    Adopt(id, name, value);
}
