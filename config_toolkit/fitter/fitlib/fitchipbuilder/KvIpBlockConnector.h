#pragma once

#include "KvFitChipBuilderException.h"
#include "KvFitChipConnectionTable.h"

#include "config_toolkit/KvResultOrError.h"
#include "config_toolkit/fitter/fitlib/KvChipElementSpec.h"
#include "config_toolkit/fitter/fitlib/KvFitChipPort.h"
#include "config_toolkit/fitter/fitlib/KvFitChipWire.h"
#include "config_toolkit/fitter/fitlib/KvFitChipWireTable.h"
#include "config_toolkit/zuv_arch/KvHwLocationName.h"

#include <QString>

#include <stdexcept>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {

class KvFitChipBuildContext;

namespace fitchipbuilder {

// "block[inst].signal[wire]", with ":index" appended when the reference
// carries a connection index: the name of the device-level wire of a signal.
QString signalReferenceText(const zuv_arch::KvHwLocationName &reference);

// Adds one kind of device data to a chip under construction. The chip
// builder owns the context and the tables; a connector borrows them, is
// connected once and discarded. Connectors meet only through wire names:
// two connectors naming the same signal reach the same wire.
class KvIpBlockConnector
{
public:
    KvIpBlockConnector(KvFitChipBuildContext *context, KvFitChipWireTable *wires,
                       KvFitChipAttachments *attachments, KvFitChipConnectionTable *connections);
    KvIpBlockConnector(const KvIpBlockConnector &) = delete;
    KvIpBlockConnector &operator=(const KvIpBlockConnector &) = delete;
    virtual ~KvIpBlockConnector();

    // Adds this connector's wires, attachments and connections; throws when
    // the device data cannot be used.
    virtual void connect() = 0;

    // The port bit the reference names (block, instance, signal, bit; the
    // connection index plays no part), or null. Never throws.
    KvFitChipPort *findPort(const zuv_arch::KvHwLocationName &reference) const;
    // The device-level wire of the reference, created on first request.
    // Without a connection index the group is ignored and the reference's
    // own port sits on the new wire. With one, the new wire continues the
    // plain reference's wire: it is entered in the connection table under
    // that wire and the group (the empty group when the port is missing or
    // not routable), so the builder later joins the two.
    KvFitChipWire *getOrCreateWire(const zuv_arch::KvHwLocationName &reference,
                                   const QString &group);

protected:
    // The record of a device-data load: a failed load throws
    // KvFitChipBuilderException with its error, a result without a record
    // std::runtime_error with its message.
    template<typename T>
    static const T &takeLoaded(const KvResultOrError<const T *> &result)
    {
        if (result.error().isError())
            throw KvFitChipBuilderException(result.error());
        if (!result.hasValue() || !result.value())
            throw std::runtime_error(result.error().message().toStdString());
        return *result.value();
    }

    // Puts the port on the wire, after the ports already there; a port may
    // sit on a wire more than once.
    void attach(const KvFitChipWire *wire, KvFitChipPort *port);

    KvFitChipBuildContext *context;
    KvFitChipWireTable *wires;
    KvFitChipAttachments *attachments;
    KvFitChipConnectionTable *connections;
};

} // namespace fitchipbuilder
} // namespace fitlib
} // namespace fitter
} // namespace config_toolkit
} // namespace orvo
