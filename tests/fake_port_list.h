#pragma once

#include "serial_ports.h"

// A port list that tests plug ports into and pull them out of.
class FakePortList : public PortList {
public:
    QList<PortInfo> availablePorts() const override { return ports; }

    void plug(const PortInfo& port) { ports.append(port); }
    void unplug(const QString& name) {
        ports.removeIf([&](const PortInfo& p) { return p.name == name; });
    }

    QList<PortInfo> ports;
};

// A USB adapter as Linux lists it.
inline PortInfo usbAdapter(const QString& name, const QString& description = {},
                           const QString& maker = {}, const QString& serial = {}) {
    return {name, QStringLiteral("/dev/") + name, description, maker, serial};
}
