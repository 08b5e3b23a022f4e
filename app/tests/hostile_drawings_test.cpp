// Drawing files made to hurt: each is converted by the program as a user runs it, in a process
// whose memory is bounded, and must end with its message instead of taking the machine.

#include "test_settings.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool boundedMemory = false; // the sanitizer reserves more address space than this
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool boundedMemory = false;
#else
constexpr bool boundedMemory = true;
#endif
#else
constexpr bool boundedMemory = true;
#endif

// The address space of the converting process: the program itself takes about a third of it.
constexpr rlim_t memoryLimit = rlim_t(1) << 30;

QByteArray repeated(const QByteArray& piece, qint64 bytes) {
    return piece.repeated(static_cast<qsizetype>(bytes / piece.size() + 1));
}

struct Hostile {
    const char* name;
    std::function<void(const QString& path)> make;
    // A part of the message on standard error; empty: the conversion may go through or be
    // refused, as long as it ends in bounds.
    QString message;
};

void write(const QString& path, const QByteArray& bytes) {
    writeFileBytes(path, bytes);
}

TEST(HostileDrawings, EndWithTheirMessageWithinBoundedMemory) {
    const TestSettings settings;
    const QTemporaryDir dir;
    const qint64 mib = 1024 * 1024;
    const Hostile cases[] = {
        {"larger than the limit",
         [&](const QString& p) {
             write(p, "<svg>");
             QFile f(p);
             ASSERT_TRUE(f.resize(40 * mib));
         },
         "the file is larger than 32 MiB, the most a drawing file may hold"},
        {"one path of 9 MiB",
         [](const QString& p) {
             write(p, "<svg><path d=\"M 0,0" + repeated(" l 1,0", 9 * mib) + "\"/></svg>");
         },
         "the attribute d of the element <path> at line 1 is longer than 8 MiB"},
        {"a style sheet of 2 MiB",
         [](const QString& p) {
             write(p, "<svg><style>" + repeated(".a{stroke:red}", 2 * mib) +
                          "</style><path d=\"M 0,0 L 10,10\"/></svg>");
         },
         "the text of the element <style> at line 1 is longer than 1 MiB"},
        {"a style sheet of 2 MiB in pieces between comments",
         [](const QString& p) {
             write(p,
                   "<svg><style>" + repeated(".a{stroke:red}<!---->", 2 * mib) + "</style></svg>");
         },
         "the text of the element <style> at line 1 is longer than 1 MiB"},
        {"style sheets of 1.2 MB together, the last hiding the path from the strict reader",
         [](const QString& p) {
             const QByteArray sheet =
                 "<style>" + repeated(".a{stroke:red}", 400000).left(400000) + "</style>";
             write(p, "<svg>" + sheet.repeated(3) + "<style>path{display:none}</style>" +
                          "<path d=\"M 0,0 L 10,10\"/></svg>");
         },
         "its style sheets are longer than 1 MiB together"},
        {"a comment of 17 MiB",
         [](const QString& p) { write(p, "<svg><!--" + repeated("x", 17 * mib) + "--></svg>"); },
         "it holds a tag, a comment or a declaration longer than 16 MiB"},
        {"nested 250,000 deep",
         [](const QString& p) {
             write(p, "<svg>" + repeated("<g>", 3 * 250000).left(3 * 250000) +
                          repeated("</g>", 4 * 250000).left(4 * 250000) + "</svg>");
         },
         "nested more than"},
        {"a FIFO",
         [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         "it is a FIFO (a named pipe), not a file"},
        // Within the limits, as large as they allow: bounded all the same.
        {"one path of 7.9 MiB of relative lines",
         [](const QString& p) {
             write(p, "<svg><path d=\"M 0,0" + repeated(" l 1,1", 79 * mib / 10) + "\"/></svg>");
         },
         {}},
        {"a style sheet of 1,000,000 bytes",
         [](const QString& p) {
             write(p, "<svg><style>" + repeated(".a{stroke:red}", 1000000).left(1000000) +
                          "</style><path class=\"a\" d=\"M 0,0 L 10,10\"/></svg>");
         },
         {}},
        {"31 MiB of small paths",
         [](const QString& p) {
             write(p, "<svg>" + repeated("<path d=\"M 0,0 L 10,10\"/>", 31 * mib) + "</svg>");
         },
         {}},
    };
    int n = 0;
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString("hostile%1.svg").arg(++n));
        c.make(path);
        QProcess process;
        process.setChildProcessModifier([] {
            if (boundedMemory) {
                const rlimit limit{memoryLimit, memoryLimit};
                ::setrlimit(RLIMIT_AS, &limit);
            }
        });
        process.start(QStringLiteral(RUVO_MANAGER_PATH),
                      {"convert", path, "--settings", settings.path()});
        ASSERT_TRUE(process.waitForStarted());
        // Far beyond what any case takes: only a conversion that never ends is stopped here.
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "did not end";
            continue;
        }
        const QString error = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << error.toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(process.exitCode(), 2);
            EXPECT_TRUE(error.startsWith("ruvo-manager: \"" + path + "\": "))
                << error.toStdString();
            EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
        } else {
            EXPECT_TRUE(process.exitCode() == 0 || error.startsWith("ruvo-manager: "))
                << error.toStdString();
        }
    }
}

} // namespace
