#include "cli.h"

#include "serial_ports.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// The texts of this file, translated in the context "PortsCommand".
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(PortsCommand)
};

// A field of the listing on one line: what an adapter reports may hold tabs or line breaks.
QString field(const QString& text) {
    QString out = text.trimmed();
    for (QChar& c : out) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return out;
}

} // namespace

// ruvo-manager ports: the serial ports present, one a line, then the virtual robot's port.
int runPortsCommand(const QStringList& args) {
    if (const Result<CommandArguments> parsed =
            CommandArguments::parse(args, {}, 0, Tr::tr("ruvo-manager ports [--settings FILE]"));
        !parsed)
        return failWith(parsed.error());
    QList<PortInfo> ports = sortedPorts(SystemPortList().availablePorts());
    ports.append(virtualPortInfo());
    QTextStream& out = standardOutput();
    for (const PortInfo& p : ports) {
        out << field(p.name) << '\t' << field(p.description) << '\t' << field(p.manufacturer)
            << '\t' << field(p.serialNumber) << '\n';
    }
    out.flush();
    return 0;
}
