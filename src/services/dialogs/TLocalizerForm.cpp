/*
 * Translates the texts of a window and its child objects from the localiser, or in dump mode
 * collects them instead. TranslateForm walks the form's object tree, and for each named object
 * PropertiesOf lists getter/setter pairs for its text and list properties. TranslateComponent then
 * looks up "objectName.Property" (lists with an item index appended) in the section named after
 * the form's class and writes the result back. Two dynamic properties per text remember the
 * design-time text and the last applied one, so each translation starts from the original unless
 * the program has changed the control since. Nested forms translate themselves under their own
 * section.
 */
#include "services/dialogs/TLocalizerForm.h"

#include "services/TLocalizer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <memory>

namespace {

// One translated property of a control: a plain text or a list of texts.
struct TTextProperty {
    // The key suffix, such as "Caption", "Hint" or "Text".
    QString name;
    std::function<QString()> get;
    std::function<void(const QString &)> set;
};

// A property whose localiser keys get the item index appended, as in "Items0" and "Items1".
struct TListProperty {
    QString name;
    std::function<QStringList()> get;
    std::function<void(const QStringList &)> set;
};

// An action's text as Qt shows it for a tool tip: without "..." and "&".
QString StrippedText(QString text)
{
    // "&Open..." becomes "Open". After a removal the loop steps past the next character, so
    // "&&Save" becomes "&Save".
    text.remove(QLatin1String("..."));
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('&'))
            text.remove(i, 1);
    return text.trimmed();
}

// The "Hint": the tool tip, and "|" and the status tip when there is one
// (the "short|long" form the language files store). Setting it is the exact
// reverse, so a window's design-time hints come back unchanged.
QString HintOf(const QString &toolTip, const QString &statusTip)
{
    // A tool tip "Open" with a status tip "Opens a file" gives "Open|Opens a file".
    return statusTip.isEmpty() ? toolTip : toolTip + QLatin1Char('|') + statusTip;
}

template <class T> void SetHint(T *o, const QString &hint)
{
    // Only the first "|" splits the hint; a hint without one clears the status tip.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    o->setToolTip(bar < 0 ? hint : hint.left(bar));
    o->setStatusTip(bar < 0 ? QString() : hint.mid(bar + 1));
}

// Replaces a list's items in place, so item data and the current item stay.
template <class Count, class SetText, class Add, class Remove>
void SetItems(const QStringList &items, Count count, SetText setText, Add add, Remove remove)
{
    // With 3 new items and 5 existing ones, the first 3 texts are replaced and the last 2 items
    // are removed.
    const int n = int(items.size());
    for (int i = 0; i < std::min(n, count()); ++i)
        setText(i, items[i]);
    for (int i = count(); i < n; ++i)
        add(items[i]);
    while (count() > n)
        remove(count() - 1);
}

void PropertiesOf(QObject *o, std::vector<TTextProperty> &texts, std::vector<TListProperty> &lists)
{
    const QString caption = QStringLiteral("Caption");
    const QString hint = QStringLiteral("Hint");
    if (auto *a = qobject_cast<QAction *>(o)) {
        texts.push_back({caption, [a] { return a->text(); }, [a](const QString &v) { a->setText(v); }});
        // Without a tool tip of its own an action shows its text as one.
        texts.push_back({hint,
                         [a] {
                             // A tool tip equal to the stripped text is treated as Qt's automatic
                             // one, so it reads as empty and is not stored as a fixed tool tip.
                             return HintOf(a->toolTip() == StrippedText(a->text()) ? QString() : a->toolTip(),
                                           a->statusTip());
                         },
                         [a](const QString &v) { SetHint(a, v); }});
        return;
    }
    auto *w = qobject_cast<QWidget *>(o);
    if (!w)
        return;
    // A popup menu is a window too, but its caption is its title, added below.
    if (w->isWindow() && !qobject_cast<QMenu *>(w))
        texts.push_back(
            {caption, [w] { return w->windowTitle(); }, [w](const QString &v) { w->setWindowTitle(v); }});
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        texts.push_back({caption, [b] { return b->text(); }, [b](const QString &v) { b->setText(v); }});
    else if (auto *l = qobject_cast<QLabel *>(w))
        texts.push_back({caption, [l] { return l->text(); }, [l](const QString &v) { l->setText(v); }});
    else if (auto *g = qobject_cast<QGroupBox *>(w))
        texts.push_back({caption, [g] { return g->title(); }, [g](const QString &v) { g->setTitle(v); }});
    if (auto *m = qobject_cast<QMenu *>(w))
        texts.push_back({caption, [m] { return m->title(); }, [m](const QString &v) { m->setTitle(v); }});
    // Every widget gets a Hint property, in addition to any caption.
    texts.push_back({hint, [w] { return HintOf(w->toolTip(), w->statusTip()); },
                     [w](const QString &v) { SetHint(w, v); }});
    if (auto *e = qobject_cast<QLineEdit *>(w))
        texts.push_back(
            {QStringLiteral("Text"), [e] { return e->text(); }, [e](const QString &v) { e->setText(v); }});

    if (auto *c = qobject_cast<QComboBox *>(w)) {
        lists.push_back({QStringLiteral("Items"),
                         [c] {
                             QStringList out;
                             for (int i = 0; i < c->count(); ++i)
                                 out << c->itemText(i);
                             return out;
                         },
                         [c](const QStringList &v) {
                             SetItems(
                                 v, [c] { return c->count(); },
                                 [c](int i, const QString &t) { c->setItemText(i, t); },
                                 [c](const QString &t) { c->addItem(t); }, [c](int i) { c->removeItem(i); });
                         }});
    } else if (auto *lw = qobject_cast<QListWidget *>(w)) {
        lists.push_back({QStringLiteral("Items"),
                         [lw] {
                             QStringList out;
                             for (int i = 0; i < lw->count(); ++i)
                                 out << lw->item(i)->text();
                             return out;
                         },
                         [lw](const QStringList &v) {
                             SetItems(
                                 v, [lw] { return lw->count(); },
                                 [lw](int i, const QString &t) { lw->item(i)->setText(t); },
                                 [lw](const QString &t) { lw->addItem(t); },
                                 [lw](int i) { delete lw->takeItem(i); });
                         }});
    } else if (auto *pe = qobject_cast<QPlainTextEdit *>(w)) {
        lists.push_back({QStringLiteral("Lines"),
                         [pe] {
                             const QString text = pe->toPlainText();
                             // An empty text gives no lines rather than one empty line.
                             return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
                         },
                         [pe](const QStringList &v) { pe->setPlainText(v.join(QLatin1Char('\n'))); }});
    }
    QTabBar *bar = qobject_cast<QTabBar *>(w);
    QTabWidget *tabs = qobject_cast<QTabWidget *>(w);
    if (bar || tabs) {
        lists.push_back({QStringLiteral("Tabs"),
                         [bar, tabs] {
                             QStringList out;
                             const int n = bar ? bar->count() : tabs->count();
                             for (int i = 0; i < n; ++i)
                                 out << (bar ? bar->tabText(i) : tabs->tabText(i));
                             return out;
                         },
                         [bar, tabs](const QStringList &v) {
                             // Tabs carry pages: only their texts change.
                             const int n = std::min(int(v.size()), bar ? bar->count() : tabs->count());
                             for (int i = 0; i < n; ++i) {
                                 if (bar)
                                     bar->setTabText(i, v[i]);
                                 else
                                     tabs->setTabText(i, v[i]);
                             }
                         }});
    }
}

QByteArray DesignName(const QString &property)
{
    // The name of the dynamic property that holds a property's design-time text: a fixed prefix
    // plus the property name.
    return "ravelinDesign" + property.toLatin1();
}

QByteArray AppliedName(const QString &property)
{
    return "ravelinApplied" + property.toLatin1();
}

// The text to start from: the design-time text, unless the program has
// changed the control since the last translation (then its text is the new
// design-time text).
template <class T> T BaseValue(QObject *o, const QString &property, const T &current)
{
    // On the first call there is no design value, so the current text is stored as the design
    // text. Later calls return the stored design text while the control still shows what was last
    // applied; if the program has changed the text since, the new text replaces the design text.
    const QVariant design = o->property(DesignName(property));
    const QVariant applied = o->property(AppliedName(property));
    if (design.isValid() && applied.value<T>() == current)
        return design.value<T>();
    o->setProperty(DesignName(property), QVariant::fromValue(current));
    return current;
}

void TranslateComponent(TLocalizer &loc, const QString &section, QObject *o)
{
    const QString name = o->objectName();
    // Unnamed objects and Qt's internal "qt_" children have no stable key and are skipped.
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
        return;
    std::vector<TTextProperty> texts;
    std::vector<TListProperty> lists;
    PropertiesOf(o, texts, lists);

    for (const TTextProperty &p : texts) {
        const QString key = name + QLatin1Char('.') + p.name;
        const QString current = p.get();
        // Dump mode collects texts and changes nothing. Excluded properties and blank texts are
        // not collected.
        if (loc.DumpMode()) {
            if (!loc.IsExcluded(section, name, p.name) && !current.trimmed().isEmpty())
                loc.CollectWindowText(section, key, current);
            continue;
        }
        const QString base = BaseValue(o, p.name, current);
        // Without a key the design text returns, which undoes an earlier language that had the
        // key.
        const QString value = loc.WindowText(section, key).value_or(base);
        if (value != current)
            p.set(value);
        // The value read back after setting is stored, because a getter can differ from what was
        // set (an action's automatic tool tip, for example).
        o->setProperty(AppliedName(p.name), p.get());
    }
    for (const TListProperty &p : lists) {
        const QString key = name + QLatin1Char('.') + p.name;
        const QStringList current = p.get();
        if (loc.DumpMode()) {
            if (!loc.IsExcluded(section, name, p.name))
                for (int i = 0; i < current.size(); ++i)
                    loc.CollectWindowText(section, key + QString::number(i), current[i]);
            continue;
        }
        // Keys are read from index 0 up to the first gap. With 3 base items and keys 0 to 4, three
        // items are replaced and two appended; with keys 0 and 1 only, item 2 keeps its base text.
        QStringList value = BaseValue(o, p.name, current);
        // Items 0, 1, 2, ... up to the first absent key: replaced or appended.
        for (int i = 0;; ++i) {
            const auto text = loc.WindowText(section, key + QString::number(i));
            if (!text)
                break;
            if (i < value.size())
                value[i] = *text;
            else
                value.append(*text);
        }
        if (value != current)
            p.set(value);
        o->setProperty(AppliedName(p.name), p.get());
    }
}

// Only widgets are cast; a form is a widget that also derives from TLocalizerForm.
TLocalizerForm *AsForm(QObject *o)
{
    return o->isWidgetType() ? dynamic_cast<TLocalizerForm *>(o) : nullptr;
}

void TranslateChildren(TLocalizer &loc, const QString &section, QObject *parent)
{
    // A copy: a window's Localize() may add or remove controls.
    const QObjectList children = parent->children();
    for (QObject *child : children) {
        // A nested form is translated as a form of its own, under its class's section, and its
        // children are not walked here.
        if (AsForm(child)) {
            TranslateForm(static_cast<QWidget *>(child));
            continue;
        }
        TranslateComponent(loc, section, child);
        // The walk covers every QObject child, including actions, not only widgets.
        TranslateChildren(loc, section, child);
    }
}

// The outermost windows below o that are forms.
void TranslateFormsBelow(QObject *o)
{
    // The search stops at the outermost form; TranslateForm handles everything below it.
    if (AsForm(o)) {
        TranslateForm(static_cast<QWidget *>(o));
        return;
    }
    const QObjectList children = o->children();
    for (QObject *child : children)
        if (child->isWidgetType())
            TranslateFormsBelow(child);
}

std::vector<TLocalizedFormFactory> &Factories()
{
    // A function-local static, created on first use.
    static std::vector<TLocalizedFormFactory> factories;
    return factories;
}

} // namespace

void TLocalizerForm::Loaded()
{
    // A cross cast: if the object is not a QWidget, nothing happens.
    if (auto *w = dynamic_cast<QWidget *>(this))
        TranslateForm(w);
}

void TranslateForm(QWidget *form)
{
    if (!form)
        return;
    // On the first translation, TranslateAllForms is registered once as the localiser's window
    // hook.
    if (!TLocalizer::HasWindowsHook())
        TLocalizer::SetWindowsHook(&TranslateAllForms);
    TLocalizer &loc = Localizer();
    // The section is the form's class name, so every instance of a class shares its texts.
    const QString section = QString::fromLatin1(form->metaObject()->className());
    TranslateComponent(loc, section, form);
    TranslateChildren(loc, section, form);
    // Localize() runs after the generic pass, so it can override any text the pass has set.
    if (auto *f = dynamic_cast<TLocalizerForm *>(form))
        f->Localize();
}

void TranslateAllForms()
{
    // Windows that have a parent widget are reached through that parent's walk.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            TranslateFormsBelow(w);
}

void RegisterLocalizedForm(const QString &className, std::function<QWidget *()> make)
{
    // Registering a class name again replaces its factory and keeps its first position in the
    // list.
    for (TLocalizedFormFactory &f : Factories())
        if (f.className == className) {
            f.make = std::move(make);
            return;
        }
    Factories().push_back({className, std::move(make)});
}

const std::vector<TLocalizedFormFactory> &LocalizedForms()
{
    return Factories();
}

void CollectAllLocalizedForms()
{
    for (const TLocalizedFormFactory &f : Factories()) {
        // Each form is built and deleted at once; only what its construction runs takes effect.
        std::unique_ptr<QWidget> w(f.make());
        (void)w;
    }
}
