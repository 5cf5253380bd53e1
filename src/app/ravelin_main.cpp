// The GUI program.
#include "core/Version.h"
#include "figures/dialogs/FigureDialogs.h"
#include "editor/TGuiUiServices.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Ravelin %s\n", qPrintable(Version::Text()));
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillmark"));
    QApplication::setApplicationName(QStringLiteral("Ravelin"));

    TGuiUiServices ui;
    SetUiServices(&ui);
    RegisterFigureDialogs();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ravelin"));
    auto *label = new QLabel(QStringLiteral("Ravelin ") + Version::Text(), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(900, 650);
    ui.SetParent(&window);
    window.show();
    const int rc = app.exec();
    SetUiServices(nullptr);
    return rc;
}
