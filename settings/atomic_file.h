#pragma once

#include "result.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <functional>
#include <optional>

// Files the console reads whole and files it writes: the settings file, program files, the
// virtual robot's pictures.

// The most the console reads of a settings or program file. No real file comes near it; it
// keeps a wrong file (a device, a film) from taking the memory.
inline constexpr qint64 maxTextFileBytes = 64 * 1024 * 1024;

struct WholeFile {
    QByteArray bytes;
    bool exists = false;
};

// The path a chain of symbolic links ends at, also when that last path does not exist yet (a
// link whose file has not been made); the path itself when it is no link. Nothing when the links
// go round in a loop.
std::optional<QString> followLinks(const QString& path);

// What tells one state of a file from another: which file it is, its size and when it was last
// written. A missing file has an empty stamp.
struct FileStamp {
    qint64 device = -1;
    qint64 inode = -1;
    qint64 size = -1;
    qint64 modifiedNs = -1;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
FileStamp fileStamp(const QString& path);

// Opens a file for reading, refusing at once what is no regular file: a FIFO or a device would
// make the reading wait for ever or never end. A failure gives the reason.
Result<void> openRegularFile(QFile& file, const QString& path);

// Whether two paths name the same file (through links too); false when either is missing and
// their paths differ.
bool isSameFile(const QString& a, const QString& b);

// Reads a file whole; a missing file is no failure (exists is false). A file that exists but
// cannot be read fails with the reason. A file of more than maxBytes is not read: the reason
// names the limit and what the file is ("a settings file"). A FIFO, a device or a socket is
// refused without being opened for long (see openRegularFile).
Result<WholeFile> readWholeFile(const QString& path, qint64 maxBytes, const QString& kind);

// Replaces a file with the given bytes: they go to a new file in the same folder, which is
// written out to the disk and then renamed over the old one, so that a failure at any step (a
// full disk included) leaves the previous file whole, and an interruption never leaves half a
// file. The new file keeps the old one's permissions, and its owner and group where the process
// may set them. A link is followed: the file it points at is replaced, or made when it does not
// exist yet; the link stays. The temporary files of earlier saves of the file that were
// interrupted (the program killed) are removed. A failure gives the reason.
Result<void> writeFileAtomically(const QString& path, const QByteArray& bytes);

// The same with the bytes that produce() writes into a device, such as a picture's encoder; false
// from it fails the write (the file is left as it was).
Result<void> writeFileAtomically(const QString& path,
                                 const std::function<bool(QIODevice&)>& produce);

// The system calls of a replacement, which tests swap for failing ones (a device that fails on a
// write, on the flush to the disk, on the close). Each returns 0 or the error number.
struct AtomicWriteCalls {
    std::function<int(int fd, const char* data, qint64 size, qint64* written)> write;
    std::function<int(int fd)> sync;
    std::function<int(int fd)> close;
    std::function<int(const QByteArray& from, const QByteArray& to)> rename;
};
AtomicWriteCalls systemAtomicWriteCalls();
Result<void> writeFileAtomically(const QString& path, const QByteArray& bytes,
                                 const AtomicWriteCalls& calls);
