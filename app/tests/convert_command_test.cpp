/*
 * These tests run the program's convert command as a separate process on small SVG drawings
 * written into a temporary folder, each time with a settings file. They check its exit code,
 * standard output and standard error. One helper fixes the locale environment, starts the process
 * and gathers the three results. Each test changes only the command-line options (reader, layers,
 * size, hidden lines, bytes, estimate) and compares the text, or scans the written preview image
 * for exact pixel colours.
 */
#include "test_settings.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The three results of one run; convert fills every field from the finished process.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program with the settings file and a French locale for its numbers; its messages stay
// in the source texts' English, which these tests read.
Outcome convert(const TestSettings& settings, QStringList args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL would override both LANG and LC_MESSAGES, so it must go for the two settings below to
    // take effect.
    env.remove("LC_ALL");
    env.insert("LANG", "fr_FR.UTF-8");
    env.insert("LC_MESSAGES", "C");
    p.setProcessEnvironment(env);
    args.prepend("convert");
    // The settings option is appended after the caller's arguments, so every case, including those
    // with no file given, reads the test's settings.
    args << "--settings" << settings.path();
    p.start(RUVO_MANAGER_PATH, args);
    // A timeout is only recorded as a failure; whatever the process wrote is still read and
    // returned.
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(ConvertCommand, PrintsTheCardListOrTheBytesOfTheTransmission) {
    // The size uses a decimal comma, as the French locale reads numbers; 24.7487… × √2 ≈ 35, which
    // makes the unit diagonal below come out as the 35 cm in the listing.
    TestSettings settings({{"transformation", "size", "24,7487373415292"}});
    QTemporaryDir dir;
    const QString svg = dir.filePath("diagonal.svg");
    // The path goes from 0,0 to 1,-1, up and to the right, which gives the 45° left turn in the
    // expected listing.
    writeFileBytes(svg, "<svg><path d=\"M 0,0 L 1,-1\"/></svg>");

    const Outcome report = convert(settings, {svg, "--no-corrections"});
    EXPECT_EQ(report.exitCode, 0) << report.err.toStdString();
    // The 35 is split greedily into cards, 20 + 10 + five times 1; counting TG_45 and B_C gives
    // the 9 commands.
    EXPECT_EQ(report.out, QStringLiteral("Liste des cartes à insèrer pour tracer :\n"
                                         "\"%1\"\n"
                                         "_____________________________\n"
                                         "\n"
                                         "Tourner gauche 45, crayon levé:\n"
                                         "TG_45 (45)\n"
                                         "B_C\n"
                                         "Avancer 35, crayon baissé:\n"
                                         "AV_20 (20)\n"
                                         "AV_10 (10)\n"
                                         "AV_1 (1)\nAV_1 (1)\nAV_1 (1)\nAV_1 (1)\nAV_1 (1)\n"
                                         "\n"
                                         "_____________________________\n"
                                         "9 commandes\n"
                                         "35 cm de translation\n"
                                         "45 ° de rotation\n")
                              .arg(svg));

    // With size 2.5 the diagonal is about 3.54 and comes out as four AV_1; the expected bytes put
    // OUBLIE, APPRENDS and L_C before the cards and L_C after them.
    const Outcome bytes = convert(settings, {svg, "--bytes", "--no-corrections", "--size", "2,5"});
    EXPECT_EQ(bytes.exitCode, 0) << bytes.err.toStdString();
    QStringList codes;
    for (const char* name :
         {"OUBLIE", "APPRENDS", "L_C", "TG_45", "B_C", "AV_1", "AV_1", "AV_1", "AV_1", "L_C"})
        codes.append(QString::number(TestSettings::codeOf(name)));
    EXPECT_EQ(bytes.out, codes.join('\n') + '\n');

    // Thirteen bytes paced by 100 ms and OUBLIE's 300: 1.6 s, shown rounded up; the robot then
    // runs AV_20, AV_10 and five AV_1.
    settings.set("runningTime", "OUBLIE", "300");
    settings.set("runningTime", "AV_20", "2000");
    settings.set("runningTime", "AV_10", "1000");
    settings.set("runningTime", "AV_1", "200");
    const Outcome estimate = convert(settings, {svg, "--estimate", "--no-corrections"});
    EXPECT_EQ(estimate.exitCode, 0) << estimate.err.toStdString();
    // The robot time is 2000 + 1000 + 5 × 200 = 4000 ms, shown as 4 s; the 13 bytes are the 9
    // cards plus OUBLIE, APPRENDS and two L_C.
    EXPECT_EQ(estimate.out, "Cards: 9\nBytes: 13\nSend time: 2 s\nRobot time: 4 s\n");
}

TEST(ConvertCommand, ReportsErrorsOnStandardError) {
    TestSettings settings;
    QTemporaryDir dir;
    const QString svg = dir.filePath("broken.svg");
    // "L 1" gives only one coordinate, which is the fault both readers must report.
    writeFileBytes(svg, "<svg><path d=\"M 0,0 L 1\"/></svg>");
    const QString good = dir.filePath("good.svg");
    writeFileBytes(good, "<svg><path d=\"M 0,0 L 1,1\"/></svg>");
    const struct {
        QStringList args;
        QString says;
    } cases[] = {
        {{svg}, "the <path> at line 1 cannot be read: its data \"L\" needs 2 numbers"},
        {{svg, "--reader", "strict"}, "path 1 (line 1): \"L 1\" is not a valid coordinate pair"},
        {{good, "--reader", "clever"}, "the reader \"clever\" is not one of auto, strict, full"},
        {{good, "--preview", "p.png", "--layers", "image,ink"},
         "the layer \"ink\" is not one of image, real, pen-up"},
        {{good, "--layers", "image"}, "--layers needs --preview"},
        {{good, "--size", "grand"}, "the size \"grand\" is not a number"},
        {{dir.filePath("none.svg")}, "cannot be read"},
        {{}, "missing argument"},
        {{svg, "--colour"}, "colour"},
    };
    for (const auto& c : cases) {
        const Outcome r = convert(settings, c.args);
        EXPECT_NE(r.exitCode, 0);
        // A failed run must write nothing to standard output; only standard error carries the
        // message.
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
}

TEST(ConvertCommand, ThePreviewShowsTheLayersAsked) {
    TestSettings settings;
    QTemporaryDir dir;
    const QString svg = dir.filePath("l.svg");
    writeFileBytes(svg, "<svg><path d=\"M 0,0 L 100,0 L 100,50\"/></svg>");
    const QColor black(0, 0, 0), red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    const struct {
        const char* layers; // nothing: the option left out
        QList<QColor> shown;
        QList<QColor> hidden;
    } cases[] = {
        {nullptr, {red, green, blue}, {}}, // the planned lines lie under the real path
        {"image", {black, blue}, {red, green}},
        {"real,pen-up", {red, green, blue}, {black}},
        {"", {blue}, {black, red, green}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layers ? c.layers : "(none)");
        const QString png = dir.filePath("preview.png");
        // Every case writes the same PNG path, so each run replaces the image the previous case
        // left.
        QStringList args = {svg, "--size", "20", "--no-corrections", "--preview", png};
        if (c.layers)
            args << "--layers" << c.layers;
        const Outcome r = convert(settings, args);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QImage image(png);
        ASSERT_FALSE(image.isNull());
        // Colours are compared as exact pixel values, so only pixels of exactly these colours
        // count.
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        for (const QColor& colour : c.shown)
            EXPECT_TRUE(colours.contains(colour.rgb())) << colour.name().toStdString();
        for (const QColor& colour : c.hidden)
            EXPECT_FALSE(colours.contains(colour.rgb())) << colour.name().toStdString();
    }
}

TEST(ConvertCommand, TheReaderCanBeChosen) {
    TestSettings settings;
    QTemporaryDir dir;
    const QString svg = dir.filePath("h.svg");
    writeFileBytes(svg, "<svg><path d=\"M 0,0 L 100,0\"/><path d=\"M 0,50 h 100\"/></svg>");
    const struct {
        const char* reader;
        const char* commands; // the card count: the strict reader passes over the relative line
        bool namedFull;
    } cases[] = {
        {"auto", "\n12 commandes\n", true},
        {"full", "\n12 commandes\n", true},
        {"strict", "\n2 commandes\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reader);
        const Outcome r =
            convert(settings, {svg, "--size", "10", "--no-corrections", "--reader", c.reader});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(c.commands)) << r.out.toStdString();
        // The auto reader names the full reader in its output here, as the full reader does; the
        // strict one does not.
        EXPECT_EQ(r.out.contains(QString::fromUtf8("\nLu par le lecteur complet\n")), c.namedFull);
    }
}

TEST(ConvertCommand, ADrawingWithoutCardsIsSaidSoWhateverIsPrinted) {
    TestSettings settings;
    QTemporaryDir dir;
    // Two lines of 3 mm at 30 cm, each too short for the robot's steps, for the strict reader;
    // for the full one, two squares far apart that each shrink to a point.
    const QString svg = dir.filePath("dots.svg");
    writeFileBytes(svg, "<svg><path d=\"M 0,0 L 1,0\"/><path d=\"M 99,99 L 100,100\"/></svg>");
    const QString squares = dir.filePath("squares.svg");
    writeFileBytes(squares, "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1000 1000\">"
                            "<rect width=\"1\" height=\"1\" fill=\"none\" stroke=\"black\"/>"
                            "<rect x=\"800\" y=\"500\" width=\"1\" height=\"1\" "
                            "fill=\"none\" stroke=\"black\"/></svg>");
    for (const QString& file : {svg, squares})
        for (const QStringList& extra :
             {QStringList(), QStringList{"--estimate"}, QStringList{"--bytes"}}) {
            // Every output mode, whether the plain listing, estimate or bytes, must fail with exit
            // code 2 and the same message.
            const Outcome r = convert(settings, QStringList{file, "--size", "10"} + extra);
            EXPECT_EQ(r.exitCode, 2) << extra.join(' ').toStdString();
            EXPECT_TRUE(r.err.contains("the drawing gives no card at this size"))
                << r.err.toStdString();
            EXPECT_FALSE(r.err.contains("nothing was sent")) << r.err.toStdString();
        }
}

TEST(ConvertCommand, HiddenLinesAreRemovedUnlessKept) {
    TestSettings settings;
    QTemporaryDir dir;
    const QString svg = dir.filePath("covered.svg");
    writeFileBytes(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">"
                        "<path d=\"M 0 50 H 100\" stroke=\"black\"/>"
                        "<rect x=\"30\" y=\"30\" width=\"40\" height=\"40\"/></svg>");
    const auto commands = [&](const QStringList& extra) {
        const Outcome r = convert(settings, QStringList{svg, "--size", "30"} + extra);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The output ends with a newline, so the last section is empty; the fourth from the end is
        // the "N commandes" line, for example "12 commandes".
        return r.out.section('\n', -4, -4);
    };
    // Leaving the option out must give the same card count as asking for removal.
    EXPECT_EQ(commands({}), commands({"--hidden-lines", "remove"}));
    EXPECT_NE(commands({}), commands({"--hidden-lines", "keep"}));
    const Outcome wrong = convert(settings, {svg, "--hidden-lines", "maybe"});
    // An unknown choice fails with exit code 2, the same code as a drawing without cards.
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.contains("the choice \"maybe\" for hidden lines is not one of keep, "
                                   "remove"))
        << wrong.err.toStdString();
}
