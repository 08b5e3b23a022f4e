#include "desktop_session.h"
#include "test_main.h"

#include <QApplication>

#include <cstring>
#include <iostream>

// Under AddressSanitizer with strict string checks, the X keyboard library of the system reads a
// keymap name with strndup from a buffer that the length bounds but no NUL ends; that report is
// the library's, not the program's.
extern "C" const char* __asan_default_suppressions() {
    return "interceptor_via_lib:libxkbcommon-x11.so\n";
}

// On the xcb platform Qt talks to the session bus; what the bus library keeps for the life of
// the process is the library's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

// The windows on a desktop of their own (see desktop_session.h), or offscreen with every test
// skipped when none can be had. Listing the tests needs no desktop.
int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    const Result<void> started = listing ? Result<void>() : desktop::start();
    qputenv("QT_QPA_PLATFORM", !listing && started ? "xcb" : "offscreen");
    if (!started)
        std::cerr << "no desktop: " << started.error().toStdString() << "\n";
    const int result = runAllTests<QApplication>(argc, argv);
    desktop::stop();
    return result;
}
