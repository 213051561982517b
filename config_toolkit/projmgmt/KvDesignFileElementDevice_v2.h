#pragma once

#include "IKvDesignFileElement.h"

#include <memory>

namespace orvo {
namespace config_toolkit {
namespace projmgmt {

class KvDesignFileElementNetlist;
class KvDesignFileElementPersonalities;

// One Device entry of files of version 11 and later: the device's MPN with
// its BlockConfig and Netlist sections (shared with entries made from it).
class KvDesignFileElementDevice_v2 : public IKvDesignFileElement
{
public:
    KvDesignFileElementDevice_v2(const QString &mpn,
                                 std::shared_ptr<KvDesignFileElementPersonalities> blockConfig,
                                 std::shared_ptr<KvDesignFileElementNetlist> netlist);
    KvDesignFileElementDevice_v2(const QString &mpn, const KvDesignFileElementDevice_v2 &other);
    ~KvDesignFileElementDevice_v2() override;

    QString elementName() const override;
    void readXml(QXmlStreamReader &reader, int fileVersion) override;
    void writeXml(QXmlStreamWriter &writer) override;
    bool isModified() const override;

    const QString &mpn() const { return m_mpn; }
    KvDesignFileElementPersonalities *blockConfig() const { return m_blockConfig.get(); }
    KvDesignFileElementNetlist *netlist() const { return m_netlist.get(); }
    const std::shared_ptr<KvDesignFileElementPersonalities> &blockConfigSection() const
    {
        return m_blockConfig;
    }
    const std::shared_ptr<KvDesignFileElementNetlist> &netlistSection() const { return m_netlist; }

private:
    QString m_mpn;
    std::shared_ptr<KvDesignFileElementPersonalities> m_blockConfig;
    std::shared_ptr<KvDesignFileElementNetlist> m_netlist;
};

} // namespace projmgmt
} // namespace config_toolkit
} // namespace orvo
