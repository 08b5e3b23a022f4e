#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Replaces a file with the given bytes through a temporary file and a rename, so that a failure
// or an interruption leaves the previous file whole. A link is followed: the file it points at
// is replaced. Returns the reason of a failure, or nothing.
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes);
