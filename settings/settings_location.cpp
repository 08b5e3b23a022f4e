/*
 * Decides which settings file the console uses and makes the user's own copy when one is needed.
 * locateSettings tries, in order: a path given with --settings, the file beside the program when
 * it exists and canWrite accepts it, an existing user copy, and finally a new user copy made from
 * a template. The template is the file beside the program, or else the installed one. Without a
 * template the outcome is NotFound; when the copy cannot be made it is TemplateOnly. notice()
 * turns the outcome into the text shown to the user.
 */
#include "settings_location.h"

#include "atomic_file.h"
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The texts of this file, translated in the context "SettingsLocation".
struct Tr {
    // Supplies Tr::tr for the messages below.
    Q_DECLARE_TR_FUNCTIONS(SettingsLocation)
};

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString settingsIn(const QString& folder) {
    return QDir(folder).filePath(settingsFileName);
}

// The user's copy: the template's bytes as they are (its encoding and line ends kept), in a file
// of the user's own with the usual permissions, written whole or not at all. A failure gives the
// reason.
Result<void> makeUserCopy(const QString& templatePath, const QString& userPath) {
    // source->exists is read only when the read worked; the message says whether the template is
    // missing or why it could not be read.
    const Result<WholeFile> source =
        readWholeFile(templatePath, maxTextFileBytes, Tr::tr("a settings file"));
    if (!source || !source->exists)
        return Failure(
            Tr::tr("\"%1\" cannot be read: %2")
                .arg(native(templatePath), source ? Tr::tr("it does not exist") : source.error()));
    const QString folder = QFileInfo(userPath).absolutePath();
    // mkpath makes every missing parent folder and succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        return Failure(Tr::tr("the folder \"%1\" cannot be made").arg(native(folder)));
    return writeFileAtomically(userPath, source->bytes);
}

} // namespace

ProgramFolders ProgramFolders::running() {
    const QString program = QCoreApplication::applicationDirPath();
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The user folder stays empty when the platform gives no configuration location, and
    // locateSettings then makes no user copy.
    return {program,
            QDir::cleanPath(program + u'/' + QStringLiteral(RUVO_INSTALLED_DATA_FROM_PROGRAM)),
            config.isEmpty() ? QString() : QDir(config).filePath(QStringLiteral("Ruvo Manager"))};
}

QString shippedFilesFolder(const ProgramFolders& folders) {
    const QDir program(folders.program);
    // The program folder wins when it holds the settings file or a media folder, or when the
    // installed folder does not exist.
    if (program.exists(settingsFileName) || program.exists(QStringLiteral("media")) ||
        !QFileInfo::exists(folders.installed))
        return folders.program;
    return folders.installed;
}

QString shippedFilesFolder() {
    return shippedFilesFolder(ProgramFolders::running());
}

bool canReplaceFile(const QString& path) {
    const QFileInfo file(path);
    // Both the file and its folder must be writable; a missing file is not writable, so it gives
    // false.
    return file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
}

SettingsLocation locateSettings(const QString& given, const ProgramFolders& folders,
                                const std::function<bool(const QString&)>& canWrite) {
    SettingsLocation where;
    // A given path is used as it is: it is neither checked for existence nor converted to native
    // separators.
    if (!given.isEmpty()) {
        where.kind = SettingsLocation::Kind::Given;
        where.path = given;
        return where;
    }
    const QString beside = settingsIn(folders.program);
    const bool besideExists = QFileInfo(beside).isFile();
    if (besideExists && canWrite(beside)) {
        where.kind = SettingsLocation::Kind::BesideProgram;
        where.path = native(beside);
        return where;
    }
    if (!folders.user.isEmpty())
        where.userPath = native(settingsIn(folders.user));
    const QString installed = settingsIn(folders.installed);
    // A file beside the program that exists but cannot be written serves as the template, ahead of
    // the installed one.
    if (besideExists)
        where.templatePath = native(beside);
    else if (QFileInfo(installed).isFile())
        where.templatePath = native(installed);

    // An existing user copy is used as it is, and no new copy is made.
    if (!where.userPath.isEmpty() && QFileInfo(where.userPath).isFile()) {
        where.kind = SettingsLocation::Kind::UserCopy;
        where.path = where.userPath;
        return where;
    }
    // Even when nothing is found, path names the file beside the program, and the notice says the
    // console uses it.
    if (where.templatePath.isEmpty()) {
        where.kind = SettingsLocation::Kind::NotFound;
        where.path = native(beside);
        where.error =
            Tr::tr("neither \"%1\" nor \"%2\" exists").arg(native(beside), native(installed));
        return where;
    }
    // A missing configuration folder becomes a failure, so TemplateOnly can say why no copy was
    // made.
    const Result<void> copied = where.userPath.isEmpty()
                                    ? Failure(Tr::tr("the platform gives no configuration folder"))
                                    : makeUserCopy(where.templatePath, where.userPath);
    if (!copied) {
        where.kind = SettingsLocation::Kind::TemplateOnly;
        where.path = where.templatePath;
        where.error = copied.error();
        return where;
    }
    where.kind = SettingsLocation::Kind::UserCopyMade;
    where.path = where.userPath;
    return where;
}

QString SettingsLocation::notice() const {
    switch (kind) {
    // The file beside the program is the usual case, so it gets no notice.
    case Kind::BesideProgram:
        return QString();
    case Kind::Given:
        return Tr::tr("Settings file: \"%1\" (given with --settings).").arg(native(path));
    case Kind::UserCopyMade:
        return Tr::tr("Settings file: your own copy \"%1\", made now from \"%2\".")
            .arg(path, templatePath);
    case Kind::UserCopy:
        return Tr::tr("Settings file: your own copy \"%1\".").arg(path);
    case Kind::TemplateOnly:
        return Tr::tr("Settings file: \"%1\", which cannot be written; your own copy could "
                      "not be made (%2), so changes are not saved.")
            .arg(path, error);
    case Kind::NotFound:
        break;
    }
    // NotFound leaves the switch and is reported here with the reason and the path used.
    return Tr::tr("No settings file found: %1; the console uses \"%2\".").arg(error, path);
}
