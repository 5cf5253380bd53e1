#pragma once
// "Druckposition": the user's print position correction.
//
// Opens for a stock (its orientation decides how the stored correction is
// turned, the preview shows its sheet) or for none (portrait terms, arrows
// only). Four arrow buttons move the correction by 0,5 mm; the texts under
// " waagrechte Verschiebung " and " senkrechte Verschiebung " and the
// preview follow. "Testdruck" prints the sheet outline shifted by the
// correction on the current printer (the built-in PDF printer asks for a
// file name). OK stores the correction, "Abbrechen" discards it.
#include "document/TEtikett.h"
#include "printing/TDruckPositionData.h"
#include "services/dialogs/TLocalizerForm.h"

#include <QDialog>
#include <QImage>
#include <QWidget>
#include <optional>

class QDialogButtonBox;
class QLabel;
class QPushButton;
class QToolButton;
class TPrintTarget;

// The 120 x 120 preview: the sheet, and from the centre a red arrow for
// each direction of the correction that is not zero.
class TDruckPositionPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxSize = 120;
    static constexpr int kArrowLength = 30;

    explicit TDruckPositionPreview(QWidget *parent = nullptr);
    void SetStock(const TEtikett *stock);
    void SetOffsets(double x, double y);

    // The preview's pixels (stock may be nullptr: arrows only).
    static QImage Render(const TEtikett *stock, double x, double y);
    QSize sizeHint() const override { return {kBoxSize, kBoxSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<TEtikett> m_stock;
    double m_x = 0.0;
    double m_y = 0.0;
};

class TDlgDruckPosition2 : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    // stock may be nullptr (no document open).
    explicit TDlgDruckPosition2(const TEtikett *stock = nullptr, QWidget *parent = nullptr);
    ~TDlgDruckPosition2() override;

    static void Install();
    // Shows the dialog; true when OK stored a correction.
    static bool Execute(const TEtikett *stock, QWidget *parent = nullptr);

    const TDruckPositionData &Data() const { return m_data; }
    // Arrow buttons: one step each.
    void StepLeft();
    void StepRight();
    void StepUp();
    void StepDown();
    // "Testdruck"; false when nothing was printed (no stock, cancelled, or
    // the job failed: the user was told).
    bool Testdruck();

    void Localize() override;

    QLabel *XText() const { return m_xText; }
    QLabel *YText() const { return m_yText; }
    TDruckPositionPreview *Preview() const { return m_preview; }
    QToolButton *LeftButton() const { return m_left; }
    QToolButton *RightButton() const { return m_right; }
    QToolButton *UpButton() const { return m_up; }
    QToolButton *DownButton() const { return m_down; }
    QPushButton *TestButton() const { return m_test; }
    QPushButton *OkButton() const;
    QPushButton *CancelButton() const;

    void accept() override;

private:
    void Refresh();

    std::optional<TEtikett> m_stock;
    TDruckPositionData m_data;
    QLabel *m_xText = nullptr;
    QLabel *m_yText = nullptr;
    TDruckPositionPreview *m_preview = nullptr;
    QToolButton *m_left = nullptr;
    QToolButton *m_right = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    QPushButton *m_test = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

// Prints the sheet outline of stock, shifted by the correction (mm, in the
// job's orientation), as one page of a job not begun yet: page size and
// orientation from the stock, the application's name as title. false with
// errorText when the job failed (it is ended or aborted in any case).
bool PrintSheetOutline(const TEtikett &stock, double offsetX, double offsetY, TPrintTarget &target,
                       QString *errorText = nullptr);
