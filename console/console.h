#pragma once

#include <QStringList>

// Opens the console window and runs until it is closed. args: the command-line arguments
// (only --settings FILE is taken).
int runConsole(const QStringList& args);
