#pragma once
// "Drucker auswählen": the printers ("PDF" last) with the current one
// selected; clicking one makes it current (driver defaults, orientation
// kept). "&Einstellungen..." runs the printer's properties under the wait
// cursor. "Drehung bei Querformat: 90° / 270°" is the chosen printer's
// landscape rotation ("Druckoption\<name>"/"Querformatwinkel"), stored as
// soon as it is changed. "OK" closes.
#include "services/dialogs/TLocalizerForm.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QRadioButton;

class TDlgSelPrinter : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TDlgSelPrinter(QWidget *parent = nullptr);
    static void Install();
    static void Execute(QWidget *parent = nullptr);

    QListWidget *PrinterList() const { return m_list; }
    QPushButton *SettingsButton() const { return m_settings; }
    QRadioButton *Angle90Button() const { return m_angle90; }
    QRadioButton *Angle270Button() const { return m_angle270; }
    QPushButton *OkButton() const { return m_ok; }

private:
    void PrinterChosen(int row);
    void ShowAngle();
    void AngleChosen();
    void RunSettings();

    QListWidget *m_list = nullptr;
    QPushButton *m_settings = nullptr;
    QRadioButton *m_angle90 = nullptr;
    QRadioButton *m_angle270 = nullptr;
    QPushButton *m_ok = nullptr;
};
