/*
 * Checks that the drawing reader withstands hostile XML: entity bombs, external entities and DTDs,
 * very deep nesting, and very large files and paths. Parse tests run parseXmlFile into an
 * SvgFileClass and compare the error text and the lines kept. Memory tests run the program's
 * convert command in a child process and compare its peak memory with that of a tiny drawing, so
 * the difference belongs to the file alone. writeRepeated builds the large inputs on disk in
 * blocks of about a megabyte, so the test itself does not hold them.
 */
#include "drawing_test_support.h"
#include "sax_reader.h"
#include "svg_file.h"

#include "test_settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Keeps only the error text; the tests treat an empty string as a file read, and svg keeps
// whatever was collected either way.
QString parse(const QString& path, SvgFileClass& svg) {
    return parseXmlFile(path, svg).error();
}

// exitCode stays -1 when the child could not be started or waited for, or did not exit normally.
struct Conversion {
    int exitCode = -1;
    QString errors;   // what it wrote on standard error
    long peakKiB = 0; // the most memory it held at once
};

// Converts the drawing with the program's convert command, in a process of its own whose peak
// resident memory is that of this conversion alone.
Conversion convertInOwnProcess(const QString& drawing, const char* reader = "auto") {
    // settings and dir must outlive the child, which reads the settings path and writes errors.txt
    // inside dir; dir also keeps the errors file until it has been read back.
    const TestSettings settings;
    QTemporaryDir dir;
    // The byte arrays keep the 8-bit strings alive for argv's raw pointers until the spawn.
    const QByteArray errorsPath = dir.filePath("errors.txt").toLocal8Bit();
    const QByteArray program = RUVO_MANAGER_PATH;
    const QByteArray drawingPath = drawing.toLocal8Bit();
    const QByteArray settingsPath = settings.path().toLocal8Bit();
    // argv must end with nullptr for posix_spawn; reader defaults to "auto", and a test can force
    // "strict".
    const char* argv[] = {program.constData(),
                          "convert",
                          drawingPath.constData(),
                          "--settings",
                          settingsPath.constData(),
                          "--reader",
                          reader,
                          nullptr};

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Standard output is discarded; standard error goes to errors.txt, created or truncated,
    // readable only by the owner.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errorsPath.constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno, hence strerror(spawned) below;
    // it does no PATH search, so argv[0] must be a path.
    const int spawned =
        posix_spawn(&pid, argv[0], &files, nullptr, const_cast<char**>(argv), environ);
    // posix_spawn has used the actions by the time it returns, so they are released whether it
    // succeeded or not.
    posix_spawn_file_actions_destroy(&files);
    Conversion c;
    if (spawned != 0) {
        // ADD_FAILURE fails the test but lets it go on; the default Conversion then also fails the
        // exit-code checks.
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
        return c;
    }
    int status = 0;
    rusage usage{};
    // wait4 reaps this child and fills usage with that child's own resources, so ru_maxrss is this
    // conversion's peak, not the largest over every child the test has waited for.
    if (wait4(pid, &status, 0, &usage) != pid) {
        ADD_FAILURE() << "cannot wait for the conversion";
        return c;
    }
    // A child killed by a signal, for example when out of memory, has no exit status and gives -1.
    c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after the child has exited, so the file is complete.
    c.errors = QString::fromUtf8(readFileBytes(QString::fromLocal8Bit(errorsPath)));
    c.peakKiB = usage.ru_maxrss;
    return c;
}

// Writes a file of about the given size: head, then body repeated, then tail.
QString writeRepeated(SvgFiles& files, const QString& name, const QByteArray& head,
                      const QByteArray& body, const QByteArray& tail, qint64 size) {
    // files.write creates the file holding head; the body and tail are appended after it.
    const QString path = files.write(name, head);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::Append));
    QByteArray block;
    // The body is repeated into one block of at least 1 MiB so the file takes few writes: "<g>" (3
    // bytes) becomes 349,526 copies, 1,048,578 bytes.
    while (block.size() < 1024 * 1024)
        block += body;
    // Whole blocks go out until head plus blocks reach size, then the tail is added, so the file
    // can exceed size: 15 MiB of "<g>" after "<svg>" takes 15 blocks, 15,728,675 bytes, about 5.2
    // million start tags.
    for (qint64 written = head.size(); written < size; written += block.size())
        f.write(block);
    f.write(tail);
    return path;
}

} // namespace

// a0 is a 12-byte path text and each later entity is eight copies of the one before, so a12 would
// expand to 8^12, about 68.7 billion copies of a0; the reader must refuse it rather than build it.
TEST(XmlSafety, AnEntityBombIsRefused) {
    QByteArray dtd = "<!DOCTYPE svg [\n<!ENTITY a0 \"L 1,1 L 2,2 \">\n";
    for (int i = 1; i <= 12; ++i)
        dtd += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">\n")
                   .arg(i)
                   .arg(i - 1)
                   .toLatin1();
    SvgFiles files;
    // The bomb is tried both in an attribute and in element text; either must be refused and leave
    // no lines.
    for (const QByteArray& use : {QByteArray("<svg><path d=\"&a12;\"/></svg>"),
                                  QByteArray("<svg><title>&a12;</title></svg>")}) {
        SvgFileClass svg;
        const QString error = parse(files.write("bomb.svg", dtd + "]>\n" + use), svg);
        EXPECT_TRUE(error.contains("entities expand too much")) << error.toStdString();
        EXPECT_TRUE(svg.lineList.empty());
    }
}

TEST(XmlSafety, ExternalEntitiesAndDtdsAreNotLoaded) {
    SvgFiles files;
    // Both files hold path data, so any line parsed from them would show that an external resource
    // was read.
    const QString secret = files.write("secret.txt", "L 9,9");
    const QString dtd = files.write("leak.dtd", "<!ENTITY leak \"L 9,9\">");
    const QString url = QStringLiteral("file://") + files.folder();

    SvgFileClass general;
    // An external general entity in content must be refused with a message naming external
    // entities.
    const QString error = parse(
        files.write("general.svg", ("<!DOCTYPE svg [<!ENTITY ext SYSTEM \"" + url +
                                    "/secret.txt\">]>\n<svg>&ext;<path d=\"M 0,0 L 1,1\"/></svg>")
                                       .toUtf8()),
        general);
    EXPECT_TRUE(error.contains("external entit")) << error.toStdString();

    SvgFileClass inAttribute;
    // In an attribute only some error and no lines are required, not a particular message.
    EXPECT_FALSE(parse(files.write("attribute.svg",
                                   ("<!DOCTYPE svg [<!ENTITY ext SYSTEM \"" + url +
                                    "/secret.txt\">]>\n<svg><path d=\"M 0,0 &ext;\"/></svg>")
                                       .toUtf8()),
                       inAttribute)
                     .isEmpty());
    EXPECT_TRUE(inAttribute.lineList.empty());

    // Neither an external subset nor an external parameter entity is read: their declarations
    // stay unknown, and the path that uses one is refused.
    for (const QByteArray& doctype :
         {"<!DOCTYPE svg SYSTEM \"" + url.toUtf8() + "/leak.dtd\">",
          "<!DOCTYPE svg [<!ENTITY % p SYSTEM \"" + url.toUtf8() + "/leak.dtd\"> %p;]>"}) {
        SvgFileClass svg;
        EXPECT_EQ(parse(files.write("param.svg", doctype + "\n<svg><path d=\"M 0,0 L 1,1\"/>"
                                                           "<path d=\"&leak;\"/></svg>"),
                        svg),
                  "path 2 (line 2): its data uses the entity \"leak\", which the drawing does not "
                  "declare (declarations in an external DTD are not read)")
            << doctype.toStdString();
        EXPECT_EQ(svg.lineList.size(), 1u);
    }
    Q_UNUSED(secret);
    Q_UNUSED(dtd);
}

TEST(XmlSafety, DeeplyNestedDocumentsAreReadOrRefused) {
    SvgFiles files;
    // Each call rewrites deep.svg, so a returned path holds only until the next call; the
    // 100,000-deep file is parsed before nested(1) replaces it.
    const auto nested = [&](int depth) {
        const QByteArray doc = "<svg>" + QByteArray("<g>").repeated(depth) +
                               "<path d=\"M 0,0 L 1,1\"/>" + QByteArray("</g>").repeated(depth) +
                               "</svg>";
        return files.write("deep.svg", doc);
    };
    SvgFileClass deep;
    // 100,000 levels lies within the 200,000 limit named by the refusal below, so the file is read
    // and its one path kept.
    EXPECT_EQ(parse(nested(100000), deep), QString());
    EXPECT_EQ(deep.lineList.size(), 1u);

    // Each open element costs the parser memory: a file of nothing but start tags would take
    // gigabytes.
    const QString path = writeRepeated(files, "deeper.svg", "<svg>", "<g>", "", 15 * 1024 * 1024);
    SvgFileClass tooDeep;
    EXPECT_EQ(parse(path, tooDeep),
              QStringLiteral("its elements are nested more than 200000 deep (line 1)"));

    // The one-level drawing gives the baseline; the refusal may use at most 100 MiB (100 * 1024
    // KiB) more.
    const Conversion small = convertInOwnProcess(nested(1));
    EXPECT_EQ(small.exitCode, 0) << small.errors.toStdString();
    const Conversion refused = convertInOwnProcess(path);
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.errors.contains("nested more than 200000 deep"))
        << refused.errors.toStdString();
    EXPECT_LT(refused.peakKiB - small.peakKiB, 100 * 1024);
}

TEST(XmlSafety, AThirtyMegabyteFileIsStreamed) {
    SvgFiles files;
    const qint64 size = 30 * 1024 * 1024; // just within the limit of a drawing file
    // Only the tail's path is expected to yield a line, so the lines come to 1; the repeated
    // groups of moves and comments fill the file to its size.
    const QString path = writeRepeated(files, "big.svg", "<svg>\n",
                                       "<g><path d=\"M 1,1 m 2,2\"/><!-- note --></g>\n",
                                       "<path d=\"M 0,0 L 1,1\"/></svg>\n", size);
    SvgFileClass svg;
    EXPECT_EQ(parse(path, svg), QString());
    EXPECT_EQ(svg.lineList.size(), 1u);

    const Conversion small = convertInOwnProcess(files.drawing("small.svg", {"M 0,0 L 1,1"}));
    EXPECT_EQ(small.exitCode, 0) << small.errors.toStdString();
    // With the strict reader forced, the 30 MiB file must convert within 20 MiB of the baseline.
    const Conversion big = convertInOwnProcess(path, "strict");
    EXPECT_EQ(big.exitCode, 0) << big.errors.toStdString();
    // A peak of 0 would mean no measure, making the differences below meaningless.
    EXPECT_GT(small.peakKiB, 0);
    EXPECT_LT(big.peakKiB - small.peakKiB, 20 * 1024) << "the file is not held in memory";

    // Its relative moves send it to the full reader, which holds its copy of the drawing: the
    // copy stops at a bound instead of growing with the file.
    const Conversion full = convertInOwnProcess(path);
    EXPECT_NE(full.exitCode, 0);
    EXPECT_TRUE(full.errors.contains("more than 200000 elements to draw"))
        << full.errors.toStdString();
    // The bounded copy may cost up to 300 MiB over the baseline.
    EXPECT_LT(full.peakKiB - small.peakKiB, 300 * 1024);
}

TEST(XmlSafety, ASevenMegabytePathIsRefusedAtTheSegmentLimit) {
    SvgFiles files;
    // The head takes 19 bytes and each 12-byte repeat adds two segments; 7 blocks of 87,382
    // repeats give 1,223,348 segments, far past the limit in the message.
    const QString path = writeRepeated(files, "long.svg", "<svg><path d=\"M 0,0", " L 1,1 L 0,0",
                                       "\"/></svg>", 7 * 1024 * 1024);
    SvgFileClass svg;
    EXPECT_EQ(parse(path, svg),
              QStringLiteral("the drawing has more than 32,767 segments, the most that can be "
                             "converted"));
}
