#pragma once

#include <QString>
#include <QStringList>

// Starts outside programs without waiting for them. Arguments go to the program as they are:
// no shell reads them, so blanks, quotes or ";" in a path start nothing else.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Returns the reason of a failure, or an empty text.
    virtual QString startProgram(const QString& program, const QStringList& arguments) = 0;
    // Opens a document in the desktop's viewer for its type.
    virtual QString openDocument(const QString& path) = 0;
};

class QtLauncher : public Launcher {
public:
    QString startProgram(const QString& program, const QStringList& arguments) override;
    QString openDocument(const QString& path) override;
};
