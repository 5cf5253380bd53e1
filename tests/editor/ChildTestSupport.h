/*
 * Test fixture that builds a document window offscreen at 900 by 700 pixels and zoom 1.0. It
 * drives the window through synchronous Qt mouse and key events and converts millimetres to
 * viewport pixels for aiming those events. A guard swaps in a message handler for the fixture's
 * lifetime and records QPainter warnings, which TearDown then requires to be empty. Helpers grab
 * the rendered viewport as an image and serialize the label's figures to bytes.
 */
#pragma once
// A document window shown offscreen, driven with real Qt events on its view,
// and a message handler that fails the test when a QPainter warns.
#include "TestSupport.h"

#include "core/TByteWriter.h"
#include "core/TypedFields.h"
#include "document/TEinzelEtikett.h"
#include "editor/TChild.h"
#include "editor/TDocView.h"
#include "geometry/Rasten.h"
#include "geometry/TScaleCanvas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

// Collects QPainter's warnings for the lifetime of the guard.
class PainterWarningGuard {
public:
    PainterWarningGuard()
    {
        // The previous handler is kept only to be restored; Handler never passes messages on to
        // it.
        m_previous = qInstallMessageHandler(&Handler);
        // The list is static and shared by every guard, so stale warnings from an earlier test are
        // dropped here.
        Warnings().clear();
    }
    ~PainterWarningGuard() { qInstallMessageHandler(m_previous); }
    static QStringList &Warnings()
    {
        static QStringList list;
        return list;
    }

private:
    static void Handler(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        // Debug messages are ignored; any other level whose text mentions QPainter is recorded.
        if (type != QtDebugMsg && message.contains(QLatin1String("QPainter")))
            Warnings() << message;
    }
    QtMessageHandler m_previous = nullptr;
};

class ChildFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These are set before the window is built, so every test starts from the same grid
        // spacing and angle step.
        Rasten::SetGridSpacing(1.0);
        Rasten::SetAngleStep(5.0);
        child = std::make_unique<TChild>();
        child->resize(900, 700);
        child->show();
        // Lets the show and resize take effect before the zoom is applied.
        QApplication::processEvents();
        child->SetZoom(1.0);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window is destroyed before the check, so warnings from painting during teardown also
        // fail the test.
        child.reset();
        EXPECT_EQ(PainterWarningGuard::Warnings(), QStringList()) << "QPainter warned";
    }

    TEinzelEtikett &Label() const { return *child->CurrentLabel(); }
    TDocView &View() const { return *child->View(); }
    QWidget *Viewport() const { return child->View()->viewport(); }
    TScaleCanvas &Canvas() const { return child->View()->Canvas(); }
    QPoint At(double xMM, double yMM) const
    {
        return {Canvas().MMToPixelX(float(xMM)), Canvas().MMToPixelY(float(yMM))};
    }

    void Mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        // The position is local to the viewport; the global one is derived from it.
        QMouseEvent e(type, QPointF(pos), Viewport()->mapToGlobal(QPointF(pos)), button, buttons, modifiers);
        QApplication::sendEvent(Viewport(), &e);
    }
    void Press(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) const
    {
        Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, m);
    }
    void MoveTo(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) const
    {
        // A move reports no triggering button, but the left button is held.
        Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, m);
    }
    void Release(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) const
    {
        Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, m);
    }
    // Press, a few moves on the way, release.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers m = Qt::NoModifier) const
    {
        Press(from, m);
        // From (0,0) to (40,20) the moves go to (10,5), (20,10), (30,15) and (40,20).
        for (int i = 1; i <= 4; ++i)
            MoveTo(from + (to - from) * i / 4, m);
        Release(to, m);
        QApplication::processEvents();
    }
    void Click(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) const
    {
        Press(p, m);
        Release(p, m);
        QApplication::processEvents();
    }
    void Key(int key, Qt::KeyboardModifiers m = Qt::NoModifier) const
    {
        QKeyEvent down(QEvent::KeyPress, key, m);
        // Keys go to the view itself, not its viewport.
        QApplication::sendEvent(&View(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, m);
        QApplication::sendEvent(&View(), &up);
    }
    // The view as the user sees it (scene, overlay, handles).
    QImage Picture() const
    {
        // Pending updates are painted first, so the grab shows the current state.
        QApplication::processEvents();
        return Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The figures as the file writes them.
    static QByteArray Saved(const TEinzelEtikett &label)
    {
        TByteWriter raw;
        TTypedFieldWriter out(raw);
        label.SaveFigures(out);
        return raw.TakeData();
    }

    // This is declared before the window, so the guard is constructed before it and destroyed
    // after it.
    PainterWarningGuard painterWarnings;
    ScopedScriptedUi ui;
    std::unique_ptr<TChild> child;
};
