/*
 * Keeps a label's fields as three parallel lists of keys, names and values that every change
 * updates together at the same index, plus a counter that hands out the next key. Keys come only
 * from that counter: Clear resets it, Assign copies it, and Delete leaves it alone, so a deleted
 * key is not handed out again until the list is cleared. LoadDefaults and SaveDefaults move only
 * field names through the settings section, and loaded fields start with empty values. EditFields
 * passes a copy to a function pointer shared by the whole process and copies the result back.
 * TFieldListScope keeps one pointer per thread to the list in use and restores the outer one when
 * it ends.
 */
#include "figures/TFeldListe.h"

#include "services/SettingsNames.h"
#include "services/TZKRegIniFile.h"

#include <algorithm>
#include <map>

namespace {
// Set through SetEditDialog. While it is null, EditFields copies the list back unchanged.
TFeldListe::TEditDialog g_editDialog = nullptr;
}

QString TFeldListe::NotFoundText()
{
    return QStringLiteral("<Nicht gefunden>");
}

QStringList TFeldListe::StandardNames()
{
    return {QStringLiteral("Titel1"),           QStringLiteral("Spieldauer1"),
            QStringLiteral("Kategorie1"),       QStringLiteral("Hauptdarsteller1"),
            QStringLiteral("Beschreibung1"),    QStringLiteral("Titel2"),
            QStringLiteral("Spieldauer2"),      QStringLiteral("Kategorie2"),
            QStringLiteral("Hauptdarsteller2"), QStringLiteral("Beschreibung2"),
            QStringLiteral("Kassettenlänge"),   QStringLiteral("Kassettennummer")};
}

TFeldListe::TFeldListe()
{
    LoadDefaults();
}

TFeldListe::TFeldListe(const TZKRegIniFile &settings)
{
    LoadDefaults(settings);
}

void TFeldListe::Clear()
{
    m_keys.clear();
    m_names.clear();
    m_values.clear();
    m_nextKey = FirstKey;
}

// The counter advances even for a duplicate name, because names need not be unique; IndexOfName
// then finds only the first. After Clear, the first call returns "100001" and the next returns
// "100002".
QString TFeldListe::AddField(const QString &name, const QString &value)
{
    const QString key = QString::number(m_nextKey);
    ++m_nextKey;
    m_keys << key;
    m_names << name;
    m_values << value;
    return key;
}

int TFeldListe::IndexOfKey(const QString &key) const
{
    // QStringList::indexOf gives -1 for a missing key, and the cast narrows its result to int.
    return int(m_keys.indexOf(key));
}

int TFeldListe::IndexOfName(const QString &name) const
{
    return int(m_names.indexOf(name));
}

QString TFeldListe::ValueOf(const QString &key) const
{
    // An unknown key yields NotFoundText, not an empty value.
    const int i = IndexOfKey(key);
    return i < 0 ? NotFoundText() : m_values[i];
}

QString TFeldListe::NameOf(const QString &key) const
{
    const int i = IndexOfKey(key);
    return i < 0 ? NotFoundText() : m_names[i];
}

bool TFeldListe::SetValue(const QString &key, const QString &value)
{
    // An unknown key returns false and changes nothing.
    const int i = IndexOfKey(key);
    if (i < 0)
        return false;
    m_values[i] = value;
    return true;
}

void TFeldListe::Assign(const TFeldListe &other)
{
    m_keys = other.m_keys;
    m_names = other.m_names;
    m_values = other.m_values;
    // Copying the counter as well keeps this list from reissuing keys the other list has already
    // handed out.
    m_nextKey = other.m_nextKey;
}

void TFeldListe::StandardFields()
{
    // Clear resets the counter first, so the twelve standard fields always get the keys 100001 to
    // 100012.
    Clear();
    for (const QString &name : StandardNames())
        AddField(name, QString());
}

void TFeldListe::LoadDefaults()
{
    LoadDefaults(Settings());
}

void TFeldListe::LoadDefaults(const TZKRegIniFile &settings)
{
    const int count = settings.ReadInteger(RegSection::Felder, RegKey::Anzahl, RegDefault::FelderAnzahl);
    // A stored or default count of zero or less falls back to the twelve standard fields.
    if (count <= 0) {
        StandardFields();
        return;
    }
    Clear();
    // The values "0" ... "count - 1" that exist, in order. Only the names
    // the section really holds are visited, so a huge "Anzahl" costs nothing;
    // a field really named "sy96" (the old absent-marker) is kept.
    std::map<int, QString> found;
    // Example: with Anzahl 3 and entries "0", "2", "02" and "5", only "0" and "2" are kept. "02"
    // fails the round-trip check and "5" is out of range. The map orders them by number, so "2"
    // follows "0" even if the section lists it first.
    for (const QString &name : settings.ReadSection(RegSection::Felder)) {
        bool ok = false;
        const int i = name.toInt(&ok);
        if (ok && i >= 0 && i < count && QString::number(i) == name)
            found.emplace(i, name);
    }
    // Each kept entry's value is the field's name. Keys are not stored: each field gets a fresh
    // key from the counter, in index order, with an empty value.
    for (const auto &[index, name] : found)
        AddField(settings.ReadString(RegSection::Felder, name, QString()), QString());
}

void TFeldListe::SaveDefaults() const
{
    SaveDefaults(Settings());
}

void TFeldListe::SaveDefaults(TZKRegIniFile &settings) const
{
    // The section also holds "NamenZeigen", which is not ours to
    // drop: it survives the erasing of the old names.
    const bool hasNamenZeigen = settings.ValueExists(RegSection::Felder, RegKey::NamenZeigen);
    const QString namenZeigen = settings.ReadString(RegSection::Felder, RegKey::NamenZeigen, QString());
    // Erasing the whole section first removes numbered entries left over from a longer list.
    settings.EraseSection(RegSection::Felder);
    if (hasNamenZeigen)
        settings.WriteString(RegSection::Felder, RegKey::NamenZeigen, namenZeigen);
    settings.WriteInteger(RegSection::Felder, RegKey::Anzahl, Count());
    // Names go under "0" to Count()-1, the form LoadDefaults reads back. Keys and values are not
    // saved.
    for (int i = 0; i < Count(); ++i)
        settings.WriteString(RegSection::Felder, QString::number(i), m_names[i]);
}

bool TFeldListe::EditFields()
{
    // The dialog works on a copy made by the copy constructor, which carries the keys, names,
    // values and counter of this list.
    TFeldListe copy(*this);
    if (g_editDialog)
        g_editDialog(copy);
    // The copy is assigned back whether or not a dialog ran.
    Assign(copy);
    return true;
}

bool TFeldListe::Rename(int index, const QString &name)
{
    if (index < 0 || index >= Count())
        return false;
    m_names[index] = name;
    return true;
}

bool TFeldListe::Delete(int index)
{
    if (index < 0 || index >= Count())
        return false;
    // The counter is not lowered, so AddField never reissues the removed key.
    m_keys.removeAt(index);
    m_names.removeAt(index);
    m_values.removeAt(index);
    return true;
}

bool TFeldListe::Exchange(int i, int j)
{
    if (i < 0 || j < 0 || i >= Count() || j >= Count())
        return false;
    // Swapping all three lists keeps each key with its name and value.
    m_keys.swapItemsAt(i, j);
    m_names.swapItemsAt(i, j);
    m_values.swapItemsAt(i, j);
    return true;
}

void TFeldListe::SetEditDialog(TEditDialog dialog)
{
    g_editDialog = dialog;
}

TFeldListe::TEditDialog TFeldListe::EditDialog()
{
    return g_editDialog;
}

// --- the list in scope ------------------------------------------------------------------

namespace {
// One pointer per thread, so a scope opened on one thread does not affect figures handled on
// another.
thread_local TFeldListe *t_fieldsInScope = nullptr;
} // namespace

// Remembers the pointer in force on entry, and the destructor restores it, so nested scopes unwind
// in reverse order. A null list hides any outer list while the scope lasts.
TFieldListScope::TFieldListScope(TFeldListe *fields) : m_outer(t_fieldsInScope)
{
    t_fieldsInScope = fields;
}

TFieldListScope::~TFieldListScope()
{
    t_fieldsInScope = m_outer;
}

TFeldListe *TFieldListScope::Current()
{
    return t_fieldsInScope;
}
