#pragma once
// Window texts in the current language. Every window of the
// program derives from TLocalizerForm beside its Qt base class:
//
//     class TDlgVideoFelder : public QDialog, public TLocalizerForm { Q_OBJECT ... };
//
// and calls Loaded() once its constructor has built the controls. The
// window's texts are then looked up in the language file's section named
// after its class (metaObject()->className()), each control by its
// objectName() and property:
//
//   "Caption"  text of buttons, labels and actions; title of group boxes and
//              menus; title of windows
//   "Hint"     tool tip, and "|" and the status tip if there is one
//   "Text"     the text of line edits
//   "Items"    items of combo boxes and list widgets  (key + item number)
//   "Lines"    lines of plain-text edits              (key + line number)
//   "Tabs"     tab texts of tab widgets and tab bars  (key + tab number)
//
// Controls without a name (or with Qt's internal "qt_" names) are skipped. A
// window's design-time texts are kept on its first translation and put back
// before another language is applied, so German always comes back. In dump
// mode ("/RESWRITE") the texts are collected instead. A window composing
// texts at run time overrides Localize(), which runs after every
// translation.
#include <QString>
#include <functional>
#include <vector>

class QWidget;
class QObject;

class TLocalizerForm {
public:
    virtual ~TLocalizerForm() = default;

    // Rebuilds the texts the window composes itself; empty by default.
    virtual void Localize() {}

protected:
    // To be called at the end of the window's constructor.
    void Loaded();
};

// Translates (or in dump mode collects) the window, its controls and, each in
// its own section, the windows it contains; then calls its Localize().
void TranslateForm(QWidget *form);
// Translates every open window of the application (the hook SetLanguage
// calls; installed by the first TranslateForm).
void TranslateAllForms();

// The window classes the dump ("/RESWRITE") collects: each factory makes
// one window (not shown), whose construction translates it.
struct TLocalizedFormFactory {
    QString className;
    std::function<QWidget *()> make;
};
void RegisterLocalizedForm(const QString &className, std::function<QWidget *()> make);
const std::vector<TLocalizedFormFactory> &LocalizedForms();
// Makes and deletes every registered window once (dump mode).
void CollectAllLocalizedForms();
