// Body of the configuration file: the general, SCV and MCV tables and the
// widgets with their electrodes, as child elements of the root. Every value
// travels as the text of an attribute; sensors, position groups, the tuner
// table and the pin model are rebuilt or left at their defaults.

#include "palpix/model/KvConfiguration.h"

#include "palpix/model/KvElectrode.h"
#include "palpix/model/KvElectrodeProperties.h"
#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/model/KvWidget.h"
#include "palpix/model/KvWidgetSet.h"
#include "palpix/common/KvProperties.h"
#include "palpix/common/KvProperty.h"

#include <QHash>
#include <QMetaEnum>
#include <QPair>
#include <QSet>

namespace orvo {
namespace palpix {

using common::KvProperties;
using common::KvProperty;
using config_toolkit::KvError;

namespace {

const QString propertyElement = QStringLiteral("Property");
const QString widgetsElement = QStringLiteral("Widgets");
const QString widgetElement = QStringLiteral("Widget");
const QString electrodesElement = QStringLiteral("Electrodes");
const QString electrodeElement = QStringLiteral("Electrode");
const QString idAttribute = QStringLiteral("id");
const QString valueAttribute = QStringLiteral("value");
const QString typeAttribute = QStringLiteral("type");
const QString kindAttribute = QStringLiteral("kind");

QString electrodeKindKey(KvEnum::ElectrodeKind kind)
{
    return QString::fromLatin1(
        QMetaEnum::fromType<KvEnum::ElectrodeKind>().valueToKey(static_cast<int>(kind)));
}

// Exact, case-sensitive match of the key texts; text that is no key gives
// Sensor (0), like every other enumeration read from the file.
KvEnum::ElectrodeKind electrodeKindFromKey(const QString &text)
{
    const QMetaEnum meta = QMetaEnum::fromType<KvEnum::ElectrodeKind>();
    for (int i = 0; i < meta.keyCount(); ++i) {
        if (text == QLatin1String(meta.key(i)))
            return static_cast<KvEnum::ElectrodeKind>(meta.value(i));
    }
    return KvEnum::ElectrodeKind::Sensor;
}

// ---------------------------------------------------------------------------
// Writing

void writeProperty(QXmlStreamWriter &writer, const KvProperty *property)
{
    writer.writeStartElement(propertyElement);
    writer.writeAttribute(idAttribute, property->name());
    // An invalid variant (an enumeration value without a row) gives an
    // empty text.
    writer.writeAttribute(valueAttribute, property->value().toString());
    writer.writeEndElement();
}

void writePropertyGroup(QXmlStreamWriter &writer, const KvProperties &group)
{
    writer.writeStartElement(group.elementName());
    for (const KvProperty *property : group.properties())
        writeProperty(writer, property);
    writer.writeEndElement();
}

void writeElectrodes(QXmlStreamWriter &writer, const KvElectrodeSet &electrodes)
{
    writer.writeStartElement(electrodesElement);
    for (const KvElectrode *electrode : electrodes.objects()) {
        writer.writeStartElement(electrodeElement);
        writer.writeAttribute(idAttribute, electrode->name());
        writer.writeAttribute(kindAttribute, electrodeKindKey(electrode->kind()));
        writePropertyGroup(writer, electrode->properties());
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

void writeWidgets(QXmlStreamWriter &writer, const KvWidgetSet &widgets)
{
    writer.writeStartElement(widgetsElement);
    for (const KvWidget *widget : widgets.objects()) {
        writer.writeStartElement(widgetElement);
        writer.writeAttribute(idAttribute, widget->name());
        writer.writeAttribute(typeAttribute,
                              KvEnum::widgetTypeTable().variant(widget->type()).toString());
        writePropertyGroup(writer, widget->properties());
        writeElectrodes(writer, widget->electrodes());
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

// ---------------------------------------------------------------------------
// Reading
//
// The reader follows the file's structure and ignores what it does not know:
// other elements are skipped with their content, other attributes and
// unknown property ids are ignored, values a property refuses leave it as it
// was. It stops, with an error, only where going on would give generated
// sources that do not compile or a model that cannot be generated from.

QString attributeText(const QXmlStreamReader &reader, const QString &name)
{
    return reader.attributes().value(name).toString();
}

// What the reading of one file has seen so far across its widgets.
struct ReadState
{
    // Full electrode names ("%1_%2" of widget and electrode) in upper case,
    // as the generated sources spell them, with the widget and electrode
    // names that make them.
    QHash<QString, QPair<QString, QString>> fullNames;
    qint64 sensorCount = 0;
    qint64 electrodeCount = 0;
};

// A list property whose entry count the generated sources carry in a field
// of limited width.
struct ListLimit
{
    const KvProperty *property = nullptr;
    int maximum = 0;
};

KvError readProperty(QXmlStreamReader &reader, KvProperties &group, const ListLimit &limit)
{
    const QString id = attributeText(reader, idAttribute);
    const QString text = attributeText(reader, valueAttribute);
    KvProperty *property = group.findProperty(id);
    if (!property)
        return KvError::success();
    // Where an unknown key cannot fall back to a choice, dropping it would
    // silently keep a value the file did not ask for.
    if (property->refusesKey(QVariant(text))) {
        return KvError(
            -1, KvConfiguration::tr("Property %1 does not accept the value '%2'").arg(id, text));
    }
    // Counted on the text, before the list is split: a list far too long
    // costs no memory beyond its text.
    if (property == limit.property) {
        const qint64 entries = qint64(text.count(QLatin1Char(','))) + 1;
        if (entries > limit.maximum) {
            return KvError(
                -1,
                KvConfiguration::tr("Property %1 has %2 entries; at most %3 are possible")
                    .arg(id)
                    .arg(entries)
                    .arg(limit.maximum));
        }
    }
    property->setValue(QVariant(text));
    return KvError::success();
}

// The group's own signals stay blocked while it is read, so that reading
// does not mark the configuration modified; the properties' signals are not
// blocked.
KvError readPropertyGroup(QXmlStreamReader &reader, KvProperties &group,
                          const ListLimit &limit = ListLimit())
{
    const bool wasBlocked = group.blockSignals(true);
    KvError result = KvError::success();
    while (!result.isError() && reader.readNextStartElement()) {
        if (reader.name() == propertyElement)
            result = readProperty(reader, group, limit);
        if (!result.isError())
            reader.skipCurrentElement();
    }
    group.blockSignals(wasBlocked);
    return result;
}

// Electrode names end up in identifiers of the generated sources, which
// are written in upper case too: two names of one widget that differ only in
// letter case would clash there. The names are ASCII (the naming rules), so
// their upper case compares them without regard to case.
KvError readElectrode(QXmlStreamReader &reader, KvWidget *widget, QSet<QString> &takenNames)
{
    KvElectrodeSet &electrodes = widget->electrodes();
    const QString id = attributeText(reader, idAttribute);
    const KvEnum::ElectrodeKind kind = electrodeKindFromKey(attributeText(reader, kindAttribute));
    const KvError nameCheck = KvElectrode::validateName(id);
    if (nameCheck.isError()) {
        return KvError(-1,
                       KvConfiguration::tr("Invalid electrode name '%1' in widget %2: %3")
                           .arg(id, widget->name(), nameCheck.message()));
    }
    const QString upperName = id.toUpper();
    if (takenNames.contains(upperName)) {
        return KvError(-1,
                       KvConfiguration::tr("Electrode with name %1 already exists in widget %2")
                           .arg(id, widget->name()));
    }
    config_toolkit::KvResultOrError<KvElectrode *> added = electrodes.addElectrode(kind, id);
    if (!added.hasValue()) {
        return KvError(
            -1,
            KvConfiguration::tr("Electrode %1 of widget %2 cannot be of kind %3: %4")
                .arg(id, widget->name(), electrodeKindKey(kind), added.error().message()));
    }
    takenNames.insert(upperName);
    KvElectrode *electrode = added.value();
    const ListLimit pinLimit { electrode->properties().pinsProperty(),
                               KvConfiguration::maxElectrodePins };
    KvError result = KvError::success();
    while (!result.isError() && reader.readNextStartElement()) {
        if (reader.name() == electrode->properties().elementName()) {
            result = readPropertyGroup(reader, electrode->properties(), pinLimit);
            if (result.isError()) {
                result = KvError(-1,
                                 KvConfiguration::tr("Electrode %1 of widget %2: %3")
                                     .arg(id, widget->name(), result.message()));
            }
        } else {
            reader.skipCurrentElement();
        }
    }
    return result;
}

KvError oversizedLinesError(const KvWidget *widget, qint64 columns, qint64 rows)
{
    return KvError(-1,
                   KvConfiguration::tr("Widget %1 has %2 columns and %3 rows of electrodes; "
                                       "at most %4 of each are possible")
                       .arg(widget->name())
                       .arg(columns)
                       .arg(rows)
                       .arg(KvConfiguration::maxElectrodeLines));
}

KvError totalElectrodesError(const KvWidget *widget)
{
    return KvError(-1,
                   KvConfiguration::tr("Total electrode count exceeds the maximum of %1 "
                                       "with widget %2")
                       .arg(KvConfiguration::maxElectrodeCount)
                       .arg(widget->name()));
}

// The widget's default electrodes give way to the electrodes of the file.
// Once a column or row count passes what the generated sources carry, the
// remaining electrodes are only counted, so that the refusal names the
// file's counts without building what it refuses.
KvError readElectrodes(QXmlStreamReader &reader, KvWidget *widget, const ReadState &state)
{
    widget->electrodes().clear();
    const bool linesAndRows = widget->hasColumnsAndRows();
    const KvEnum::ElectrodeKind columnKind =
        linesAndRows ? KvEnum::ElectrodeKind::Column : KvEnum::ElectrodeKind::Sensor;
    const qint64 maxLines = qint64(KvConfiguration::maxElectrodeLines);
    qint64 columns = 0;
    qint64 rows = 0;
    QSet<QString> takenNames;
    KvError result = KvError::success();
    while (!result.isError() && reader.readNextStartElement()) {
        if (reader.name() != electrodeElement) {
            reader.skipCurrentElement();
            continue;
        }
        const KvEnum::ElectrodeKind kind =
            electrodeKindFromKey(attributeText(reader, kindAttribute));
        if (kind == columnKind)
            ++columns;
        else if (linesAndRows && kind == KvEnum::ElectrodeKind::Row)
            ++rows;
        if (columns > maxLines || rows > maxLines) {
            reader.skipCurrentElement();
        } else if (state.electrodeCount + widget->electrodes().count()
                   >= KvConfiguration::maxElectrodeCount) {
            return totalElectrodesError(widget);
        } else {
            result = readElectrode(reader, widget, takenNames);
        }
    }
    if (!result.isError() && (columns > maxLines || rows > maxLines))
        return oversizedLinesError(widget, columns, rows);
    return result;
}

// Enters the widget's full electrode names; two electrodes of different
// widgets with one full name would share a pin row and an identifier.
KvError registerFullNames(const KvWidget *widget, ReadState &state)
{
    const QString upperWidget = widget->name().toUpper();
    for (const KvElectrode *electrode : widget->electrodes().objects()) {
        const QString key = upperWidget + QLatin1Char('_') + electrode->name().toUpper();
        const auto taken = state.fullNames.constFind(key);
        if (taken != state.fullNames.constEnd()) {
            return KvError(-1,
                           KvConfiguration::tr("Electrode %1 of widget %2 and electrode %3 of "
                                               "widget %4 have the same full name %5")
                               .arg(taken->second, taken->first, electrode->name(), widget->name(),
                                    electrode->fullName()));
        }
        state.fullNames.insert(key, qMakePair(widget->name(), electrode->name()));
    }
    return KvError::success();
}

// The smallest default name of the type that no widget bears in any letter
// case: the name becomes part of upper-case identifiers.
QString freeDefaultName(const KvWidgetSet &widgets, KvEnum::WidgetType type)
{
    QString name = widgets.defaultWidgetName(type);
    if (!widgets.checkUniqueName(name).isError())
        return name;
    const QString stem = KvWidgetSet::widgetTypeName(type);
    for (int index = 0;; ++index) {
        name = stem + QString::number(index);
        if (!widgets.checkUniqueName(name).isError())
            return name;
    }
}

KvError readWidget(QXmlStreamReader &reader, KvWidgetSet &widgets, ReadState &state)
{
    const QString id = attributeText(reader, idAttribute);
    const KvEnum::WidgetType type =
        KvEnum::widgetTypeTable().fromKey(QVariant(attributeText(reader, typeAttribute)));
    // An empty id takes the type's default name. The name becomes part of
    // identifiers of the generated sources, also in upper case, so it must
    // keep to the naming rules and differ from every other name in more
    // than letter case.
    const QString name = id.isEmpty() ? freeDefaultName(widgets, type) : id;
    const KvError ruleCheck = KvWidget::validateName(name);
    if (ruleCheck.isError()) {
        return KvError(
            -1, KvConfiguration::tr("Invalid widget name '%1': %2").arg(name, ruleCheck.message()));
    }
    const KvError uniqueCheck = widgets.checkUniqueName(name);
    if (uniqueCheck.isError())
        return uniqueCheck;
    // The default electrodes are made only for a widget whose element turns
    // out to have no electrodes: the file's electrodes replace them, and
    // building them (with their sensors) only to drop them costs more than
    // reading the widget.
    KvWidget *widget = widgets.addWidget(type, name, KvWidget::Electrodes::None);
    bool electrodesRead = false;
    KvError result = KvError::success();
    while (!result.isError() && reader.readNextStartElement()) {
        if (reader.name() == widget->properties().elementName()) {
            result = readPropertyGroup(reader, widget->properties());
            if (result.isError()) {
                result = KvError(
                    -1, KvConfiguration::tr("Widget %1: %2").arg(widget->name(), result.message()));
            }
        } else if (reader.name() == electrodesElement) {
            electrodesRead = true;
            result = readElectrodes(reader, widget, state);
        } else {
            reader.skipCurrentElement();
        }
    }
    if (!electrodesRead)
        widget->addDefaultElectrodes();
    // The sensors derive from the electrodes just read; counts the generated
    // sources cannot carry are refused before any sensor is made.
    if (widget->columnCount() > KvConfiguration::maxElectrodeLines
        || widget->rowCount() > KvConfiguration::maxElectrodeLines)
        return oversizedLinesError(widget, widget->columnCount(), widget->rowCount());
    state.electrodeCount += widget->electrodes().count();
    if (state.electrodeCount > KvConfiguration::maxElectrodeCount)
        return totalElectrodesError(widget);
    const qint64 sensors = widget->isMcv()
        ? qint64(widget->columnCount()) * qint64(widget->rowCount())
        : qint64(widget->electrodes().count());
    state.sensorCount += sensors;
    if (state.sensorCount > KvConfiguration::maxSensorCount) {
        return KvError(-1,
                       KvConfiguration::tr("Total sensor count %1 exceeds the maximum of %2 "
                                           "with widget %3")
                           .arg(state.sensorCount)
                           .arg(KvConfiguration::maxSensorCount)
                           .arg(widget->name()));
    }
    if (!result.isError())
        result = registerFullNames(widget, state);
    widget->sensors().rebuild();
    return result;
}

// Past the widget count the generated sources carry, the remaining widgets
// are only counted.
KvError readWidgets(QXmlStreamReader &reader, KvWidgetSet &widgets)
{
    widgets.clear();
    ReadState state;
    qint64 count = 0;
    KvError result = KvError::success();
    while (!result.isError() && reader.readNextStartElement()) {
        if (reader.name() != widgetElement) {
            reader.skipCurrentElement();
            continue;
        }
        if (++count > KvConfiguration::maxWidgetCount)
            reader.skipCurrentElement();
        else
            result = readWidget(reader, widgets, state);
    }
    if (!result.isError() && count > KvConfiguration::maxWidgetCount) {
        return KvError(-1,
                       KvConfiguration::tr("Widget count %1 exceeds the maximum of %2")
                           .arg(count)
                           .arg(KvConfiguration::maxWidgetCount));
    }
    return result;
}

} // namespace

void KvConfiguration::writeXml(QXmlStreamWriter &writer) const
{
    writePropertyGroup(writer, *m_generalProperties);
    writePropertyGroup(writer, *m_scvProperties);
    writePropertyGroup(writer, *m_mcvProperties);
    writeWidgets(writer, *m_widgetSet);
}

KvError KvConfiguration::readXml(QXmlStreamReader &reader)
{
    resetToDefaults();
    KvError result = KvError::success();
    while (!result.isError() && reader.readNextStartElement()) {
        const auto name = reader.name();
        if (name == m_generalProperties->elementName())
            result = readPropertyGroup(reader, *m_generalProperties);
        else if (name == m_scvProperties->elementName())
            result = readPropertyGroup(reader, *m_scvProperties);
        else if (name == m_mcvProperties->elementName())
            result = readPropertyGroup(reader, *m_mcvProperties);
        else if (name == widgetsElement)
            result = readWidgets(reader, *m_widgetSet);
        else
            reader.skipCurrentElement();
    }
    // A document that is not well-formed is the manager's to report, with
    // the reader's own message; counts read from a part of it mean nothing.
    if (result.isError() || reader.hasError())
        return result;
    const std::vector<KvError> oversized = checkCountLimits();
    if (!oversized.empty())
        return oversized.front();
    return checkIdentifierClashes();
}

} // namespace palpix
} // namespace orvo
