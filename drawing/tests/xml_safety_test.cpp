#include "drawing_test_support.h"
#include "sax_reader.h"
#include "svg_file.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

QString parse(const QString& path, SvgFileClass& svg) {
    return parseXmlFile(path, svg).value_or(QString());
}

long peakMemoryKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Writes a file of about the given size: head, then body repeated, then tail.
QString writeRepeated(SvgFiles& files, const QString& name, const QByteArray& head,
                      const QByteArray& body, const QByteArray& tail, qint64 size) {
    const QString path = files.write(name, head);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::Append));
    QByteArray block;
    while (block.size() < 1024 * 1024)
        block += body;
    for (qint64 written = head.size(); written < size; written += block.size())
        f.write(block);
    f.write(tail);
    return path;
}

} // namespace

TEST(XmlSafety, AnEntityBombIsRefused) {
    QByteArray dtd = "<!DOCTYPE svg [\n<!ENTITY a0 \"L 1,1 L 2,2 \">\n";
    for (int i = 1; i <= 12; ++i)
        dtd += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">\n")
                   .arg(i)
                   .arg(i - 1)
                   .toLatin1();
    SvgFiles files;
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
    const QString secret = files.write("secret.txt", "L 9,9");
    const QString dtd = files.write("leak.dtd", "<!ENTITY leak \"L 9,9\">");
    const QString url = QStringLiteral("file://") + files.folder();

    SvgFileClass general;
    const QString error = parse(
        files.write("general.svg", ("<!DOCTYPE svg [<!ENTITY ext SYSTEM \"" + url +
                                    "/secret.txt\">]>\n<svg>&ext;<path d=\"M 0,0 L 1,1\"/></svg>")
                                       .toUtf8()),
        general);
    EXPECT_TRUE(error.contains("external entit")) << error.toStdString();

    SvgFileClass inAttribute;
    EXPECT_FALSE(parse(files.write("attribute.svg",
                                   ("<!DOCTYPE svg [<!ENTITY ext SYSTEM \"" + url +
                                    "/secret.txt\">]>\n<svg><path d=\"M 0,0 &ext;\"/></svg>")
                                       .toUtf8()),
                       inAttribute)
                     .isEmpty());
    EXPECT_TRUE(inAttribute.lineList.empty());

    // Neither an external subset nor an external parameter entity is read: their declarations
    // stay unknown.
    for (const QByteArray& doctype :
         {"<!DOCTYPE svg SYSTEM \"" + url.toUtf8() + "/leak.dtd\">",
          "<!DOCTYPE svg [<!ENTITY % p SYSTEM \"" + url.toUtf8() + "/leak.dtd\"> %p;]>"}) {
        SvgFileClass svg;
        parse(files.write("param.svg", doctype + "\n<svg><path d=\"M 0,0 L 1,1\"/>"
                                                 "<path d=\"&leak;\"/></svg>"),
              svg);
        for (const LineRef& l : svg.lineList)
            EXPECT_NE(l->x2, 9) << doctype.toStdString();
    }
    Q_UNUSED(secret);
    Q_UNUSED(dtd);
}

TEST(XmlSafety, DeeplyNestedDocumentsAreReadOrRefused) {
    SvgFiles files;
    const auto nested = [&](int depth) {
        const QByteArray doc = "<svg>" + QByteArray("<g>").repeated(depth) +
                               "<path d=\"M 0,0 L 1,1\"/>" + QByteArray("</g>").repeated(depth) +
                               "</svg>";
        return files.write("deep.svg", doc);
    };
    SvgFileClass deep;
    EXPECT_EQ(parse(nested(100000), deep), QString());
    EXPECT_EQ(deep.lineList.size(), 1u);

    // Each open element costs the parser memory: a file of nothing but start tags would take
    // gigabytes.
    const QString path = writeRepeated(files, "deeper.svg", "<svg>", "<g>", "", 15 * 1024 * 1024);
    SvgFileClass tooDeep;
    const long before = peakMemoryKiB();
    EXPECT_EQ(parse(path, tooDeep),
              QStringLiteral("its elements are nested more than 200000 deep (line 1)"));
    EXPECT_LT(peakMemoryKiB() - before, 100 * 1024);
}

TEST(XmlSafety, AFiftyMegabyteFileIsStreamed) {
    SvgFiles files;
    const qint64 size = 50 * 1024 * 1024;
    const QString path = writeRepeated(files, "big.svg", "<svg>\n",
                                       "<g><path d=\"M 1,1 m 2,2\"/><!-- note --></g>\n",
                                       "<path d=\"M 0,0 L 1,1\"/></svg>\n", size);
    const long before = peakMemoryKiB();
    SvgFileClass svg;
    EXPECT_EQ(parse(path, svg), QString());
    EXPECT_EQ(svg.lineList.size(), 1u);
    EXPECT_LT(peakMemoryKiB() - before, 20 * 1024) << "the file is not held in memory";
}

TEST(XmlSafety, AFiftyMegabytePathIsRefusedAtTheSegmentLimit) {
    SvgFiles files;
    const QString path = writeRepeated(files, "long.svg", "<svg><path d=\"M 0,0", " L 1,1 L 0,0",
                                       "\"/></svg>", 50 * 1024 * 1024);
    SvgFileClass svg;
    EXPECT_EQ(parse(path, svg),
              QStringLiteral("the drawing has more than 32,767 segments, the most that can be "
                             "converted"));
}
