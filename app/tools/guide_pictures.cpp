// ruvo-guide-pictures SHIPPED_FOLDER OUTPUT_FOLDER
// Paints the pictures of the teacher's guide from the console's real windows, composed as the
// program composes them, on a copy of the shipped settings file and a small drawing made here.
// Run by data/make-guide-pictures.sh on the offscreen platform.

#include "console_program.h"
#include "main_window.h"
#include "preview_window.h"
#include "scrolling_mod.h"
#include "scrolling_mod_configuration.h"
#include "settings_location.h"
#include "translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cstdio>

namespace {

// A house under the sun: straight lines, a circle and a curve, as a class would draw first.
const char* const sampleDrawing = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 160">
  <path d="M 20,150 L 20,80 L 90,30 L 160,80 L 160,150 Z" fill="none" stroke="black"/>
  <rect x="70" y="105" width="30" height="45" fill="none" stroke="black"/>
  <rect x="115" y="95" width="25" height="25" fill="none" stroke="black"/>
  <circle cx="175" cy="25" r="15" fill="none" stroke="black"/>
  <path d="M 0,155 C 60,145 140,165 200,155" fill="none" stroke="black"/>
</svg>
)";

int failures = 0;

void save(QWidget* window, const QString& folder, const QString& name) {
    if (!window) {
        std::fprintf(stderr, "ruvo-guide-pictures: no window for %s\n", qPrintable(name));
        ++failures;
        return;
    }
    window->show();
    QTest::qWait(50);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!window->grab().save(path)) {
        std::fprintf(stderr, "ruvo-guide-pictures: %s cannot be written\n", qPrintable(path));
        ++failures;
    }
}

template <typename T> T* child(QWidget& window, const char* name) {
    return window.findChild<T*>(QLatin1String(name));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The guide is French: so are the windows it shows.
    const FrenchTranslation french;
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: ruvo-guide-pictures SHIPPED_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    const QString shipped = args[1];
    const QString output = args[2];
    QDir().mkpath(output);

    // In a folder of its own, so that the pictures show the drawing's name and not where it lies.
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    const QString settings = QStringLiteral("Ruvo Manager.ini");
    const QString drawing = QStringLiteral("maison.svg");
    if (!QFile::copy(QDir(shipped).filePath(QStringLiteral("Ruvo Manager.ini")), settings)) {
        std::fprintf(stderr, "ruvo-guide-pictures: no settings file in %s\n", qPrintable(shipped));
        return 2;
    }
    QFile svg(drawing);
    if (!svg.open(QIODevice::WriteOnly) || svg.write(sampleDrawing) < 0)
        return 2;
    svg.close();

    SettingsLocation location;
    location.kind = SettingsLocation::Kind::Given;
    location.path = settings;
    ConsoleProgram console(location, shipped);
    console.start();
    Ruvo_Manager& main = console.windows().mainWindow();
    main.showNotice(QString()); // a teacher's console uses no --settings
    child<QLineEdit>(main, "imagePath")->setText(drawing);
    child<QLineEdit>(main, "Size")->setText(QStringLiteral("20"));
    child<QAbstractButton>(main, "Generate_Command_List")->click();
    // The drawing converts on a thread of its own; its card list and preview come after.
    if (!QTest::qWaitFor([&] { return !main.isConverting(); }, 30000))
        return 2;
    QTest::qWait(100);
    save(&main, output, QStringLiteral("fenetre-principale"));
    save(main.preview(), output, QStringLiteral("apercu"));

    child<QAbstractButton>(main, "Calibrate_Ruvo")->click();
    QWidget* calibration = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Calibration"))
            calibration = w;
    save(calibration, output, QStringLiteral("calibration"));
    if (calibration)
        calibration->close();

    Scrolling_Mod& scanning = console.windows().scanning();
    scanning.show();
    child<QAbstractButton>(scanning, "Scrolling_Pause")->click();
    save(&scanning, output, QStringLiteral("defilement"));
    save(&scanning.configuration(), output, QStringLiteral("configuration-defilement"));
    return failures == 0 ? 0 : 1;
}
