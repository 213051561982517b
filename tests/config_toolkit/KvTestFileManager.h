#pragma once

#include "config_toolkit/KvConfigFileManager.h"

#include <QString>

// What every small test tool of the file-manager tests answers alike: its
// name, its file extension, the generated files' base name and the markers
// of the XML part of a generated header.
class KvTestFileManager : public orvo::config_toolkit::KvConfigFileManager
{
public:
    using KvConfigFileManager::KvConfigFileManager;
    QString toolName() const override { return QStringLiteral("Tool"); }
    QString fileExtension() const override { return QStringLiteral(".cfg"); }
    QString generatedFileBaseName() const override { return QStringLiteral("gen"); }
    QString configStartMarker() const override { return QStringLiteral("START"); }
    QString configEndMarker() const override { return QStringLiteral("END"); }
};
