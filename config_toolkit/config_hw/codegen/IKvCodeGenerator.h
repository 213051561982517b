#pragma once

#include "KvPersonalityFirmwareEntry.h"
#include "KvToolCommand.h"

#include "config_toolkit/KvError.h"
#include "config_toolkit/KvResultOrError.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <boost/noncopyable.hpp>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace personalities {

class KvPersonality;

// What hardware code generation and the design manager take from the
// personalities of one device: firmware entries, the tool commands they
// request and the code preview of one personality. The two slots drop
// cached previews; a device's evaluator drives them through its signals.
class IKvCodeGenerator : public QObject, private boost::noncopyable
{
    Q_OBJECT
public:
    IKvCodeGenerator() : QObject(nullptr) { }
    ~IKvCodeGenerator() override { }

    // The preview of one personality's generated code. The base name is
    // that of the generated files of the personality's resource category.
    virtual KvResultOrError<QString> previewCode(const QStringList &aliases,
                                                 const KvPersonality *personality,
                                                 const QString &baseName) = 0;
    // Appends one entry per personality, in the given order.
    virtual void collectFirmware(std::vector<KvPersonalityFirmwareEntry> &output,
                                 const std::vector<KvPersonality *> &personalities) = 0;
    // Appends the tool commands the personalities request; the first
    // failure ends the work, with what was appended before it kept.
    virtual KvError toolCommands(std::vector<config_hw::KvToolCommand> &commands,
                                 const std::vector<KvPersonality *> &personalities) = 0;

public slots:
    // Drops every cached preview.
    virtual void reset() = 0;
    // Drops the cached preview of one personality, if any.
    virtual void resetPersonality(const KvPersonality *personality) = 0;
};

} // namespace personalities
} // namespace config_toolkit
} // namespace orvo
