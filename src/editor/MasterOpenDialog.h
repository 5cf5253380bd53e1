#pragma once
// The main window's open dialog: Qt's own (non-native) file dialog, so a
// preview pane can sit beside the list. The pane draws the selected
// document's stock and first design (TEtikettFiler::RenderPreview); the
// check box "Vorschau" switches it on and off. The filter lists "*.rvn" and
// "*.rvl" in either letter case.
#include <QFileDialog>

struct TOpenDocumentRequest;
class QCheckBox;
class QLabel;

namespace MasterOpenDialog {
// The filter of IDS_MASTERMSG2 in Qt's form, every pattern also in upper
// and lower case.
QString Filter();
// "description|patterns|..." with every pattern added in upper and lower
// case ("*.rvn" gives "*.rvn;*.RVN").
QString BothCases(const QString &filter);
// The folder the dialog starts in: directory when it exists, else its
// nearest existing parent, else the home folder. The name field starts
// empty.
QString ExistingFolder(const QString &directory);
// Shows the dialog; true on OK with request.fileName and request.preview set.
bool Run(TOpenDocumentRequest &request, QWidget *parent = nullptr);
} // namespace MasterOpenDialog

class TMasterOpenDialog : public QFileDialog {
    Q_OBJECT
public:
    static constexpr int kPreviewSize = 180;

    TMasterOpenDialog(QWidget *parent, const QString &directory, bool preview);

    bool PreviewOn() const;
    QLabel *PreviewPane() const { return m_pane; }
    // Draws the file into the pane (or empties it).
    void ShowPreview(const QString &fileName);

private:
    QCheckBox *m_previewBox = nullptr;
    QLabel *m_pane = nullptr;
};
