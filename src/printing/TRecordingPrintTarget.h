#pragma once
// A print job that records what the engine asks of it and paints every page
// into a small image: for tests and for trying the engine without a printer.
// Its resolution, physical offsets, landscape angle and copy capability are
// set by the caller; it can be told to fail at Begin, at a given page or at
// End, as a printer that runs out of paper would.
#include "printing/TPrintTarget.h"

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QStringList>
#include <memory>
#include <vector>

class TRecordingPrintTarget : public TPrintTarget {
public:
    // dpi: the page images' resolution (keep it small: one RGB32 image
    // per page is kept).
    explicit TRecordingPrintTarget(int dpi = 100);
    ~TRecordingPrintTarget() override;

    // --- what the fake pretends to be ------------------------------------
    void SetDpi(int dpi) { m_dpi = dpi; }
    void SetOffsets(const QPoint &offsets) { m_offsets = offsets; }
    // The driver's landscape rotation, 90 or 270 (what the engine is told).
    void SetLandscapeAngle(int angle) { m_angle = angle; }
    int LandscapeAngle() const { return m_angle; }
    void SetMaxCopies(int n) { m_maxCopies = n; }
    // Failures: Begin refuses; NewPage refuses when it would start page n
    // (from 1); End reports an error.
    void FailBegin(bool on) { m_failBegin = on; }
    void FailAtPage(int page) { m_failAtPage = page; }
    void FailEnd(bool on) { m_failEnd = on; }

    // --- what was asked ----------------------------------------------------
    // Every call in order: "SetPageSizeMM 210x297", "SetOrientation 1",
    // "SetCopies 3", "Begin <title>", "NewPage", "End", "Abort".
    const QStringList &Calls() const { return m_calls; }
    // The finished pages (after End, or up to Abort).
    const std::vector<QImage> &Pages() const { return m_pages; }
    // Per finished page: whether it was landscape, and the copy count then.
    const std::vector<bool> &PageLandscape() const { return m_pageLandscape; }
    const std::vector<int> &PageCopies() const { return m_pageCopies; }
    int Copies() const { return m_copies; }
    QSizeF PageSizeMM() const { return m_pageSizeMM; }
    bool Ended() const { return m_ended; }

    // --- TPrintTarget ----------------------------------------------------------
    void SetPageSizeMM(const QSizeF &portraitSizeMM) override;
    void SetOrientation(bool landscape) override;
    bool Landscape() const override { return m_landscape; }
    void SetCopies(int copies) override;
    int MaxCopies() const override { return m_maxCopies; }
    bool Begin(const QString &title) override;
    bool IsActive() const override { return m_painter && m_painter->isActive(); }
    QPainter *Painter() override { return IsActive() ? m_painter.get() : nullptr; }
    QPaintDevice *PaintDevice() override { return IsActive() ? &m_image : nullptr; }
    int Dpi() const override { return m_dpi; }
    QPoint Offsets() const override { return m_offsets; }
    bool NewPage() override;
    bool End(QString *errorText = nullptr) override;
    void Abort() override;
    bool Aborted() const override { return m_aborted; }
    QString ErrorText() const override { return m_error; }

private:
    // The printable area of one page at the fake's resolution.
    QImage BlankPage() const;
    void KeepPage();

    int m_dpi;
    QPoint m_offsets;
    int m_angle = 90;
    int m_maxCopies = 1;
    bool m_failBegin = false;
    int m_failAtPage = 0;
    bool m_failEnd = false;

    QStringList m_calls;
    QSizeF m_pageSizeMM{210.0, 297.0};
    bool m_landscape = false;
    int m_copies = 1;
    bool m_aborted = false;
    bool m_ended = false;
    QString m_error;
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    std::vector<QImage> m_pages;
    std::vector<bool> m_pageLandscape;
    std::vector<int> m_pageCopies;
};
