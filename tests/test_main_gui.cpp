/*
 * Test program for painting tests, with a QGuiApplication.
 */
#include "test_main.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
    return runAllTests<QGuiApplication>(argc, argv);
}
