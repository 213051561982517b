/*
 * Holds the machinery the chip connectors share. signalReferenceText turns a device reference into
 * a wire name, and findPort walks the context's IP block elements by block, instance, signal and
 * bit. getOrCreateWire makes each named wire once in the shared wire table and then either puts
 * its port on it or records it as a continuation. attach appends a port to a wire's attachment
 * list.
 */
#include "KvIpBlockConnector.h"

#include "KvFitChipBuildContext.h"

#include <memory>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
namespace fitchipbuilder {

using zuv_arch::KvHwLocationName;

QString signalReferenceText(const KvHwLocationName &reference)
{
    // One pass, so a "%" inside a block or signal name stays as it is.
    QString text = QStringLiteral("%1[%2].%3[%4]")
                       .arg(reference.block, QString::number(reference.inst), reference.signal,
                            QString::number(reference.wire));
    // An index of -1 means none: block abc, instance 0, signal out and bit 2 give "abc[0].out[2]",
    // and with index 1 they give "abc[0].out[2]:1".
    if (reference.connectionIndex != -1)
        text += QLatin1Char(':') + QString::number(reference.connectionIndex);
    return text;
}

KvIpBlockConnector::KvIpBlockConnector(KvFitChipBuildContext *context, KvFitChipWireTable *wires,
                                       KvFitChipAttachments *attachments,
                                       KvFitChipConnectionTable *connections)
    : context(context), wires(wires), attachments(attachments), connections(connections)
{ }

KvIpBlockConnector::~KvIpBlockConnector() = default;

KvFitChipPort *KvIpBlockConnector::findPort(const KvHwLocationName &reference) const
{
    const auto &elements = context->ipBlockElements;
    const auto type = elements.find(reference.block);
    if (type == elements.end())
        return nullptr;
    const auto instance = type->second.find(reference.inst);
    if (instance == type->second.end() || !instance->second)
        return nullptr;
    const KvFitChipPortGroups &ports = instance->second->ports;
    const auto port = ports.find(reference.signal);
    if (port == ports.end() || reference.wire < 0
        || std::size_t(reference.wire) >= port->second.size())
        return nullptr;
    return port->second[std::size_t(reference.wire)].get();
}

KvFitChipWire *KvIpBlockConnector::getOrCreateWire(const KvHwLocationName &reference,
                                                   const QString &group)
{
    KvFitChipPort *port = findPort(reference);
    const bool indexed = reference.connectionIndex != -1;
    const QString text = signalReferenceText(reference);
    // The group becomes part of the name only for an indexed reference: group G turns
    // "abc[0].out[2]:1" into "abc[0].out[2]:1:G", so unindexed requests from any group meet in one
    // wire.
    const QString name =
        indexed && !group.isEmpty() ? QStringLiteral("%1:%2").arg(text, group) : text;
    if (KvFitChipWire *existing = wires->find(name))
        return existing;
    KvFitChipWire *wire =
        wires->insertIfAbsent(name, std::make_unique<KvFitChipWire>(name, QString()));
    if (indexed) {
        // A routable port lets the router tell the continuations of one
        // signal apart by group; otherwise they all hang in the empty group.
        const bool routable = port && port->routable();
        KvHwLocationName plain = reference;
        plain.connectionIndex = -1;
        // plain has no index, so this call takes the unindexed branch and goes no deeper; on
        // creation that base wire carries the port.
        KvFitChipWire *base = getOrCreateWire(plain, routable ? QString() : group);
        connections->append(base, routable ? group : QString(), wire);
    } else if (port) {
        // An indexed wire gets no port of its own; the port sits on its base wire.
        attach(wire, port);
    }
    return wire;
}

void KvIpBlockConnector::attach(const KvFitChipWire *wire, KvFitChipPort *port)
{
    (*attachments)[wire].push_back(port);
}

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
