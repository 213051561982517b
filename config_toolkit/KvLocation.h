#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace orvo {
namespace config_toolkit {

// What a notice is about.
class KvLocation
{
public:
    virtual ~KvLocation() = default;
    virtual QString displayName() const = 0;
    virtual QStringList path() const = 0;
    virtual std::unique_ptr<KvLocation> clone() const = 0;
};

// The application as a whole: problems of the configuration that are not
// tied to one element.
class KvApplicationLocation : public KvLocation
{
public:
    QString displayName() const override;
    QStringList path() const override;
    std::unique_ptr<KvLocation> clone() const override;
};

} // namespace config_toolkit
} // namespace orvo
