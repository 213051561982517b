#pragma once

#include "KvNotice.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace orvo {
namespace config_toolkit {

// The face of a configurator's model as the configuration-file manager sees
// it: format version, modified and loading state, and the virtual operations
// through which the manager loads, resets, baselines and checks the model.
class KvConfigurationBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isModified READ isModified WRITE setModified NOTIFY modifiedChanged)

public:
    KvConfigurationBase(int majorVersion, int minorVersion, QObject *parent = nullptr);
    ~KvConfigurationBase() override;

    int majorVersion() const { return m_majorVersion; }
    int minorVersion() const { return m_minorVersion; }

    bool isModified() const { return m_modified; }
    void setModified(bool value);

    virtual bool isEmpty() const;
    virtual void storeProjectValues();
    virtual void notices(std::vector<KvNotice> &out);
    virtual void resetToDefaults();
    // A number that stays the same as long as nothing the configuration file
    // holds changes, so that a text serialised earlier can stand for the
    // model; empty when the model does not count its changes.
    virtual std::optional<quint64> contentRevision() const;

    // Numbered text of every notice ("%1. %2" lines, each ending in a dot).
    QString errorsText();
    bool hasNoErrors();

    // Written directly by the configuration-file manager while it loads or
    // resets the model.
    bool loading = false;

signals:
    void modifiedChanged();
    void configLoading();
    void configLoaded();
    void widgetLayoutChanged();

public slots:
    virtual void onConfigLoaded();

private:
    int m_majorVersion;
    int m_minorVersion;
    bool m_modified = false;
};

} // namespace config_toolkit
} // namespace orvo
