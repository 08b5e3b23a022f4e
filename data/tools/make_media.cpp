// Makes the pictures of the media folder and lists what its sounds must say, from the settings
// file that names them. data/make-media.sh runs it.
//
//   ruvo-media-maker pictures SETTINGS MEDIA_FOLDER   paints MEDIA_FOLDER/image/*.bmp
//   ruvo-media-maker speech SETTINGS                  prints "sound file<TAB>French text" lines
//                                                     for MEDIA_FOLDER/son/*.wav
//   ruvo-media-maker icon ICON_FOLDER                 draws the program's icon into an icon
//                                                     theme's folders: hicolor/scalable/apps/
//                                                     ruvo-manager.svg and hicolor/NxN/apps/
//                                                     ruvo-manager.png

#include "card_names.h"
#include "card_pictures.h"
#include "ini_file.h"
#include "rle8_bitmap.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QTextStream>

#include <functional>
#include <stdexcept>

namespace {

const QString otherCards = QStringLiteral("Autres");

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

// The categories the scanning mode may show: those of the cards, in catalogue order, and the
// one that gathers the cards without a category.
QStringList categoryNames(const IniFile& ini) {
    QStringList names;
    for (const QString& card : allCardNames()) {
        const QString name = ini.value(QStringLiteral("category"), card, QString());
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    if (!names.contains(otherCards))
        names.append(otherCards);
    return names;
}

// A card's media base name from the settings file; a card without one is an error.
QString mediaName(const IniFile& ini, const QString& section, const QString& card) {
    const QString name = ini.value(section, card, QString());
    if (name.isEmpty())
        throw std::runtime_error(QStringLiteral("card %1 has no name in section [%2] of %3")
                                     .arg(card, section, ini.path())
                                     .toStdString());
    return name;
}

// Writes the picture as a compressed bitmap and reads it back: the file must give the same
// pixels through Qt's own reader.
qint64 writePicture(const QImage& picture, const QString& path) {
    const QImage indexed = toIndexed8(picture, 64);
    const QByteArray bytes = encodeRle8Bitmap(indexed);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error(
            QStringLiteral("cannot write %1: %2").arg(path, f.errorString()).toStdString());
    f.close();
    const QImage back(path);
    if (back.isNull() || back.size() != indexed.size() ||
        back.convertToFormat(QImage::Format_RGB32) != indexed.convertToFormat(QImage::Format_RGB32))
        throw std::runtime_error(
            QStringLiteral("%1 does not read back as written").arg(path).toStdString());
    return bytes.size();
}

int makePictures(const IniFile& ini, const QString& mediaFolder) {
    const QDir folder(QDir(mediaFolder).filePath(QStringLiteral("image")));
    if (!QDir().mkpath(folder.path()))
        throw std::runtime_error(
            QStringLiteral("cannot create %1").arg(folder.path()).toStdString());
    qint64 total = 0;
    int count = 0;
    const auto write = [&](const QImage& picture, const QString& base) {
        total += writePicture(picture, folder.filePath(base + QStringLiteral(".bmp")));
        ++count;
    };
    for (const QString& card : allCardNames())
        write(paintCardPicture(card), mediaName(ini, QStringLiteral("picture"), card));
    for (const QString& category : categoryNames(ini))
        write(paintCategoryPicture(category), QStringLiteral("categorie ") + category);
    write(paintCategoryPicture(QString()), QStringLiteral("categorie"));
    // "-" rather than a blank: no category name can give this file's name.
    write(paintCategoryBackground(), QStringLiteral("categorie-fond"));
    out() << count << " pictures, " << total / 1024 << " KB in " << folder.path() << Qt::endl;
    return 0;
}

// The text as the speech synthesiser should say it: numbers with their units spelt out.
QString spoken(QString text) {
    static const QRegularExpression number(QStringLiteral("n°\\s*(\\d+)"));
    static const QRegularExpression degrees(QStringLiteral("(\\d+)\\s*°"));
    static const QRegularExpression plus(QStringLiteral("\\s\\+$"));
    static const QRegularExpression minus(QStringLiteral("\\s[-\u2212]$"));
    text.replace(number, QStringLiteral("numéro \\1"));
    text.replace(degrees, QStringLiteral("\\1 degrés"));
    text.replace(plus, QStringLiteral(" plus"));
    text.replace(minus, QStringLiteral(" moins"));
    return text;
}

int listSpeech(const IniFile& ini) {
    const auto line = [](const QString& file, const QString& text) {
        out() << file << '\t' << spoken(text) << '\n';
    };
    for (const QString& card : allCardNames())
        line(mediaName(ini, QStringLiteral("sound"), card),
             ini.value(QStringLiteral("text"), card, QString()));
    for (const QString& category : categoryNames(ini))
        line(QStringLiteral("categorie ") + category, category);
    line(QStringLiteral("entre dans categorie"), QStringLiteral("Entrée dans la catégorie"));
    line(QStringLiteral("sort de categorie"), QStringLiteral("Retour aux catégories"));
    out().flush();
    return 0;
}

// The sizes of the icon's pictures: those desktops ask for in menus, panels, docks and software
// centres.
const int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

QString iconFile(const QString& folder, const QString& size, const QString& extension) {
    const QString dir = QDir(folder).filePath(QStringLiteral("hicolor/%1/apps").arg(size));
    if (!QDir().mkpath(dir))
        throw std::runtime_error(QStringLiteral("cannot create %1").arg(dir).toStdString());
    return QDir(dir).filePath(QStringLiteral("ruvo-manager.") + extension);
}

int makeIcon(const QString& folder) {
    QSvgGenerator svg;
    svg.setFileName(iconFile(folder, QStringLiteral("scalable"), QStringLiteral("svg")));
    svg.setSize(QSize(iconUnits, iconUnits));
    svg.setViewBox(QRect(0, 0, iconUnits, iconUnits));
    svg.setTitle(QStringLiteral("Ruvo Manager"));
    svg.setDescription(QStringLiteral("The icon of Ruvo Manager"));
    {
        QPainter p(&svg);
        paintAppIcon(p);
    }
    for (const int size : iconSizes) {
        QImage png(size, size, QImage::Format_ARGB32);
        png.fill(Qt::transparent);
        {
            QPainter p(&png);
            p.scale(qreal(size) / iconUnits, qreal(size) / iconUnits);
            paintAppIcon(p);
        }
        const QString path =
            iconFile(folder, QStringLiteral("%1x%1").arg(size), QStringLiteral("png"));
        if (!png.save(path, "PNG"))
            throw std::runtime_error(QStringLiteral("cannot write %1").arg(path).toStdString());
    }
    out() << "icon: 1 SVG and " << std::size(iconSizes) << " PNG pictures in " << folder
          << Qt::endl;
    return 0;
}

int usage() {
    err() << "usage: ruvo-media-maker pictures SETTINGS MEDIA_FOLDER\n"
             "       ruvo-media-maker speech SETTINGS\n"
             "       ruvo-media-maker icon ICON_FOLDER\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    out().setEncoding(QStringConverter::Utf8);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return usage();
    try {
        if (args.at(0) == QLatin1String("icon") && args.size() == 2)
            return makeIcon(args.at(1));
        const IniFile ini = IniFile::load(args.at(1));
        if (!ini.existed()) {
            err() << "cannot read " << args.at(1) << '\n';
            return 1;
        }
        if (args.at(0) == QLatin1String("pictures") && args.size() == 3)
            return makePictures(ini, args.at(2));
        if (args.at(0) == QLatin1String("speech") && args.size() == 2)
            return listSpeech(ini);
    } catch (const std::exception& e) {
        err() << "ruvo-media-maker: " << e.what() << '\n';
        return 1;
    }
    return usage();
}
