#pragma once
// "Etikett definieren": the name, label size, margins, gaps and counts of a
// user stock. Lengths take two decimals from 0 to 297 mm, counts 0 to 100.
// OK runs all five checks in order, each failing one shows its message, and
// the dialog stays open while any fails.
//
// The stock catalogue reaches it through the dialog registry with a
// TEtikettDefinition; its texts come from the language file's section
// "TDlgDefEtikett".
#include "services/dialogs/TLocalizerForm.h"

#include <QDialog>
#include <QList>
#include <QString>

class QDialogButtonBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TEtikett;

// The values the definition dialog edits.
struct TEtikettDefinition {
    QString name;
    float labelWidth = 0.0f;
    float labelHeight = 0.0f;
    float marginLeft = 0.0f;
    float marginTop = 0.0f;
    float gapX = 0.0f;
    float gapY = 0.0f;
    int across = 1;
    int down = 1;

    static TEtikettDefinition FromStock(const TEtikett &stock);
    // Name, format text ("w x h mm"), lengths and counts into stock.
    void ApplyTo(TEtikett &stock) const;
};

class TDlgDefEtikett : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    static constexpr double kMaxLength = 297.0;
    static constexpr int kMaxCount = 100;
    // Widest and highest sheet a stock may fill: DIN A4 plus 1 mm.
    static constexpr float kMaxSheetWidth = 211.0f;
    static constexpr float kMaxSheetHeight = 298.0f;

    explicit TDlgDefEtikett(QWidget *parent = nullptr);

    // Registers the dialog for TEtikettDefinition and for the "/RESWRITE"
    // dump.
    static void Install();
    // Shows the dialog modally; on OK data takes the entered values.
    static bool Execute(TEtikettDefinition &data, QWidget *parent = nullptr);

    void SetData(const TEtikettDefinition &data);
    TEtikettDefinition Data() const;

    // The numbers (1 to 5) of the checks the values fail, in the order they
    // run: no label across or down; a size not above 0; too wide; too high;
    // more than 1024 labels. Sums in single precision.
    static QList<int> FailedChecks(const TEtikettDefinition &data);
    // The text key of check n's message.
    static QString CheckMessageKey(int check);

    QLineEdit *NameEdit() const { return m_name; }
    QDoubleSpinBox *WidthEdit() const { return m_width; }
    QDoubleSpinBox *HeightEdit() const { return m_height; }
    QDoubleSpinBox *MarginLeftEdit() const { return m_marginLeft; }
    QDoubleSpinBox *MarginTopEdit() const { return m_marginTop; }
    QDoubleSpinBox *GapXEdit() const { return m_gapX; }
    QDoubleSpinBox *GapYEdit() const { return m_gapY; }
    QSpinBox *AcrossEdit() const { return m_across; }
    QSpinBox *DownEdit() const { return m_down; }
    QPushButton *OkButton() const;
    QPushButton *CancelButton() const;

public Q_SLOTS:
    void accept() override;

private:
    QLineEdit *m_name;
    QDoubleSpinBox *m_width;
    QDoubleSpinBox *m_height;
    QDoubleSpinBox *m_marginLeft;
    QDoubleSpinBox *m_marginTop;
    QDoubleSpinBox *m_gapX;
    QDoubleSpinBox *m_gapY;
    QSpinBox *m_across;
    QSpinBox *m_down;
    QDialogButtonBox *m_buttons;
};
