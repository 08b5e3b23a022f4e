#pragma once

#include <QDir>
#include <QString>

// The folder of real drawings made by others (originals/ and strict/): the environment's
// RUVO_SHARED_DRAWINGS when set, else the folder beside the repository. Tests that use it skip
// themselves when it does not exist.
inline QString sharedDrawingsFolder() {
    const QString fromEnvironment = qEnvironmentVariable("RUVO_SHARED_DRAWINGS");
#ifdef RUVO_SHARED_DRAWINGS_DIR
    return fromEnvironment.isEmpty() ? QDir::cleanPath(QStringLiteral(RUVO_SHARED_DRAWINGS_DIR))
                                     : fromEnvironment;
#else
    return fromEnvironment;
#endif
}
