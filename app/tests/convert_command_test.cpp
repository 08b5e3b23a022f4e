#include "test_settings.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program with the settings file and a French locale for its numbers.
Outcome convert(const TestSettings& settings, QStringList args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "fr_FR.UTF-8");
    env.insert("LANG", "fr_FR.UTF-8");
    p.setProcessEnvironment(env);
    args.prepend("convert");
    args << "--settings" << settings.path();
    p.start(RUVO_MANAGER_PATH, args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(ConvertCommand, PrintsTheCardListOrTheBytesOfTheTransmission) {
    TestSettings settings({{"transformation", "size", "24,7487373415292"}});
    QTemporaryDir dir;
    const QString svg = dir.filePath("diagonal.svg");
    writeFileBytes(svg, "<svg><path d=\"M 0,0 L 1,-1\"/></svg>");

    const Outcome report = convert(settings, {svg, "--no-corrections"});
    EXPECT_EQ(report.exitCode, 0) << report.err.toStdString();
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

    const Outcome bytes = convert(settings, {svg, "--bytes", "--no-corrections", "--size", "2,5"});
    EXPECT_EQ(bytes.exitCode, 0) << bytes.err.toStdString();
    QStringList codes;
    for (const char* name :
         {"OUBLIE", "APPRENDS", "L_C", "TG_45", "B_C", "AV_1", "AV_1", "AV_1", "AV_1", "L_C"})
        codes.append(QString::number(TestSettings::codeOf(name)));
    EXPECT_EQ(bytes.out, codes.join('\n') + '\n');
}

TEST(ConvertCommand, ReportsErrorsOnStandardError) {
    TestSettings settings;
    QTemporaryDir dir;
    const QString svg = dir.filePath("broken.svg");
    writeFileBytes(svg, "<svg><path d=\"M 0,0 L 1\"/></svg>");
    const QString good = dir.filePath("good.svg");
    writeFileBytes(good, "<svg><path d=\"M 0,0 L 1,1\"/></svg>");
    const struct {
        QStringList args;
        QString says;
    } cases[] = {
        {{svg}, "path 1 (line 1): \"L 1\" is not a valid coordinate pair"},
        {{good, "--size", "grand"}, "the size \"grand\" is not a number"},
        {{dir.filePath("none.svg")}, "cannot be read"},
        {{}, "missing argument"},
        {{svg, "--colour"}, "colour"},
    };
    for (const auto& c : cases) {
        const Outcome r = convert(settings, c.args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
}
