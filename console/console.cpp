#include "console.h"

#include <QApplication>

int runConsole(const QStringList&) {
    return QApplication::exec();
}
