#pragma once
// The field list of a single label: named fields such as the
// titles and playing times of a video cassette, each with a key ("100001",
// "100002", ... in creation order, never reused) and a current value. A
// field text figure refers to a field by its key.
//
// It lives in figures/ and not in document/: text figures sit below the
// document and need it.
#include <QString>
#include <QStringList>

class TZKRegIniFile;

class TFeldListe {
public:
    static constexpr int FirstKey = 100001;
    // ValueOf and NameOf of an unknown key.
    static QString NotFoundText();
    // "Titel1", "Spieldauer1", ..., "Kassettennummer".
    static QStringList StandardNames();

    // Empty, then LoadDefaults from the settings.
    TFeldListe();
    // Empty, then LoadDefaults from the given settings.
    explicit TFeldListe(const TZKRegIniFile &settings);

    void Clear();
    // Appends a field; its key is NextKey as decimal text.
    QString AddField(const QString &name, const QString &value);
    QString ValueOf(const QString &key) const;
    QString NameOf(const QString &key) const;
    bool SetValue(const QString &key, const QString &value);
    int Count() const { return int(m_keys.size()); }
    void Assign(const TFeldListe &other);

    // The twelve standard fields with empty values.
    void StandardFields();
    // The default fields of new labels: "Felder"/"Anzahl" and "0", "1", ...
    void LoadDefaults();
    void LoadDefaults(const TZKRegIniFile &settings);
    void SaveDefaults() const;
    void SaveDefaults(TZKRegIniFile &settings) const;

    // Runs "Felder bearbeiten" on a copy and takes the copy back however the
    // dialog was closed. Always true: the label counts as modified.
    bool EditFields();

    // For the dialog and the field texts.
    const QStringList &Keys() const { return m_keys; }
    const QStringList &Names() const { return m_names; }
    const QStringList &Values() const { return m_values; }
    int NextKey() const { return m_nextKey; }
    int IndexOfKey(const QString &key) const;
    int IndexOfName(const QString &name) const;
    // Index-based changes of all three lists; false for a bad index.
    bool Rename(int index, const QString &name);
    bool Delete(int index);
    bool Exchange(int i, int j);

    // The dialog that EditFields runs: set by ravelin_ui (TDlgVideoFelder),
    // by tests with a script. It edits the list in place. Without one,
    // EditFields changes nothing.
    using TEditDialog = void (*)(TFeldListe &fields);
    static void SetEditDialog(TEditDialog dialog);
    static TEditDialog EditDialog();

private:
    QStringList m_keys;
    QStringList m_names;
    QStringList m_values;
    int m_nextKey = FirstKey;
};

// The field list of the single label whose figures are being read, written
// or exported on this thread, for the lifetime of the scope. Field texts take
// their field from it instead of from the label their window shows, which
// may be another design or none at all (a document being loaded, a design
// written to a file, ravelin-batch). Scopes nest; the innermost one counts.
class TFieldListScope {
public:
    explicit TFieldListScope(TFeldListe *fields);
    ~TFieldListScope();
    TFieldListScope(const TFieldListScope &) = delete;
    TFieldListScope &operator=(const TFieldListScope &) = delete;

    // The innermost scope's list; none outside a scope.
    static TFeldListe *Current();

private:
    TFeldListe *m_outer;
};
