#pragma once
// "Vorlagentyp wählen": the stock catalogue. The built-in stocks come
// first, then the user stocks of the settings section "Vorlagen" in
// ascending numeric id, so the row index kept in "Allgemein"/"DefVorlage"
// picks the same row in every run. The user chooses a row and the
// orientation, sees the sheet in a preview, and creates, changes and
// deletes user stocks (ids from 101); the definitions go through the
// dialog registry (TEtikettDefinition), the delete question through the UI
// services.
//
// Its texts come from the language file's section "TDlgSelEtikett".
#include "document/TEtikett.h"
#include "services/dialogs/TLocalizerForm.h"

#include <QDialog>
#include <vector>

class QDialogButtonBox;
class QGroupBox;
class QListView;
class QPushButton;
class QRadioButton;
class TEtikettListModel;
class TEtikettPreview;

class TDlgSelEtikett : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    // done() code of the extra "Öffnen..." button.
    static constexpr int OpenRequested = 2;
    enum class Result { Cancelled, Chosen, OpenRequested };

    explicit TDlgSelEtikett(QWidget *parent = nullptr);
    ~TDlgSelEtikett() override;

    // Registers the dialog for the "/RESWRITE" dump.
    static void Install();
    // Runs the catalogue modally. Chosen: stock takes the chosen stock
    // (with the orientation chosen). offerOpen shows the extra
    // "Öffnen..." button, which ends the dialog with OpenRequested (the
    // main window offers it on its first new document).
    static Result Execute(TEtikett &stock, QWidget *parent = nullptr, bool offerOpen = false);

    // The hook for the main window's extra button: shows it.
    void ShowOpenButton(bool show = true);
    // Opens on the entry equal to stock (SameAs), else on the first, with
    // the orientation taken from stock where the entry allows a choice: the
    // document's "change stock" starts here.
    void PresetFrom(const TEtikett &stock);

    const std::vector<TEtikettEntry> &Entries() const { return m_entries; }
    int CurrentRow() const;
    void SelectRow(int row);
    // The chosen stock with the orientation of the choice; nullptr without
    // a row.
    const TEtikett *ChosenStock() const;
    bool LandscapeChosen() const;

    void NewStock();
    void ChangeStock();
    void DeleteStock();

    QListView *List() const { return m_list; }
    TEtikettPreview *Preview() const { return m_preview; }
    QRadioButton *PortraitButton() const { return m_portrait; }
    QRadioButton *LandscapeButton() const { return m_landscape; }
    QPushButton *NewButton() const { return m_new; }
    QPushButton *ChangeButton() const { return m_change; }
    QPushButton *DeleteButton() const { return m_delete; }
    QPushButton *OpenButton() const { return m_open; }
    QPushButton *OkButton() const;
    QPushButton *CancelButton() const;

public Q_SLOTS:
    void accept() override;

private:
    void Fill();
    void RowChosen();
    void UpdatePreview();
    void WriteEntry(const TEtikettEntry &entry) const;
    QStringList UsedIds() const;

    std::vector<TEtikettEntry> m_entries;
    mutable TEtikett m_chosen; // the chosen row with the chosen orientation
    TEtikettListModel *m_model = nullptr;
    QListView *m_list = nullptr;
    TEtikettPreview *m_preview = nullptr;
    QGroupBox *m_orientation = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_change = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_open = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};
