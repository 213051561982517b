#pragma once

#include <QString>

#include <boost/noncopyable.hpp>

#include <memory>

namespace orvo {
namespace config_toolkit {
namespace fitter {
namespace fitlib {
class KvFitChipLocation;
}
} // namespace fitter
namespace parameters {

class IKvResourceChecker;
class KvParam;

// The immutable description of one parameter of a personality template:
// the eight common texts, literal or holding expression marks.
class KvParamTemplate : private boost::noncopyable
{
public:
    KvParamTemplate(const QString &id, const QString &name, const QString &group,
                    const QString &desc, const QString &defaultValue, const QString &visible,
                    const QString &editable, const QString &inSummary);
    virtual ~KvParamTemplate();

    virtual std::unique_ptr<KvParam> createParam() const = 0;
    // Whether the parameter can be satisfied when its personality is placed
    // at the location; the device's resource checker answers for the kinds
    // that depend on the device's resources. Most kinds always can.
    virtual bool isAvailable(const IKvResourceChecker &checker,
                             const fitter::fitlib::KvFitChipLocation &location) const;

    const QString &id() const { return m_id; }
    const QString &name() const { return m_name; }
    const QString &group() const { return m_group; }
    const QString &desc() const { return m_desc; }
    const QString &defaultValue() const { return m_default; }
    const QString &visible() const { return m_visible; }
    const QString &editable() const { return m_editable; }
    const QString &inSummary() const { return m_inSummary; }

private:
    QString m_id;
    QString m_name;
    QString m_group;
    QString m_desc;
    QString m_default;
    QString m_visible;
    QString m_editable;
    QString m_inSummary;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
