#pragma once

#include "KvParamOption.h"

#include "config_toolkit/KvError.h"

#include <QObject>
#include <QString>

#include <vector>

namespace orvo {
namespace config_toolkit {
namespace parameters {

class KvParamMux;
struct KvParamMuxArmTemplate;

// One arm of a multiplexer parameter: the ports switched onto the mux's
// common ports when the arm is selected. Like a signal, the arm never stores
// its value: it is the design's record of the arm, read and written through
// the mux's design context under the mux's id and the arm's index. An arm
// may be changed exactly when its mux is editable.
class KvParamMuxArm : public QObject
{
    Q_OBJECT
public:
    KvParamMuxArm(KvParamMux &mux, const KvParamMuxArmTemplate &armTemplate, int index);
    ~KvParamMuxArm() override;

    // The connected ports, joined by ";".
    QString value() const;
    // Accepts any list (its problems show in the mux's valueErrors); the same
    // text is no change.
    KvError setValue(const QString &text);
    // The options all arms of the mux share, with usage marks, in order.
    std::vector<KvParamOption> options() const;

    // "<mux id>#MUX#<index>": how value problems and stored values name the
    // arm.
    QString reference() const;

    KvParamMux &mux() const { return *m_mux; }
    const KvParamMuxArmTemplate &armTemplate() const { return *m_template; }
    int index() const { return m_index; }
    const QString &name() const { return m_name; }
    const QString &description() const { return m_description; }
    const QString &group() const { return m_group; }
    bool isVisible() const { return m_visible; }
    bool isInSummary() const { return m_inSummary; }
    bool canBeEmpty() const { return m_canBeEmpty; }

signals:
    void modified();

private:
    friend class KvParamMux;
    // Puts the evaluations of the texts that hold marks at the front of the
    // mux's pending list.
    void queueEvaluations();

    KvParamMux *m_mux;
    const KvParamMuxArmTemplate *m_template;
    int m_index;
    QString m_name;
    QString m_description;
    QString m_group;
    bool m_visible = false;
    bool m_inSummary = false;
    bool m_canBeEmpty = false;
};

} // namespace parameters
} // namespace config_toolkit
} // namespace orvo
