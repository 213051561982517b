#pragma once

#include "IKvDesignFileElement.h"
#include "KvDesignFileNetlistData.h"

namespace orvo {
namespace config_toolkit {
namespace projmgmt {

// Nets, multiplexer selections and locked routes of one device.
//
// A net's place in the set follows its ports, so nets are handed out
// read-only: to change one, take it out, change it and add it back.
class KvDesignFileElementNetlist : public IKvDesignFileElement
{
public:
    using Nets = std::set<std::shared_ptr<const KvDesignFileNetData>, KvDesignFileNetOrder>;
    using Muxes = std::set<std::shared_ptr<KvDesignFileMuxData>, KvDesignFileMuxOrder>;

    QString elementName() const override;
    void readXml(QXmlStreamReader &reader, int fileVersion) override;
    void writeXml(QXmlStreamWriter &writer) override;
    bool isModified() const override { return m_modified; }
    void markModified() { m_modified = true; }

    const Nets &nets() const { return m_nets; }
    // Adds the net unless one with the same ports is present (then false).
    bool addNet(std::shared_ptr<KvDesignFileNetData> net);
    // Removes the net and hands it back for changing; null when absent.
    std::shared_ptr<KvDesignFileNetData> takeNet(const KvDesignFileNetData *net);

    const Muxes &muxes() const { return m_muxes; }
    // Adds the mux unless one with the same key is present (then false).
    bool addMux(std::shared_ptr<KvDesignFileMuxData> mux);
    // Removes the mux (found by identity) and hands it back; null when absent.
    std::shared_ptr<KvDesignFileMuxData> takeMux(const KvDesignFileMuxData *mux);

private:
    Nets m_nets;
    Muxes m_muxes;
};

} // namespace projmgmt
} // namespace config_toolkit
} // namespace orvo
