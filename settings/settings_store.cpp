#include "settings_store.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMetaMethod>
#include <QTextStream>

namespace {

// The texts of this file, translated in the context "SettingsStore".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(SettingsStore)
};
// Long enough to take the temporary file, the rename and the lock of one save as one change.
constexpr int settleMs = 100;
} // namespace

SettingsStore::SettingsStore(QString path, QObject* parent)
    : QObject(parent), path_(std::move(path)) {
    settle_.setSingleShot(true);
    settle_.setInterval(settleMs);
    connect(&settle_, &QTimer::timeout, this, &SettingsStore::lookAtFile);
}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::write(const QString& section, const QString& key, const QString& value) {
    return reportSave(OpenFile::writeIniValue(section, key, value, path_));
}

bool SettingsStore::save(const IniFile& file) {
    return reportSave(file.saveChanges());
}

bool SettingsStore::reportSave(const Result<FileStamp>& saved) {
    if (!saved)
        return report(Failure(saved.error()));
    seen_ = *saved;
    return report({});
}

void SettingsStore::watchForChanges() {
    if (watcher_)
        return;
    watcher_ = std::make_unique<QFileSystemWatcher>();
    seen_ = fileStamp(path_);
    // A save puts a new file in place of the old one: the folder tells of it, the file itself
    // only of changes made in place (by an editor).
    const QString target = followLinks(path_).value_or(path_);
    watcher_->addPath(QFileInfo(target).absolutePath());
    if (QFileInfo::exists(target))
        watcher_->addPath(target);
    const auto changed = [this] {
        settle_.start();
    };
    connect(watcher_.get(), &QFileSystemWatcher::fileChanged, this, changed);
    connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, this, changed);
}

void SettingsStore::lookAtFile() {
    const QString target = followLinks(path_).value_or(path_);
    if (!watcher_->files().contains(target) && QFileInfo::exists(target))
        watcher_->addPath(target);
    const FileStamp now = fileStamp(path_);
    if (now == seen_)
        return;
    seen_ = now;
    emit changedElsewhere();
}

Result<void> SettingsStore::readable() const {
    const IniFile ini = load();
    if (!ini.loadError().isEmpty())
        return Failure(ini.loadErrorMessage());
    return {};
}

QString SettingsStore::unreadableProblem(const QString& readProblem) {
    return readProblem +
           Tr::tr(" The console uses its defaults and saves nothing until it can be read.");
}

void SettingsStore::checkReadable() {
    if (const Result<void> read = readable(); !read)
        setProblem(unreadableProblem(read.error()), false);
}

bool SettingsStore::report(const Result<void>& result) {
    if (result) {
        setProblem(QString(), true);
        return true;
    }
    // A write refused on a file that cannot be read says no more than the file's state, which
    // the user is told once.
    const Result<void> read = readable();
    setProblem(read ? result.error() : unreadableProblem(read.error()), true);
    return false;
}

void SettingsStore::setProblem(const QString& problem, bool failedWrite) {
    if (problem == problem_)
        return;
    problem_ = problem;
    if (isSignalConnected(QMetaMethod::fromSignal(&SettingsStore::problemChanged)))
        emit problemChanged(problem_);
    else if (failedWrite && !problem_.isEmpty())
        QTextStream(stderr) << problem_ << Qt::endl;
}
