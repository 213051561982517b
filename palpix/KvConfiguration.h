#pragma once

#include "config_toolkit/KvConfigurationBase.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace orvo {
namespace palpix {

// Root of the sensing model: one object holds every setting of a sensing
// design. The program builds exactly one, with format version 2.0.
class KvConfiguration : public config_toolkit::KvConfigurationBase
{
    Q_OBJECT

public:
    KvConfiguration(int majorVersion, int minorVersion, QObject *parent = nullptr);
    ~KvConfiguration() override;

    bool isEmpty() const override;
    void storeProjectValues() override;
    void notices(std::vector<config_toolkit::KvNotice> &out) override;
    void resetToDefaults() override;

    // Body of the configuration file (inside the root element).
    void writeXml(QXmlStreamWriter &writer) const;
    void readXml(QXmlStreamReader &reader);

signals:
    void designLoaded();

public slots:
    void onConfigLoaded() override;
};

} // namespace palpix
} // namespace orvo
