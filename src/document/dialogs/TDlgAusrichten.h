#pragma once
// "Elemente ausrichten": aligns and distributes the selected figures. The
// page "Ausrichten" offers left, centre or right and top, middle or bottom,
// each relative to the label, the selection or the figure selected last;
// the page "Verteilen" offers left edges, centres, right edges or equal gaps
// in both directions, optionally over the whole label. The result is the
// flag word of TAlignDialogRequest (AlignFlag bits).
//
// With fewer than two selected figures only "Relativ zur Vorlage" is
// offered. The page "Verteilen" is offered only with three or more selected
// figures and the setting "Ausrichten"/"Verteilen" non-zero; the dialog
// reads that setting itself when it runs for a request.
//
// Within a row at most one box is checked; checking a box clears the
// others of its row, and clicking a checked box clears it again, so "no
// alignment" in one direction stays possible.
//
// Its texts come from the language file's section "TDlgAusrichten".
#include "document/LabelDialogRequests.h"
#include "services/dialogs/TLocalizerForm.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QDialogButtonBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TDlgAusrichten : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TDlgAusrichten(QWidget *parent = nullptr);

    // Registers the dialog for TAlignDialogRequest in the dialog registry
    // and for the "/RESWRITE" dump.
    static void Install();

    // Offers pages and references for selectedCount selected figures and the
    // setting "Verteilen" as given; clears every choice.
    void Setup(int selectedCount, int distributeSetting);
    // The flag word of the current choice. The distribution bits only come
    // from an offered distribution page.
    uint32_t Flags() const;

    // Shows the dialog modally for request.selectedCount, reading the setting
    // "Ausrichten"/"Verteilen"; true when OK was pressed with an alignment or
    // distribution chosen (request.flags then holds the choice).
    static bool Execute(TAlignDialogRequest &request, QWidget *parent = nullptr);

    // The controls, for tests and the form's own wiring.
    QTabWidget *Pages() const { return m_pages; }
    bool DistributionOffered() const;
    // Alignment: 0 left, 1 centre, 2 right; 3 top, 4 middle, 5 bottom.
    QCheckBox *AlignBox(int i) const { return m_align[size_t(i)]; }
    // Distribution: 0 left, 1 centre, 2 right, 3 gap (horizontal); 4 top,
    // 5 middle, 6 bottom, 7 gap (vertical).
    QCheckBox *DistributeBox(int i) const { return m_distribute[size_t(i)]; }
    QCheckBox *WholeLabelBox() const { return m_wholeLabel; }
    QRadioButton *RelativeToLabel() const { return m_relLabel; }
    QRadioButton *RelativeToSelection() const { return m_relSelection; }
    QRadioButton *RelativeToLast() const { return m_relLast; }
    QPushButton *OkButton() const;
    QPushButton *CancelButton() const;

private:
    // Makes the boxes of one row exclusive, with "none" allowed.
    void MakeRow(const std::vector<QCheckBox *> &row);

    QTabWidget *m_pages = nullptr;
    QWidget *m_alignPage = nullptr;
    QWidget *m_distributePage = nullptr;
    std::vector<QCheckBox *> m_align;
    std::vector<QCheckBox *> m_distribute;
    QCheckBox *m_wholeLabel = nullptr;
    QRadioButton *m_relLabel = nullptr;
    QRadioButton *m_relSelection = nullptr;
    QRadioButton *m_relLast = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};
