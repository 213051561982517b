#pragma once

#include "IKvDesignFileElement.h"

namespace orvo {
namespace config_toolkit {
namespace projmgmt {

// The single Device of files of version 10 and below; only ever read.
class KvDesignFileElementDevice_v1 : public IKvDesignFileElement
{
public:
    explicit KvDesignFileElementDevice_v1(const QString &mpn = QString());

    QString elementName() const override;
    void readXml(QXmlStreamReader &reader, int fileVersion) override;
    // Files are saved in the newest layout only: throws KvXmlParseException.
    void writeXml(QXmlStreamWriter &writer) override;
    bool isModified() const override { return m_modified; }

    const QString &mpn() const { return m_mpn; }

private:
    QString m_mpn;
};

} // namespace projmgmt
} // namespace config_toolkit
} // namespace orvo
