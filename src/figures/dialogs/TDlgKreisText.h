#pragma once
// "kreisförmigerText": the text of a circular text figure (at most 255
// characters), the letter spacing "Buchstabenabstand" (0.1 ... 5.0 in steps
// of 0.1, shown with one decimal) and whether the text runs over the top or
// along the bottom of the circle.
#include "services/dialogs/TLocalizerForm.h"

#include <QDialog>

class QDialogButtonBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct TRotateTextDialogData;

class TDlgKreisText : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TDlgKreisText(QWidget *parent = nullptr);

    // Registers the dialog for TRotateTextDialogData and for the
    // "/RESWRITE" dump.
    static void Install();
    // Shows the dialog modally; on OK data takes the entered values.
    static bool Execute(TRotateTextDialogData &data, QWidget *parent = nullptr);

    void SetData(const TRotateTextDialogData &data);
    TRotateTextDialogData Data() const;

    QLineEdit *TextEdit() const { return m_text; }
    QDoubleSpinBox *SpacingEdit() const { return m_spacing; }
    QRadioButton *TopButton() const { return m_top; }
    QRadioButton *BottomButton() const { return m_bottom; }
    QPushButton *OkButton() const;
    QPushButton *CancelButton() const;

private:
    QLineEdit *m_text;
    QDoubleSpinBox *m_spacing;
    QRadioButton *m_top;
    QRadioButton *m_bottom;
    QDialogButtonBox *m_buttons;
};
