#pragma once
// "Felder bearbeiten": edits a label's field list. New, rename
// (also a double-click) and delete ask through the UI services; the arrow
// buttons move the selected field; "als Standard für neue Etiketten
// verwenden" saves the list as the default fields when the dialog closes,
// however it is closed.
#include "services/dialogs/TLocalizerForm.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class TFeldListe;

class TDlgVideoFelder : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    // Edits fields in place.
    explicit TDlgVideoFelder(TFeldListe &fields, QWidget *parent = nullptr);

    // Makes TFeldListe::EditFields run this dialog and "/RESWRITE" collect it.
    static void Install();
    // Runs the dialog modally on fields (the EditFields hook).
    static void Run(TFeldListe &fields);

    QListWidget *FieldList() const { return m_list; }
    QPushButton *NewButton() const { return m_new; }
    QPushButton *RenameButton() const { return m_rename; }
    QPushButton *DeleteButton() const { return m_delete; }
    QToolButton *UpButton() const { return m_up; }
    QToolButton *DownButton() const { return m_down; }
    QCheckBox *StandardCheck() const { return m_standard; }
    QPushButton *CloseButton() const { return m_close; }

    void NewField();
    void RenameField();
    void DeleteField();
    // Moves the selected field by delta places (-1 up, +1 down).
    void MoveField(int delta);

public Q_SLOTS:
    void done(int result) override;

private:
    void FillList(int select);
    void UpdateButtons();
    int Selected() const;
    static QString Text(const char *key);

    TFeldListe &m_fields;
    QLabel *m_label = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_rename = nullptr;
    QPushButton *m_delete = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    QGroupBox *m_group = nullptr;
    QCheckBox *m_standard = nullptr;
    QPushButton *m_close = nullptr;
};
