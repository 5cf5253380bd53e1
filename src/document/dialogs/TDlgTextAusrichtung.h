#pragma once
// "Textausrichtung": the alignment of text in its box, horizontally left,
// centred, right or justified ("Blocksatz"), vertically top, middle or
// bottom. Values outside these show as centred and middle.
//
// Its texts come from the language file's section "TDlgTextAusrichtung".
#include "document/LabelDialogRequests.h"
#include "services/dialogs/TLocalizerForm.h"

#include <QDialog>
#include <vector>

class QDialogButtonBox;
class QPushButton;
class QRadioButton;

class TDlgTextAusrichtung : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TDlgTextAusrichtung(QWidget *parent = nullptr);

    // Registers the dialog for TTextAlignRequest in the dialog registry and
    // for the "/RESWRITE" dump.
    static void Install();

    void SetData(const TTextAlignRequest &request);
    TTextAlignRequest Data() const;

    static bool Execute(TTextAlignRequest &request, QWidget *parent = nullptr);

    // 0 left, 1 centred, 2 right, 3 justified.
    QRadioButton *HorizontalButton(int i) const { return m_horizontal[size_t(i)]; }
    // 0 top, 1 middle, 2 bottom.
    QRadioButton *VerticalButton(int i) const { return m_vertical[size_t(i)]; }
    QPushButton *OkButton() const;
    QPushButton *CancelButton() const;

private:
    std::vector<QRadioButton *> m_horizontal;
    std::vector<QRadioButton *> m_vertical;
    QDialogButtonBox *m_buttons = nullptr;
};
