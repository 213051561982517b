#pragma once

#include "config_toolkit/filemanager/KvDesignFileManager.h"

#include "config_toolkit/KvNotice.h"

#include "palpix/model/KvPortPin.h"

#include "config/ipc/configurator_backend_types.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvo {
namespace palpix {

class KvConfiguration;

// The editor's design-file manager. While a design is open, the sensing
// configuration mirrors the sensing block's personality: its pins become the
// pin model's candidates, its pin assignments the saved assignments, its
// peripheral clock the configuration's. Saving writes the pin rows back as
// undoable parameter changes before the design itself is saved.
class KvDesignManager : public config_toolkit::KvDesignFileManager
{
    Q_OBJECT

public:
    // The texts and the expected devices locate the device-support library
    // (see KvDesignFileManager); the configuration is not owned.
    KvDesignManager(KvConfiguration *configuration, const QString &libraryOverride,
                    const QString &toolsDirectoryOverride,
                    const std::optional<config_toolkit::KvExpectedDevices> &expectedDevices,
                    QObject *parent, config_toolkit::KvDesignFileUserPrompts *prompts);
    ~KvDesignManager() override;

    KvDesignManager(const KvDesignManager &) = delete;
    KvDesignManager &operator=(const KvDesignManager &) = delete;

    // Stores the pin rows, then saves; true without an open design.
    bool saveDesign();
    // The notices of the sensing device; empty without one.
    std::vector<config_toolkit::KvNotice> notices();

    // Where the sensing block's personality sits on its device.
    static const char *const personalityLocation;
    // More arms than any sensing mux has (one per sensing pin of a package):
    // the counts a load keeps never reach past it.
    static constexpr int maxMuxArms = 4096;

    // What the last load or store left (read by tests and the editor).
    int sensorCount() const { return m_sensorCount; }
    int channelCount() const { return m_channelCount; }
    const std::vector<KvPortPin> &availablePins() const { return m_availablePins; }
    const std::vector<QString> &channelValues() const { return m_channelValues; }
    const std::map<std::string, std::string> &parameters() const { return m_parameters; }
    const QString &deviceId() const { return m_deviceId; }

public slots:
    // Reads the sensing personality; true when its parameters were taken over.
    bool loadPersonality();

protected:
    void readParameter(const config::ipc::KvParam &param);
    bool storePinParameters();
    void setParameter(const std::string &location, const std::string &paramId,
                      const std::string &value);

private:
    KvConfiguration *m_configuration;
    int m_sensorCount = 0;
    std::vector<KvPortPin> m_availablePins;
    int m_channelCount = 0;
    std::vector<QString> m_channelValues;
    std::map<std::string, std::string> m_parameters;
    QString m_deviceId;
    QString m_personalityName;
    // The highest mux index the personality has (-1 without one): the counts
    // it reports never size anything beyond it.
    int m_highestMuxIndex = -1;
};

} // namespace palpix
} // namespace orvo
