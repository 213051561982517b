/*
 * Reads the instance file of a diagram in one streaming pass of QXmlStreamReader.
 * InstanceReadState gathers what the current Instance element has said. A Parameter start tag
 * names the field that the text of the following Value fills, and the Instance end tag commits the
 * gathered fields into the maps of KvSchematicInstanceData. Open and parse failures are thrown
 * inside as KvXmlParseException, and the two public readers turn them into a KvError. The lookup
 * helpers give sorted names, and "" or -1 for absent ones.
 */
#include "KvSchematicInstanceData.h"

#include "config_toolkit/KvRegularFile.h"
#include "config_toolkit/schematic/KvSchematicText.h"
#include "config_toolkit/xml_utils/KvXmlParseException.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace orvo::config_toolkit::schematic {

namespace {

QString trInstanceFile(const char *text)
{
    return QCoreApplication::translate("KvSchematicInstanceData", text);
}

// Copies the keys into a std::set, so callers walk them in sorted order, not hash order.
template<typename Map>
std::set<std::string> instanceKeys(const Map &map)
{
    std::set<std::string> keys;
    for (const auto &entry : map)
        keys.insert(entry.first);
    return keys;
}

// Exact, case-sensitive match of the component attribute. An absent attribute is empty and is not
// a switch.
bool isSwitchComponent(const QStringRef &component)
{
    return component == QLatin1String("swhv") || component == QLatin1String("swh")
        || component == QLatin1String("swh_darkbg");
}

// What one Instance element has said so far; committed at its end tag.
struct InstanceReadState
{
    QString name;
    QString parameter; // kept across instances: a stray Value applies to it
    bool inValue = false;
    QString ffbType;
    // -1 marks a number that was not given, and commit treats an explicit -1 in the file the same
    // way. A text that is not a decimal number reads as 0 and counts as given.
    int index = -1;
    int portNumber = -1;
    int portIndex = -1;
    bool isSwitch = false;
    QString toolTip;

    void startInstance(const QXmlStreamAttributes &attributes)
    {
        // Every field except parameter and inValue is reset, so nothing carries over from the
        // previous instance. A missing name attribute gives an empty name.
        name = attributes.value(QLatin1String("name")).toString();
        ffbType.clear();
        toolTip.clear();
        index = portNumber = portIndex = -1;
        isSwitch = isSwitchComponent(attributes.value(QLatin1String("component")));
    }

    void takeValue(const QStringRef &text)
    {
        // A later Value for the same parameter overwrites the earlier one. Parameters with other
        // names are ignored.
        if (parameter == QLatin1String("FFBType"))
            ffbType = text.toString();
        else if (parameter == QLatin1String("ToolTip"))
            toolTip = text.toString();
        else if (parameter == QLatin1String("Index"))
            index = text.toInt(nullptr, 10);
        else if (parameter == QLatin1String("PortNumber"))
            portNumber = text.toInt(nullptr, 10);
        else if (parameter == QLatin1String("PortIndex"))
            portIndex = text.toInt(nullptr, 10);
    }

    void commit(KvSchematicInstanceData &data) const
    {
        const std::string key = name.toStdString();
        // A block needs both its type and its index, and a port needs both numbers. One instance
        // can land in several maps, and a repeated name overwrites the earlier entry.
        if (!ffbType.isEmpty() && index != -1)
            data.ffbInstances[key] = { ffbType.toStdString(), index };
        if (portNumber != -1 && portIndex != -1)
            data.portInstances[key] = { portNumber, portIndex };
        if (isSwitch)
            data.switchInstances.insert(key);
        // Folded as the shape reader folds the name it looks up; a Unicode
        // fold here would lose the tooltip of a name beyond ASCII.
        if (!toolTip.isEmpty())
            data.toolTips[asciiLower(name).toStdString()] = toolTip.toStdString();
    }
};

KvSchematicInstanceData readInstances(QIODevice &device)
{
    KvSchematicInstanceData data;
    InstanceReadState state;
    QXmlStreamReader reader(&device);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // Element names are matched case-sensitively. A Parameter without a name attribute
            // clears parameter, so its Values are ignored.
            if (reader.name() == QLatin1String("Instance"))
                state.startInstance(reader.attributes());
            else if (reader.name() == QLatin1String("Parameter"))
                state.parameter = reader.attributes().value(QLatin1String("name")).toString();
            else if (reader.name() == QLatin1String("Value"))
                state.inValue = true;
            break;
        case QXmlStreamReader::Characters:
            if (state.inValue)
                state.takeValue(reader.text());
            break;
        case QXmlStreamReader::EndElement:
            if (reader.name() == QLatin1String("Value"))
                state.inValue = false;
            else if (reader.name() == QLatin1String("Instance"))
                state.commit(data);
            break;
        default:
            break;
        }
    }
    // A file cut short keeps what was complete; anything else malformed
    // fails the whole read.
    if (reader.hasError() && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
        throw xml_utils::KvXmlParseException(
            trInstanceFile("Error encountered during parsing: %1").arg(reader.errorString()));
    }
    return data;
}

} // namespace

std::set<std::string> KvSchematicInstanceData::ffbInstanceNames() const
{
    return instanceKeys(ffbInstances);
}

std::set<std::string> KvSchematicInstanceData::portInstanceNames() const
{
    return instanceKeys(portInstances);
}

std::string KvSchematicInstanceData::ffbType(const std::string &name) const
{
    const auto found = ffbInstances.find(name);
    return found == ffbInstances.end() ? std::string() : found->second.first;
}

int KvSchematicInstanceData::ffbIndex(const std::string &name) const
{
    const auto found = ffbInstances.find(name);
    return found == ffbInstances.end() ? -1 : found->second.second;
}

int KvSchematicInstanceData::portNumber(const std::string &name) const
{
    const auto found = portInstances.find(name);
    return found == portInstances.end() ? -1 : found->second.first;
}

int KvSchematicInstanceData::portIndex(const std::string &name) const
{
    const auto found = portInstances.find(name);
    return found == portInstances.end() ? -1 : found->second.second;
}

KvResultOrError<KvSchematicInstanceData> readSchematicInstanceData(QIODevice &device)
{
    try {
        return readInstances(device);
    } catch (const xml_utils::KvXmlParseException &e) {
        return KvError::fromException(e);
    }
}

KvResultOrError<KvSchematicInstanceData> readSchematicInstanceFile(const QString &path)
{
    try {
        // Only a regular file is opened: a FIFO or a device named by a
        // device view would block or never end.
        KvRegularFile file(path);
        // A path that cannot be opened as a regular file fails with the path in the message,
        // through the same catch as parse errors.
        if (!file.openRegular())
            throw xml_utils::KvXmlParseException(
                trInstanceFile("Could not open file: %1").arg(path));
        // Text mode turns CRLF line ends into LF before the parser sees them.
        file.setTextModeEnabled(true);
        return readInstances(file);
    } catch (const xml_utils::KvXmlParseException &e) {
        return KvError::fromException(e);
    }
}

} // namespace orvo::config_toolkit::schematic
