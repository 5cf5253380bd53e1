#pragma once
// "Stiftdicke": the pen width in millimetres. Buttons take the usual widths
// 0,1 / 0,18 / 0,25 / 0,35 / 0,5 / 0,7 / 1,0 / 2,0 / 5,0 mm; the field takes
// any width from 0,01 to 10 mm with two decimals. The button of the width
// shown is down. Confirming without touching the field gives back the exact
// width the dialog opened with, so a width of 0,3528 mm (1 pt) is not
// rounded to 0,35 when the user only looks.
//
// Its texts come from the language file's section "TDlgStiftdicke".
#include "document/LabelDialogRequests.h"
#include "services/dialogs/TLocalizerForm.h"

#include <QDialog>
#include <vector>

class QDialogButtonBox;
class QDoubleSpinBox;
class QPushButton;

class TDlgStiftdicke : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    // The widths of the buttons, in millimetres.
    static constexpr double kPresets[] = {0.1, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 2.0, 5.0};

    explicit TDlgStiftdicke(QWidget *parent = nullptr);

    // Registers the dialog for TPenWidthRequest in the dialog registry and
    // for the "/RESWRITE" dump.
    static void Install();

    // Shows widthMm; a width that is not a finite number shows the default
    // 0,25 mm, one outside 0,01 ... 10 mm shows clamped (and OK gives back
    // the clamped width).
    void SetWidth(double widthMm);
    double Width() const;

    static bool Execute(TPenWidthRequest &request, QWidget *parent = nullptr);

    QDoubleSpinBox *WidthEdit() const { return m_edit; }
    QPushButton *PresetButton(int i) const { return m_presets[size_t(i)]; }
    QPushButton *OkButton() const;
    QPushButton *CancelButton() const;

private:
    void ShowPreset();

    QDoubleSpinBox *m_edit = nullptr;
    std::vector<QPushButton *> m_presets;
    QDialogButtonBox *m_buttons = nullptr;
    double m_original = TPenWidthRequest::kDefault;
    double m_shown = TPenWidthRequest::kDefault;
};
