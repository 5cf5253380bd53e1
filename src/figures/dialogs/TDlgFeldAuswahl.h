#pragma once
// "Feld auswählen": the field choice of a new field text. The list shows the
// field names of the label's field list, the memo the value of the selected
// field; the value can be changed there. OK gives the chosen field and the
// memo's text (CR + LF line breaks), cancel discards the new figure.
#include "services/dialogs/TLocalizerForm.h"

#include <QDialog>

class QDialogButtonBox;
class QListWidget;
class QPushButton;
class TWin1252TextEdit;
struct TFieldChoiceData;

class TDlgFeldAuswahl : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TDlgFeldAuswahl(QWidget *parent = nullptr);

    // Registers the dialog for TFieldChoiceData and for the "/RESWRITE" dump.
    static void Install();
    // Shows the dialog modally; on OK data takes the chosen index and value.
    static bool Execute(TFieldChoiceData &data, QWidget *parent = nullptr);

    void SetData(const TFieldChoiceData &data);
    // The selected index (-1 without one) and the memo's text.
    int SelectedIndex() const;
    QString Value() const;

    QListWidget *FieldList() const { return m_list; }
    TWin1252TextEdit *ValueEdit() const { return m_value; }
    QPushButton *OkButton() const;
    QPushButton *CancelButton() const;

private:
    void ShowValue();

    QListWidget *m_list;
    TWin1252TextEdit *m_value;
    QDialogButtonBox *m_buttons;
    QStringList m_values;
};
