#pragma once
// The main window: a multiple-document frame holding the document windows
// (TChild, each in a QMdiSubWindow), the menu bar, two tool bars (standard
// commands; formatting controls that fill the TToolDefaults new figures
// take), the column of drawing tools, the colour palette column and the
// status line. It opens and creates documents, keeps the recent-file list,
// switches the language, opens the manual and routes every command to the
// active document window.
//
// Start-up (the constructor): the saved language, the placement "MDIFrame",
// grid spacing, the view options and the recent files from the settings;
// "Version" is written. Shut-down (closing, or the destructor when the
// window was never closed): every document's close query first, then the
// settings are saved.
//
// The dialogs it opens itself go through the dialog registry, so tests
// answer them: the stock catalogue of "Neu" (TNewDocumentRequest) and the
// open dialog (TOpenDocumentRequest). Install() registers the real ones.
#include "core/TColor.h"
#include "document/TEtikett.h"
#include "editor/TLast4Files.h"
#include "editor/TToolDefaults.h"
#include "editor/TViewOptions.h"
#include "geometry/TFillData.h"
#include "services/dialogs/TLocalizerForm.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class QActionGroup;
class QComboBox;
class QFontComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMimeData;
class QTimer;
class QToolBar;
class QToolButton;
class QTranslator;
class TChild;
class TDocument;
class TEinzelEtikett;
class TPaletteColumn;
class TToolbarColorButton;

// The stock catalogue of "Neu". offerOpen: the extra "Öffnen..." button
// (the first new document of a run). Run answers true for a chosen stock
// (in stock) and for the "Öffnen..." button (openRequested).
struct TNewDocumentRequest {
    TEtikett stock;
    bool offerOpen = false;
    bool openRequested = false;
};

// The open dialog: starts in directory with the preview on or off; on OK
// fileName is the chosen file and preview the preview's state.
struct TOpenDocumentRequest {
    QString directory;
    bool preview = true;
    QString fileName;
};

class TMaster : public QMainWindow, public TLocalizerForm {
    Q_OBJECT
public:
    // Text keys.
    static constexpr const char *kCaptionKey = "IDS_MASTERCAPTION";    // "Ravelin"
    static constexpr const char *kOpenTitleKey = "IDS_MASTERMSG1";     // "Datei öffnen"
    static constexpr const char *kOpenFilterKey = "IDS_MASTERMSG2";    // "RVL-Datei (*.rvn)|*.rvn;*.rvl|..."
    static constexpr const char *kFileNameKey = "IDS_DATEINAME";       // "Datei"
    static constexpr const char *kFileExtKey = "IDS_DATEIEXT";         // "rvn"
    static constexpr const char *kNoPdfKey = "IDS_NOPDFFILE";          // manual missing
    static constexpr const char *kNoViewerKey = "IDS_NOACROBAT";       // viewer failed
    static constexpr const char *kAboutKey = "IDS_MASTERABOUT";        // "Ravelin %s"
    static constexpr const char *kGridItemKey = "IDS_MASTERRASTER";    // "%.1f mm"
    static constexpr const char *kPenWidthItemKey = "IDS_MASTERSTIFT"; // "%s mm"
    // The letters on the bold, italic and underline buttons.
    static constexpr const char *kBoldLetterKey = "IDS_MASTERFETT";          // "F"
    static constexpr const char *kItalicLetterKey = "IDS_MASTERKURSIV";      // "K"
    static constexpr const char *kUnderlineLetterKey = "IDS_MASTERUNTERSTR"; // "U"
    // The manual's file name in the program's data folder.
    static constexpr const char *kManualName = "ravelin.pdf";
    // The grid spacings of the "Rasterweite" button, in millimetres.
    static constexpr double kGridSpacings[] = {0.1, 0.2, 0.5, 1.0, 2.0, 5.0};
    // The pen widths of the pen width button, in millimetres.
    static constexpr double kPenWidths[] = {0.1, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 2.0, 5.0};
    // The button numbers of the drawing-tool column, in order.
    static constexpr int kToolButtons[] = {1, 2, 3, 4, 5, 9, 12, 14, 8, 10, 16, 17, 19, 20, 11};

    explicit TMaster(QWidget *parent = nullptr);
    ~TMaster() override;

    // Registers the window for the language dump and the real dialogs of
    // TNewDocumentRequest and TOpenDocumentRequest.
    static void Install();

    // --- documents ------------------------------------------------------------
    // "Neu": the stock catalogue, then a new document window; the first time
    // the catalogue's "Öffnen..." button leads to the open dialog instead.
    TChild *NewDocument();
    // "Öffnen...": the open dialog, then OpenFile.
    TChild *OpenDocument();
    // Opens a file in a new document window; on an error the window is
    // discarded, the error (naming the file) shown, and none returned. A
    // file that is open already (the same file by its canonical path,
    // whatever the spelling: relative, with "..", through a link) is not
    // read again: its window is activated and returned.
    TChild *OpenFile(const QString &fileName);
    // Opens one after another (dropped files, the command line).
    void OpenFiles(const QStringList &fileNames);
    // What a drop onto the window does: its local files open in order,
    // after the drop has been answered (the opening is queued, so the drag
    // source is not held while a message box waits). false when it carried
    // none.
    bool OpenDroppedFiles(const QMimeData *mime);
    // The document window showing that file (compared by canonical path),
    // or none.
    TChild *ChildOfFile(const QString &fileName) const;
    // "Beenden" and closing the window: every document's close query, then
    // the settings are saved and the window closes. false when a document
    // kept it open.
    bool CloseQuery();

    TChild *ActiveChild() const;
    QList<TChild *> Children() const;
    QMdiArea *MdiArea() const { return m_mdi; }
    QMdiSubWindow *SubWindowOf(const TChild *child) const;

    // --- the counter of new documents and the recent files ---------------
    int NewDocumentCounter() const { return m_newCounter; }
    // "SaveDir" joined with "Datei<n>.rvn".
    QString NewDocumentName(int counter) const;
    const TLast4Files &RecentFiles() const { return m_recent; }
    // The entries of the recent-file list in the file menu.
    QList<QAction *> RecentFileActions() const { return m_recentActions; }
    // The list of open documents at the end of "Fenster" ("&1 name" in
    // creation order, the active one checked; choosing one activates it).
    // Rebuilt whenever the menu opens.
    QList<QAction *> WindowListActions() const { return m_windowActions; }
    void UpdateWindowMenu();

    // --- commands and controls ---------------------------------------------
    // The action or menu with that object name (cmd..., mnu...), or none.
    QAction *Action(const QString &name) const;
    QMenu *Menu(const QString &name) const;
    QToolBar *StandardToolBar() const { return m_tbStandard; }
    QToolBar *FormatToolBar() const { return m_tbFormat; }
    QToolBar *ToolColumn() const { return m_tbTools; }
    TPaletteColumn *Palette() const { return m_palette; }
    QFontComboBox *FontBox() const { return m_fontBox; }
    QComboBox *FontSizeBox() const { return m_fontSizeBox; }
    TToolbarColorButton *PenColorButton() const { return m_penColor; }
    TToolbarColorButton *FillColorButton() const { return m_fillColor; }
    TToolbarColorButton *FontColorButton() const { return m_fontColor; }
    QToolButton *GridButton() const { return m_gridButton; }
    // The tool button's action of a button number, or none.
    QAction *ToolAction(int button) const;
    const TToolDefaults &ToolDefaults() const { return m_toolDefaults; }
    const TViewOptions &ViewOptions() const { return m_viewOptions; }

    // Asks for one refresh of the tool states; every request before it runs
    // is answered by the same refresh.
    void RequestToolStateRefresh();
    // The refresh itself: enabled and checked states, menu visibility.
    void RefreshToolStates();

    // --- language, manual, palette ---------------------------------------
    // Shows each language entry only when its file exists.
    void UpdateLanguageMenu();
    // Switches the language (an error is shown and the language stays),
    // checks the entry and stores "Sprache".
    void ChooseLanguage(int index);
    // "Anleitung": ravelin.pdf of the program's data folder.
    void ShowManual();
    // A palette colour for the selection (fill, pen or font colour).
    void ApplyPaletteColor(TColor color, int target);

    // TLocalizerForm
    void Localize() override;

    // The language code of Qt's own translations ("qtbase_<code>.qm", the
    // texts of Qt's file, colour and print dialogs) for one of our
    // languages; empty for English, Qt's own.
    static QString QtLanguageCode(int language);
    // A style button's 16 x 16 picture: the letter in black, drawn in the
    // style (FontStyle bits) it stands for.
    static QImage StyleLetterImage(const QString &letter, uint8_t style);
    // The same letter as an icon drawn at every size.
    static QIcon StyleLetterIcon(const QString &letter, uint8_t style);

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // While the window is being resized the documents draw outlines only.
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildActions();
    void BuildMenus();
    void BuildToolBars();
    void BuildToolColumn();
    void BuildStatusLine();
    void ReadSettings();
    void SaveSettings();
    // Qt's own dialog texts in the current language.
    void LoadQtTexts();

    QAction *MakeAction(const char *name, const QString &caption, const QList<QKeySequence> &keys,
                        std::function<void()> run, bool checkable = false);
    QMenu *MakeMenu(const char *name, const QString &title, QMenu *parent = nullptr);

    // A new document window in a sub-window (maximised when it is the only
    // one), connected and shown.
    TChild *AddChild(std::unique_ptr<TDocument> document);
    void SubWindowActivated(QMdiSubWindow *window);
    // Runs a command on the active window's current label.
    void OnLabel(const std::function<void(TEinzelEtikett &)> &command);
    void OnChild(const std::function<void(TChild &)> &command);
    void Save(bool as);
    void CloseActive();

    void UpdateRecentMenu();
    void AddRecentFile(const QString &fileName);
    void UpdateUndoCaption();
    void UpdateGridMenu();
    void UpdatePenWidthMenu();
    void SetGridSpacing(double mm);
    void SetViewOption(bool TViewOptions::*option, bool on);
    void ToolButtonClicked(int button);
    void CheckToolButton(int tool);
    void ShowHint(const QString &hint);
    void ShowAbout();
    void ArrangeStacked(bool vertical);
    void ArrangeIcons();

    // The formatting controls: they fill m_toolDefaults and set the
    // selection's properties.
    void FontNameChosen(const QString &name);
    void FontSizeChosen(const QString &text);
    void FontStyleToggled(uint8_t bit, bool on);
    void AlignmentChosen();
    void PenWidthChosen(double mm);
    void PenColorChosen(TColor color);
    void FillColorChosen(TColor color);
    void FontColorChosen(TColor color);
    // "andere Farbe..." of the three colour buttons.
    void OtherPenColor();
    void OtherFillColor();
    void OtherFontColor();

    QMdiArea *m_mdi = nullptr;
    std::map<QString, QAction *> m_actions;
    std::map<QString, QMenu *> m_menus;
    QToolBar *m_tbStandard = nullptr;
    QToolBar *m_tbFormat = nullptr;
    QToolBar *m_tbTools = nullptr;
    TPaletteColumn *m_palette = nullptr;
    QFontComboBox *m_fontBox = nullptr;
    QComboBox *m_fontSizeBox = nullptr;
    QToolButton *m_penWidthButton = nullptr;
    TToolbarColorButton *m_penColor = nullptr;
    TToolbarColorButton *m_fillColor = nullptr;
    TToolbarColorButton *m_fontColor = nullptr;
    QToolButton *m_gridButton = nullptr;
    QActionGroup *m_toolGroup = nullptr;
    QActionGroup *m_languageGroup = nullptr;
    std::map<int, QAction *> m_toolActions;
    QList<QAction *> m_recentActions;
    QList<QAction *> m_windowActions;
    QAction *m_windowSeparator = nullptr;
    QAction *m_recentSeparator = nullptr;
    QList<QAction *> m_gridActions;
    QList<QAction *> m_penWidthActions;
    QLabel *m_statusLabel = nullptr;
    QMenu *m_recentAnchor = nullptr;
    QAction *m_quitSeparator = nullptr;

    TLast4Files m_recent;
    TToolDefaults m_toolDefaults;
    TViewOptions m_viewOptions;
    TFillData m_currentFill;
    int m_newCounter = 1;
    bool m_firstNew = true;
    bool m_built = false;
    bool m_closing = false;
    bool m_settingsSaved = false;
    bool m_refreshPending = false;
    bool m_updatingControls = false;
    QPointer<QMdiSubWindow> m_lastActive;
    QTimer *m_sizingTimer = nullptr;
    std::unique_ptr<QTranslator> m_qtTexts;
};
