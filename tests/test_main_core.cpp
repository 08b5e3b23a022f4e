/*
 * Test program for logic tests, with a QCoreApplication only.
 */
#include "test_main.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    return runAllTests<QCoreApplication>(argc, argv);
}
