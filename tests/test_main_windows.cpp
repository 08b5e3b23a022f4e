/*
 * Test program for window tests, with a QApplication.
 */
#include "test_main.h"

#include <QApplication>

int main(int argc, char** argv) {
    return runAllTests<QApplication>(argc, argv);
}
