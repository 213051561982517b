#pragma once

#include "KvVersion.h"

#include <QHash>
#include <QString>

namespace orvo {
namespace config_toolkit {

// The running tool's identity, read from a Key=Value text file.
class KvToolVersionInfo
{
public:
    KvToolVersionInfo() : version(0, 0, 0, 0) { }

    QString value(const QString &key) const { return entries.value(key); }
    int copyrightFirstYear() const;
    int copyrightLastYear() const;

    KvVersion version;
    QHash<QString, QString> entries;
};

KvToolVersionInfo readKeyValueFile(const QString &path);
KvToolVersionInfo readToolVersionInfo();

QString productName();
QString productIdeName();

} // namespace config_toolkit
} // namespace orvo
