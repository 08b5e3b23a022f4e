/*
 * Parses a sub-command's own arguments into positionals, set options and their values, and
 * provides the checks and streams that every command shares. parse builds an empty
 * CommandArguments and lets read fill it; read adds --settings to every command's options, and a
 * failure gets the usage line when a usage is given. After parsing, isSet and value look options
 * up by their first name, while atMostOneOf and outputsApart check combinations before a command
 * acts. failWith writes to standardError and returns the exit code.
 */
#include "cli.h"

#include "atomic_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// The texts of this file, translated in the context "CommandArguments".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(CommandArguments)
};

// "-100", "-2.5", "-.5": a negative number, which is a value, never an option.
bool isNegativeNumber(const QString& arg) {
    // "-5" and "-.5" are negative numbers; "-." and "-x" are not. Size checks come before each
    // index, so one- and two-character arguments are never read past their end.
    return arg.size() > 1 && arg[0] == u'-' &&
           (arg[1].isDigit() || (arg.size() > 2 && arg[1] == u'.' && arg[2].isDigit()));
}

// "--name", "-name": an option, not a value. "-" alone is a value (standard input, by custom).
bool isOption(const QString& arg) {
    // "-" alone is shorter than two characters and stays a value; "-5" is excluded through
    // isNegativeNumber.
    return arg.size() > 1 && arg[0] == u'-' && !isNegativeNumber(arg);
}

// A value that names a file: FILE, OUT.png.
bool namesAFile(const QString& valueName) {
    // Static, so the expression is built once. It matches "FILE" anywhere or a lowercase extension
    // at the end: "OUT.png" matches ".png", "CM" does not.
    static const QRegularExpression file(QStringLiteral("FILE|\\.[a-z]+$"));
    return file.match(valueName).hasMatch();
}

} // namespace

Result<CommandArguments> CommandArguments::parse(const QStringList& args,
                                                 const QList<QCommandLineOption>& options,
                                                 int positionalCount, const QString& usage) {
    CommandArguments cmd;
    cmd.usage_ = usage;
    if (const Result<void> read = cmd.read(args, options, positionalCount); !read)
        return Failure(usage.isEmpty() ? read.error() : read.error() + usageLine(cmd));
    return cmd;
}

Result<void> CommandArguments::read(const QStringList& args,
                                    const QList<QCommandLineOption>& options, int positionalCount) {
    // A copy, so that --settings is added to every command's options without changing the caller's
    // list.
    QList<QCommandLineOption> all = options;
    all.append(QCommandLineOption(QStringLiteral("settings"), Tr::tr("The settings file to use."),
                                  QStringLiteral("FILE")));
    // Returns a pointer into all, which is valid only during this call. An option matches on any
    // of its names.
    const auto find = [&](const QString& name) -> const QCommandLineOption* {
        for (const QCommandLineOption& o : all) {
            if (o.names().contains(name))
                return &o;
        }
        return nullptr;
    };
    // Options are "--name", "-name", "--name=VALUE" or "--name VALUE"; after "--" everything is
    // positional. A negative number is a value or a positional argument, never an option; a
    // value that looks like an option is joined to its option ("--png=-x.png").
    bool onlyPositional = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // After "--" even "-x" is positional. An empty argument is not an option, because it is
        // shorter than two characters, so it is rejected here.
        if (onlyPositional || !isOption(arg)) {
            if (arg.isEmpty())
                return Failure(Tr::tr("an argument is empty"));
            positional_.append(arg);
            continue;
        }
        // "--" itself passes isOption, so it must be caught before it is taken as an option name.
        if (arg == QLatin1String("--")) {
            onlyPositional = true;
            continue;
        }
        // Strips two dashes or one: "--size=3" gives "size=3", and "-size" gives "size".
        const QString word = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = word.indexOf(u'=');
        // The name ends at the first '=': "size=3" gives "size" with the value "3", and
        // "png=-x.png" keeps "-x.png" as its value.
        const QString name = equals < 0 ? word : word.left(equals);
        const QCommandLineOption* option = find(name);
        if (!option)
            return Failure(Tr::tr("unknown option \"--%1\"").arg(name));
        // Everything is stored under the option's first name, so isSet and value must be called
        // with that name, and two aliases of one option count as given twice.
        const QString canonical = option->names().constFirst();
        if (setNames_.contains(canonical))
            return Failure(Tr::tr("the option --%1 is given twice").arg(canonical));
        setNames_.append(canonical);
        // A flag has no value name; "--no-corrections=1" fails, while "--no-corrections" just
        // marks it set.
        if (option->valueName().isEmpty()) {
            if (equals >= 0)
                return Failure(Tr::tr("the option --%1 takes no value").arg(canonical));
            continue;
        }
        QString value;
        if (equals >= 0) {
            value = word.mid(equals + 1);
        } else if (i + 1 < args.size() && !isOption(args[i + 1])) {
            value = args[++i];
        } else {
            return Failure(
                Tr::tr("the option --%1 needs a value (%2)").arg(canonical, option->valueName()));
        }
        // Blank values are refused only for file-like value names; an empty value for "CM" is
        // kept.
        if (namesAFile(option->valueName()) && value.trimmed().isEmpty())
            return Failure(Tr::tr("the option --%1 needs a value (%2), not an empty text")
                               .arg(canonical, option->valueName()));
        values_.insert(canonical, value);
    }
    // anyCount skips the count check. Otherwise fewer arguments give "missing", and more give
    // "unexpected" naming the last positional.
    if (positionalCount != anyCount && positional_.size() != positionalCount)
        return Failure(positional_.size() < positionalCount
                           ? Tr::tr("missing argument")
                           : Tr::tr("unexpected argument \"%1\"").arg(positional_.last()));
    return {};
}

Result<void> CommandArguments::atMostOneOf(const QStringList& names) const {
    QStringList given;
    for (const QString& name : names) {
        if (isSet(name))
            given.append(QStringLiteral("--") + name);
    }
    // None or one of the options given passes.
    if (given.size() < 2)
        return {};
    return Failure(
        Tr::tr("the options %1 cannot be used together").arg(given.join(Tr::tr(" and "))));
}

Result<void> CommandArguments::outputsApart(const QStringList& outputs,
                                            const QStringList& inputs) const {
    QStringList read = inputs;
    // The settings file always counts as a file the command reads.
    read.append(settingsPath());
    QStringList written;
    for (const QString& name : outputs) {
        if (!isSet(name))
            continue;
        const QString path = value(name);
        for (const QString& input : read) {
            if (isSameFile(path, input))
                return Failure(Tr::tr("the option --%1 names \"%2\", which the command reads; "
                                      "nothing was written")
                                   .arg(name, QDir::toNativeSeparators(input)));
        }
        // Each output is compared only with earlier set outputs, so each pair is checked once and
        // the error names the earlier option first.
        for (const QString& other : written) {
            if (isSameFile(path, value(other)))
                return Failure(
                    Tr::tr("the options --%1 and --%2 name the same file").arg(other, name));
        }
        written.append(name);
    }
    return {};
}

bool CommandArguments::isSet(const QString& name) const {
    return setNames_.contains(name);
}

QString CommandArguments::value(const QString& name) const {
    // Empty for an option that is unset or is a flag.
    return values_.value(name);
}

SettingsLocation CommandArguments::settingsLocation() const {
    return locateSettings(value(QStringLiteral("settings")), ProgramFolders::running());
}

QTextStream& standardOutput() {
    // The stream is created once; its encoding is set again on every call.
    static QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    return out;
}

QTextStream& standardError() {
    static QTextStream err(stderr);
    err.setEncoding(QStringConverter::Utf8);
    return err;
}

QString usageLine(const CommandArguments& cmd) {
    return Tr::tr("\nusage: %1").arg(cmd.usage());
}

int failWith(const QString& message) {
    standardError() << "ruvo-manager: " << message << Qt::endl;
    // Every usage or run error gives exit code 2.
    return 2;
}
