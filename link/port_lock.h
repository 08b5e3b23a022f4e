#pragma once

#include "result.h"

#include <QString>
#include <QStringList>

#include <optional>

// The lock files by which serial programs on Unix tell each other that a port is in use:
// "LCK..ttyUSB0" (and "LK.major.major.minor") in the system's lock folders, holding the pid of
// the program that uses the port, written in one of the common forms: the pid as 4 bytes in the
// machine's order, as text padded to ten characters with a line feed, or as the first of the
// lines Qt writes (pid, program, host).

// The lock folders that exist on this machine, in the order serial programs look in them.
QStringList portLockFolders();

// The lock files a program could hold for the device (a path such as /dev/ttyUSB0; a link to it
// counts as the device), in the folders given.
QStringList portLockFiles(const QString& device, const QStringList& folders);

// The pid a lock file holds, in any of the common forms; nothing when it holds none.
std::optional<qint64> lockFilePid(const QByteArray& bytes);

// Looks at the locks of the device before it is opened. A lock held by a live process other than
// this one means the port is in use: the message says so, with the process and the lock file.
// The lock of a process that has ended is removed; when it cannot be (another user's, in a
// folder where only its owner may remove it), the message says how to remove it.
Result<void> checkPortLocks(const QString& device, const QStringList& folders = portLockFolders());

// The processes other than this one that have the device open, as "1234 (minicom)"; empty when
// there are none or the system does not tell.
QStringList processesUsing(const QString& device);

// The system's error number (errno) when the device cannot be opened for writing: it is opened
// and closed again at once, without waiting and without becoming the controlling terminal. 0 when
// it opens, or on a system without error numbers.
int deviceOpenError(const QString& device);
