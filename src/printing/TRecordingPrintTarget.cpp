/*
 * Records each setter and job call as a line of text in m_calls and paints every page into an
 * in-memory RGB32 image through its own QPainter. Begin clears the previous job's pages and error,
 * then opens the painter on a blank page. NewPage and End each keep a copy of the current image,
 * with the orientation and copy count in force at that moment. The failure switches set by the
 * caller make Begin, the NewPage that would start a chosen page, or End report a German error
 * instead.
 */
#include "printing/TRecordingPrintTarget.h"

#include <cmath>

TRecordingPrintTarget::TRecordingPrintTarget(int dpi) : m_dpi(dpi) {}

// Ends an open painter before the image it paints into goes away.
TRecordingPrintTarget::~TRecordingPrintTarget()
{
    if (IsActive())
        m_painter->end();
}

void TRecordingPrintTarget::SetPageSizeMM(const QSizeF &portraitSizeMM)
{
    m_pageSizeMM = portraitSizeMM;
    m_calls << QStringLiteral("SetPageSizeMM %1x%2").arg(portraitSizeMM.width()).arg(portraitSizeMM.height());
}

void TRecordingPrintTarget::SetOrientation(bool landscape)
{
    m_landscape = landscape;
    m_calls << QStringLiteral("SetOrientation %1").arg(landscape ? 1 : 0);
}

void TRecordingPrintTarget::SetCopies(int copies)
{
    m_copies = copies;
    m_calls << QStringLiteral("SetCopies %1").arg(copies);
}

QImage TRecordingPrintTarget::BlankPage() const
{
    QSizeF mm = m_pageSizeMM;
    if (m_landscape)
        mm.transpose();
    // A4 at 100 dpi gives 210*100/25.4 = 826.8, rounded to 827 px wide, and 297 gives 1169 px
    // high, less the offsets; the clamp keeps a large offset from producing an empty image.
    const int w = std::max(1, int(std::lround(mm.width() * m_dpi / 25.4)) - m_offsets.x());
    const int h = std::max(1, int(std::lround(mm.height() * m_dpi / 25.4)) - m_offsets.y());
    QImage page(w, h, QImage::Format_RGB32);
    // 100 dpi / 0.0254 = 3937 dots per metre, so the image reports the same resolution as Dpi().
    const int dpm = int(std::lround(m_dpi / 0.0254));
    page.setDotsPerMeterX(dpm);
    page.setDotsPerMeterY(dpm);
    page.fill(Qt::white);
    return page;
}

bool TRecordingPrintTarget::Begin(const QString &title)
{
    m_calls << QStringLiteral("Begin %1").arg(title);
    m_error.clear();
    m_aborted = m_ended = false;
    m_pages.clear();
    m_pageLandscape.clear();
    m_pageCopies.clear();
    // The reset runs before this check, so a refused Begin also leaves no pages from an earlier
    // job.
    if (m_failBegin || IsActive()) {
        m_error = QStringLiteral("Der Drucker ist nicht bereit.");
        return false;
    }
    m_image = BlankPage();
    m_painter = std::make_unique<QPainter>();
    return m_painter->begin(&m_image);
}

void TRecordingPrintTarget::KeepPage()
{
    // copy() detaches the kept page from the image the painter keeps drawing into.
    m_pages.push_back(m_image.copy());
    m_pageLandscape.push_back(m_landscape);
    m_pageCopies.push_back(m_copies);
}

bool TRecordingPrintTarget::NewPage()
{
    m_calls << QStringLiteral("NewPage");
    if (!IsActive())
        return false;
    // While page k is painted, k-1 pages are kept, so the next page is size+2; with FailAtPage(3)
    // the second NewPage refuses. Zero turns this off.
    if (m_failAtPage > 0 && int(m_pages.size()) + 2 == m_failAtPage) {
        m_error = QStringLiteral("Kein Papier im Drucker.");
        return false;
    }
    KeepPage();
    // The painter keeps its state (clip, pen, font) across the page, as a
    // printer's does; only the pixels start white again. A page whose size
    // changes with the orientation gets a new image.
    const QImage blank = BlankPage();
    if (blank.size() == m_image.size()) {
        m_painter->save();
        m_painter->resetTransform();
        m_painter->setClipping(false);
        // Source mode overwrites every pixel with white regardless of alpha; save and restore
        // bring back the job's transform, clip and mode.
        m_painter->setCompositionMode(QPainter::CompositionMode_Source);
        m_painter->fillRect(m_image.rect(), Qt::white);
        m_painter->restore();
    } else {
        // The painter must end before its image is replaced; begin on the new image starts from
        // the painter's default state.
        m_painter->end();
        m_image = blank;
        m_painter->begin(&m_image);
    }
    return true;
}

bool TRecordingPrintTarget::End(QString *errorText)
{
    m_calls << QStringLiteral("End");
    if (!IsActive()) {
        m_error = QStringLiteral("Es läuft kein Druckauftrag.");
    } else {
        m_painter->end();
        // On failure every page is dropped and m_ended stays false, so End returns false.
        if (m_failEnd) {
            m_error = QStringLiteral("Der Drucker meldet einen Fehler.");
            m_pages.clear();
        } else {
            KeepPage();
            m_ended = true;
        }
    }
    if (errorText)
        *errorText = m_error;
    return m_ended;
}

void TRecordingPrintTarget::Abort()
{
    m_calls << QStringLiteral("Abort");
    m_aborted = true;
    // Pages kept so far stay in Pages(); the page being painted is not kept.
    if (IsActive())
        m_painter->end();
}
