#pragma once

#include <QLocale>
#include <QtGlobal>

#include <gmock/gmock.h>

// The main of a test program: the Qt application object the tests need (QCoreApplication for
// logic, QGuiApplication for painting, QApplication for windows), on the offscreen platform so
// that nothing needs a display, and the C locale unless a test pins another one.
template <class Application> int runAllTests(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's texts as written, in English, whatever language the developer reads, for the
    // tests and the programs they start; the tests of the French translation ask for it.
    qunsetenv("LC_ALL");
    qunsetenv("LANGUAGE");
    qputenv("LC_MESSAGES", "C");
    Application app(argc, argv);
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
