#pragma once

#include "palpix/common/KvProperties.h"
#include "palpix/common/KvProperty.h"

#include <QCoreApplication>

namespace orvo {
namespace palpix {

class KvConfiguration;

// A property table whose flags, read-only texts, ranges and choices depend
// on the rest of the configuration and are brought up to date by update.
class KvBaseProperties : public common::KvProperties
{
public:
    KvBaseProperties(const char *name, const QString &displayName, QObject *parent);
    ~KvBaseProperties() override;

    // tunerMode is true while the configuration is shown in tuner mode.
    virtual void update(KvConfiguration *configuration, bool tunerMode) = 0;

protected:
    // The three per-channel IDAC rows of sensors and electrodes: with
    // multi-frequency scan each row is titled after its channel and the
    // three follow `shown`; otherwise only the first is shown, under the
    // plain title.
    static void updateIdacRows(common::KvProperty *const (&rows)[3], bool multiFrequency,
                               const QString &title, bool shown, bool editable)
    {
        if (multiFrequency) {
            for (int channel = 0; channel < 3; ++channel) {
                rows[channel]->setDisplayName(
                        QCoreApplication::translate("KvBaseProperties", "%1 (Channel %2)")
                                .arg(title)
                                .arg(channel));
                rows[channel]->setVisible(shown);
            }
        } else {
            rows[0]->setDisplayName(title);
            rows[0]->setVisible(shown);
            rows[1]->setVisible(false);
            rows[2]->setVisible(false);
        }
        for (common::KvProperty *row : rows)
            row->setEditable(editable);
    }
};

} // namespace palpix
} // namespace orvo
