#pragma once

#include <functional>

#include "KvEnumItem.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace orvo {
namespace palpix {
namespace common {

// One observable setting of a sensing configuration. It keeps the current
// value with the project value (as last loaded or saved) and the default
// value, knows how to present itself in the editor, writes its value as C
// text and as an integer, and collects the messages the checks attach to it.
// The concrete kinds decide the conversions.
class KvProperty : public QObject
{
    Q_OBJECT

public:
    KvProperty(const QString &name, const QString &displayName, QObject *parent);
    ~KvProperty() override;

    // Takes a value as the configuration file or the editor hands it over;
    // false when the variant does not suit the kind (the value then stays).
    // Never clamps.
    virtual bool setValue(const QVariant &value) = 0;
    virtual QVariant value() const = 0;
    virtual QVariant projectValue() const = 0;
    virtual QVariant defaultValue() const = 0;
    // Integer form used by the tuner's register structures.
    virtual void setIntValue(int value) = 0;
    virtual int toInt() const = 0;
    // The value as text of the generated C sources.
    virtual QString codeText() const = 0;
    virtual QString valueText() const;
    virtual QString projectValueText() const;
    virtual QString defaultValueText() const;
    virtual bool differsFromProject() const = 0;
    virtual bool differsFromDefault() const = 0;
    virtual void storeProjectValue() = 0;
    virtual void restoreProjectValue() = 0;
    virtual void restoreDefaultValue() = 0;
    // True when setValue refuses the text because it names no choice of the
    // property and there is no valid choice to fall back to. The reader of a
    // configuration file uses it to report such a text instead of dropping
    // it silently.
    virtual bool refusesKey(const QVariant &value) const;

    const QString &name() const { return m_name; }
    const QString &displayName() const { return m_displayName; }
    // Tables whose titles depend on the configuration rewrite them in
    // update; emits nothing.
    void setDisplayName(const QString &text) { m_displayName = text; }

    const QString &toolTip() const { return m_toolTip; }
    void setToolTip(const QString &text) { m_toolTip = text; }

    const QString &readOnlyText() const { return m_readOnlyText; }
    void setReadOnlyText(const QString &text) { m_readOnlyText = text; }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }

    // Choices may also come from a source asked on demand: a table whose
    // lists are long and rarely read (the pin choices of every electrode,
    // each naming every other electrode) would otherwise build them all on
    // every refresh, at a cost that grows with the square of the electrodes.
    QList<KvEnumItem> items() const { return m_itemsSource ? m_itemsSource() : m_items; }
    void setItems(const QList<KvEnumItem> &items)
    {
        m_items = items;
        m_itemsSource = nullptr;
    }
    void setItemsSource(std::function<QList<KvEnumItem>()> source)
    {
        m_items.clear();
        m_itemsSource = std::move(source);
    }

    const QStringList &checkedItems() const { return m_checkedItems; }
    void setCheckedItems(const QStringList &items) { m_checkedItems = items; }

    void addError(const QString &message);
    void clearErrors();
    QString errorText() const { return m_errors; }

    // Takes over the presentation state that belongs to the value (read-only
    // text and choices); name, display name, tool tip, flags and errors stay.
    // Emits nothing.
    void copyFrom(const KvProperty &other);

signals:
    void valueChanged();

private:
    QString m_name;
    QString m_displayName;
    QString m_toolTip;
    QString m_readOnlyText;
    bool m_visible = true;
    bool m_editable = true;
    QList<KvEnumItem> m_items;
    std::function<QList<KvEnumItem>()> m_itemsSource;
    QStringList m_checkedItems;
    QString m_errors;
};

} // namespace common
} // namespace palpix
} // namespace orvo
