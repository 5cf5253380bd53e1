#pragma once
// The position dialog "Element Position": centre, size and angle
// of a figure. Values show rounded to one decimal; a field the user leaves
// unchanged gives back the figure's exact value, so confirming the dialog
// does not round positions the user never touched. With proportional sizing
// (only when width and height are above 0), leaving the width field sets the
// height from the ratio at opening, and the other way round, each rounded to
// two decimals.
//
// Its texts come from the language file's section "TDlgPosition".
#include "figures/PositionDialogData.h"
#include "services/dialogs/TLocalizerForm.h"

#include <QDialog>

class QDialogButtonBox;
class QDoubleSpinBox;
class QGroupBox;
class QPushButton;

class TDlgPosition : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TDlgPosition(QWidget *parent = nullptr);

    // Registers the dialog for TPositionDialogData in the dialog registry
    // and for the "/RESWRITE" dump.
    static void Install();

    void SetData(const TPositionDialogData &data);
    // The request with the values as the fields hold them.
    TPositionDialogData Data() const;

    // Shows the dialog modally; on OK data takes the entered values.
    static bool Execute(TPositionDialogData &data, QWidget *parent = nullptr);

    // For tests and the form's own wiring.
    QDoubleSpinBox *XEdit() const { return m_x; }
    QDoubleSpinBox *YEdit() const { return m_y; }
    QDoubleSpinBox *WidthEdit() const { return m_width; }
    QDoubleSpinBox *HeightEdit() const { return m_height; }
    QDoubleSpinBox *AngleEdit() const { return m_angle; }
    QPushButton *OkButton() const;
    QPushButton *CancelButton() const;
    bool Proportional() const { return m_proportional; }

private:
    void WidthLeft();
    void HeightLeft();
    // The exact starting value while the field still shows it, else the
    // field's value.
    double ValueOf(const QDoubleSpinBox *edit, double original) const;

    QGroupBox *m_centreBox;
    QGroupBox *m_sizeBox;
    QGroupBox *m_angleBox;
    QDoubleSpinBox *m_x;
    QDoubleSpinBox *m_y;
    QDoubleSpinBox *m_width;
    QDoubleSpinBox *m_height;
    QDoubleSpinBox *m_angle;
    QDialogButtonBox *m_buttons;
    TPositionDialogData m_data;
    bool m_proportional = false;
    double m_ratio = 1.0; // width / height at opening
    double m_lastWidth = 0.0;
    double m_lastHeight = 0.0;
};
