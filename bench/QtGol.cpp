// The floor of the start-up bench: a bare Qt Widgets program that shows one
// window maximized, as the main window is shown, and writes "gata" once it
// has painted. It links Qt's widgets and nothing else, so that it loads only
// the libraries any such program loads.
#include "bench/PrimaPictare.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget w;
    PrimaPictare pictare(&w, [] {
        std::fputs("gata\n", stdout);
        std::fflush(stdout);
        std::_Exit(0);
    });
    w.showMaximized();
    return app.exec();
}
