/*
 * Two forms for the localisation tests. TDlgTest holds named controls of many kinds, plus an
 * unnamed label, a label of blanks only, a label filled only by Localize and a TNestedTestForm
 * child. Each constructor builds its children, sets their object names and texts, and calls
 * Loaded() last. TDlgTest counts its Localize calls and derives the composed label from its
 * current title.
 */
#pragma once
// Windows for the localisation tests: one of every kind of control the
// window-text walk knows, and a form inside a form.
#include "services/dialogs/TLocalizerForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

class TNestedTestForm : public QWidget, public TLocalizerForm {
    Q_OBJECT
public:
    // The parent is the dialog, so this form is one of the dialog's children and is built as part
    // of it.
    explicit TNestedTestForm(QWidget *parent) : QWidget(parent)
    {
        setObjectName("NestedTestForm");
        label = new QLabel("innen", this);
        label->setObjectName("lblInnen");
        // Loaded is called only after the label exists and has its name.
        Loaded();
    }
    QLabel *label;
};

class TDlgTest : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    TDlgTest()
    {
        setObjectName("DlgTest");
        setWindowTitle("Testfenster");
        auto *layout = new QVBoxLayout(this);
        lblName = new QLabel("Name:", this);
        lblName->setObjectName("lblName");
        btnOk = new QPushButton("&Übernehmen", this);
        btnOk->setObjectName("btnOk");
        btnOk->setToolTip(QString::fromUtf8("Übernimmt die Werte"));
        gbGroup = new QGroupBox("Gruppe", this);
        gbGroup->setObjectName("gbGroup");
        cbCheck = new QCheckBox("Ankreuzen", gbGroup);
        cbCheck->setObjectName("cbCheck");
        edText = new QLineEdit("Vorgabe", this);
        edText->setObjectName("edText");
        cbItems = new QComboBox(this);
        cbItems->setObjectName("cbItems");
        cbItems->addItems({"eins", "zwei", "drei"});
        cbItems->setCurrentIndex(1);
        lbList = new QListWidget(this);
        lbList->setObjectName("lbList");
        lbList->addItems({"rot", "grün"});
        meLines = new QPlainTextEdit("Zeile 1\nZeile 2", this);
        meLines->setObjectName("meLines");
        tabs = new QTabWidget(this);
        tabs->setObjectName("tabs");
        tabs->addTab(new QWidget, "Seite 1");
        tabs->addTab(new QWidget, "Seite 2");
        actNeu = new QAction("&Neu", this);
        actNeu->setObjectName("actNeu");
        actNeu->setShortcut(Qt::CTRL | Qt::Key_N);
        // The menu and its action are children of the dialog but are never placed in the layout.
        mnuDatei = new QMenu("&Datei", this);
        mnuDatei->setObjectName("mnuDatei");
        mnuDatei->addAction(actNeu);
        // This label is left without an object name.
        unnamed = new QLabel("ohne Namen", this);
        // Text of blanks only, under a name.
        empty = new QLabel("  ", this);
        empty->setObjectName("lblLeer");
        composed = new QLabel(this);
        composed->setObjectName("lblComposed");
        nested = new TNestedTestForm(this);
        // cbCheck is missing here because it already sits inside gbGroup.
        for (QWidget *w : std::initializer_list<QWidget *>{lblName, btnOk, gbGroup, edText, cbItems, lbList,
                                                           meLines, tabs, unnamed, empty, composed, nested})
            layout->addWidget(w);
        Loaded();
    }

    // Composed at run time from a program text.
    void Localize() override
    {
        // Counts the calls, so tests can see how often the localiser called it.
        ++localizeCalls;
        // The label follows the window title, so it shows a translated title in brackets once that
        // title has been set.
        composed->setText("[" + windowTitle() + "]");
    }

    QLabel *lblName, *unnamed, *empty, *composed;
    QPushButton *btnOk;
    QGroupBox *gbGroup;
    QCheckBox *cbCheck;
    QLineEdit *edText;
    QComboBox *cbItems;
    QListWidget *lbList;
    QPlainTextEdit *meLines;
    QTabWidget *tabs;
    QAction *actNeu;
    QMenu *mnuDatei;
    TNestedTestForm *nested;
    int localizeCalls = 0;
};
