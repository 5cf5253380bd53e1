#include "document/dialogs/LabelDialogs.h"

#include "core/DialogRegistry.h"
#include "document/dialogs/TDlgAusrichten.h"
#include "document/dialogs/TDlgStiftdicke.h"
#include "document/dialogs/TDlgTextAusrichtung.h"
#include "services/TLocalizer.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QPixmap>
#include <QPushButton>

namespace {

QString Text(const char *key)
{
    return Localizer().GetText(QString::fromLatin1(key));
}

// "No colour" cannot be chosen in a colour dialog; it opens on white.
QColor StartColor(TColor color)
{
    return color.IsNone() ? QColor(Qt::white) : color.ToQColor();
}

// The colour as chosen; a colour the user left as it was comes back exactly
// as it came in (documents keep the top byte of their colours).
TColor Chosen(const QColor &chosen, TColor original)
{
    const TColor c = TColor::FromQColor(chosen);
    return !original.IsNone() && c == TColor::FromQColor(original.ToQColor()) ? original : c;
}

// Runs a colour dialog titled title on start; the chosen colour, or nothing.
bool RunColor(const QString &title, QColor &color, QWidget *parent)
{
    QColorDialog dialog(parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle(title);
    dialog.setCurrentColor(color);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    color = dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
    return true;
}

QIcon Swatch(const QColor &color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// The colour button of the font dialog: shows the colour, a click chooses
// another one.
class TFontColorButton : public QPushButton {
public:
    TFontColorButton(TColor color, QWidget *parent)
        : QPushButton(Text("IDS_DLGFARBKNOPF"), parent), m_color(color)
    {
        setObjectName(QString::fromLatin1(LabelDialogs::kFontColorButton));
        setAutoDefault(false);
        setIcon(Swatch(StartColor(color)));
        connect(this, &QPushButton::clicked, this, [this] {
            QColor c = StartColor(m_color);
            if (RunColor(Text("IDS_DLGSCHRIFTFARBE"), c, window())) {
                m_color = Chosen(c, m_color);
                setIcon(Swatch(StartColor(m_color)));
            }
        });
    }
    TColor Color() const { return m_color; }

private:
    TColor m_color;
};

// Puts the colour button under the dialog's effects (the group holding the
// underline and strike-out boxes), or below everything else when the
// dialog is built differently.
void AddColorButton(QFontDialog &dialog, QPushButton *button)
{
    for (QGroupBox *group : dialog.findChildren<QGroupBox *>()) {
        auto *box = qobject_cast<QBoxLayout *>(group->layout());
        if (box && !group->findChildren<QCheckBox *>().isEmpty()) {
            button->setParent(group);
            box->addWidget(button);
            return;
        }
    }
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
        grid->addWidget(button, grid->rowCount(), 0, 1, grid->columnCount());
    else if (dialog.layout())
        dialog.layout()->addWidget(button);
}

// The font as the dialog can show it: a face the font system only knows
// under another name ("Arial" served by "Liberation Sans") is shown as the
// face that serves it; otherwise the dialog falls back to its default face
// and loses the styles with it.
QFont ToQFont(const TFontDesc &desc)
{
    QFont font(desc.name);
    if (!QFontDatabase::families().contains(desc.name, Qt::CaseInsensitive))
        font.setFamily(QFontInfo(font).family());
    font.setPointSize(desc.size > 0 ? desc.size : TFontDesc().size);
    font.setBold(desc.bold);
    font.setItalic(desc.italic);
    font.setUnderline(desc.underline);
    font.setStrikeOut(desc.strikeOut);
    return font;
}

} // namespace

namespace LabelDialogs {

bool RunFontDialog(TFontRequest &request, QWidget *parent)
{
    QFontDialog dialog(parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setWindowTitle(Text("IDS_DLGSCHRIFT"));
    dialog.setCurrentFont(ToQFont(request.font));
    // The face the dialog shows for the preset name.
    const QString shownFamily = dialog.currentFont().family();
    auto *color = new TFontColorButton(request.color, &dialog);
    AddColorButton(dialog, color);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QFont chosen = dialog.selectedFont();
    TFontRequest out = request;
    if (chosen.family() != shownFamily)
        out.font.name = chosen.family();
    if (chosen.pointSize() > 0)
        out.font.size = chosen.pointSize();
    out.font.bold = chosen.bold();
    out.font.italic = chosen.italic();
    out.font.underline = chosen.underline();
    out.font.strikeOut = chosen.strikeOut();
    out.color = color->Color();
    request = out;
    return true;
}

bool RunColorDialog(TColorRequest &request, QWidget *parent)
{
    const char *title = "IDS_DLGSTIFTFARBE";
    if (request.purpose == TColorRequest::Purpose::Fill)
        title = "IDS_DLGFUELLFARBE";
    else if (request.purpose == TColorRequest::Purpose::Font)
        title = "IDS_DLGSCHRIFTFARBE";
    QColor c = StartColor(request.color);
    if (!RunColor(Text(title), c, parent))
        return false;
    request.color = Chosen(c, request.color);
    return true;
}

bool RunFillDialog(TFillRequest &request, QWidget *parent)
{
    const TColor start = request.fill.Color();
    QColor c = StartColor(start);
    if (!RunColor(Text("IDS_DLGFUELLUNG"), c, parent))
        return false;
    request.fill.SetKind(TFillKind::Solid);
    request.fill.SetColor(Chosen(c, start));
    return true;
}

} // namespace LabelDialogs

void RegisterLabelDialogs()
{
    TDlgAusrichten::Install();
    TDlgStiftdicke::Install();
    TDlgTextAusrichtung::Install();
    DialogRegistry::Register<TFontRequest>(
        [](TFontRequest &r) { return LabelDialogs::RunFontDialog(r, QApplication::activeWindow()); });
    DialogRegistry::Register<TColorRequest>(
        [](TColorRequest &r) { return LabelDialogs::RunColorDialog(r, QApplication::activeWindow()); });
    DialogRegistry::Register<TFillRequest>(
        [](TFillRequest &r) { return LabelDialogs::RunFillDialog(r, QApplication::activeWindow()); });
}
