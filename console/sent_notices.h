#pragma once

#include <QString>
#include <QStringList>

// What the notice line says once a transmission has gone out whole: what the robot does now or
// waits for.

// A card program, by the robot's programming keys: the robot may be holding a program it learned
// (it runs it at its EXECUTE key), or wait for a procedure card that names or deletes one.
QString programSentNotice(const QStringList& entries);
// A drawing: the robot has learned it and draws it at its EXECUTE key.
QString drawingSentNotice();
