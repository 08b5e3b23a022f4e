#include <QApplication>
#include <QLocale>

#include <gmock/gmock.h>

// Every test program runs with a real QApplication on the offscreen platform, so windows can be
// built and clicked, and with the C locale unless a test pins another one.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
