#include "palpix/editor/KvDesignManager.h"

#include "config_toolkit/filemanager/KvDesignFileDeviceModifier.h"
#include "config_toolkit/filemanager/KvDesignFileUserPrompts.h"

#include "palpix/model/KvConfiguration.h"
#include "palpix/model/KvPinEntry.h"
#include "palpix/model/KvPinModel.h"

#include <QList>
#include <QUndoStack>

#include <algorithm>
#include <cctype>
#include <climits>
#include <stdexcept>

namespace orvo {
namespace palpix {

namespace {

const std::string senseMuxPrefix = "sense#MUX#";

// Leading white space, an optional sign, then the digits up to the first
// other character.
struct LeadingDecimal
{
    // Digits followed the white space and the sign.
    bool found = false;
    // Empty when there were no digits or the number does not fit an int.
    std::optional<int> value;
};

LeadingDecimal leadingDecimal(const std::string &text)
{
    LeadingDecimal result;
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::size_t firstDigit = at;
    long long value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        result.found = true;
        value = value * 10 + (text[at] - '0');
        // Past INT_MAX + 1 nothing fits any more; stop before the sum overflows.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return result;
        ++at;
    }
    if (at == firstDigit)
        return result;
    if (negative)
        value = -value;
    if (value < INT_MIN || value > INT_MAX)
        return result;
    result.value = static_cast<int>(value);
    return result;
}

// A count or a frequency: a text without a number is skipped, and so is a
// negative number, which cannot size or count anything.
int nonNegativeDecimal(const std::string &text)
{
    const std::optional<int> value = leadingDecimal(text).value;
    if (!value)
        throw std::invalid_argument("not a decimal number: " + text);
    if (*value < 0)
        throw std::out_of_range("negative: " + text);
    return *value;
}

std::string removeAll(std::string text, const std::string &part)
{
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
    return text;
}

std::string muxId(int index) { return senseMuxPrefix + std::to_string(index); }

} // namespace

const char *const KvDesignManager::personalityLocation = "scv[0].scv[0]";

KvDesignManager::KvDesignManager(
    KvConfiguration *configuration, const QString &libraryOverride,
    const QString &toolsDirectoryOverride,
    const std::optional<config_toolkit::KvExpectedDevices> &expectedDevices, QObject *parent,
    config_toolkit::KvDesignFileUserPrompts *prompts)
    : KvDesignFileManager(libraryOverride, toolsDirectoryOverride, expectedDevices, prompts,
                          new QUndoStack, parent),
      m_configuration(configuration), m_personalityName(QStringLiteral("vox30scv"))
{
    connect(this, &KvFileManager::filenameChanged, this, &KvDesignManager::loadPersonality);
}

KvDesignManager::~KvDesignManager() = default;

bool KvDesignManager::loadPersonality()
{
    const config_toolkit::KvResultOrError<QString> device = enableDeviceFeature(m_personalityName);
    if (!device.hasValue()) {
        // Without a sensing device the design cannot serve this editor; the
        // lookup's own text adds nothing for the user.
        m_deviceId.clear();
        closeFile(true);
        return false;
    }
    m_deviceId = device.value();
    const config::ipc::KvPersonalityResult result =
        deviceModifier(m_deviceId)->personality(personalityLocation);
    if (!result.error.success)
        return false;

    m_sensorCount = 0;
    m_availablePins.clear();
    m_channelCount = 0;
    m_channelValues.clear();
    m_parameters.clear();
    m_highestMuxIndex = -1;
    for (const config::ipc::KvParam &param : result.personality.parameters) {
        try {
            readParameter(param);
        } catch (const std::exception &) {
            // One unreadable parameter does not spoil the others.
        }
    }
    // The counts are the personality's word only as far as its mux entries
    // reach: a bare number never sizes the channel list or the loops of the
    // next store. Entries may be missing below the highest one (the store
    // still empties those it holds there), and no sensing mux has more arms
    // than maxMuxArms, so one far index cannot size them either.
    const int muxReach = std::min(m_highestMuxIndex, maxMuxArms - 1) + 1;
    m_sensorCount = std::min(m_sensorCount, muxReach);
    m_channelCount = std::min(m_channelCount, muxReach - m_sensorCount);
    m_channelValues.resize(static_cast<std::size_t>(m_channelCount));

    m_configuration->pinModel()->setCandidatePins(
        QList<KvPortPin>(m_availablePins.begin(), m_availablePins.end()));
    emit m_configuration->designLoaded();
    return true;
}

void KvDesignManager::readParameter(const config::ipc::KvParam &param)
{
    if (param.id == "SensorCount") {
        m_sensorCount = nonNegativeDecimal(param.value);
    } else if (param.id == "numChannels") {
        m_channelCount = nonNegativeDecimal(param.value);
    } else if (param.id == "periClkFreq") {
        m_configuration->setPeripheralClockHz(
            static_cast<quint32>(nonNegativeDecimal(param.value)));
    } else if (param.id.compare(0, senseMuxPrefix.size(), senseMuxPrefix) == 0) {
        const std::string indexText = removeAll(param.id, senseMuxPrefix);
        const LeadingDecimal parsed = leadingDecimal(indexText);
        // A text that is not a number is index 0; digits that overflow are
        // no index of any mux arm.
        if (parsed.found && !parsed.value)
            throw std::out_of_range("mux index out of range: " + param.id);
        const int index = parsed.value.value_or(0);
        m_highestMuxIndex = std::max(m_highestMuxIndex, index);
        if (index == 0) {
            for (const config::ipc::KvParamChoice &choice : param.choices) {
                const KvPortPin pin = KvPortPin::fromPath(
                    QString::fromStdString(choice.id), QString::fromStdString(choice.displayName));
                if (pin.isValid())
                    m_availablePins.push_back(pin);
            }
        }
        const QString value = QString::fromStdString(param.value);
        if (index >= 0 && index < m_sensorCount) {
            m_configuration->pinModel()->setSavedAssignment(index, value);
        } else if (index >= m_sensorCount
                   && static_cast<long long>(index)
                       < static_cast<long long>(m_sensorCount) + m_channelCount) {
            m_channelValues.push_back(value);
        }
    }
    m_parameters.emplace(param.id, param.value);
}

bool KvDesignManager::storePinParameters()
{
    // Every parameter the store names, in the order it first names it, with
    // the last value given to it. Only the final values reach the design:
    // emptying a mux entry and writing it back would push two undo commands
    // for no change, and undoing the last of them would empty an entry the
    // user never touched.
    std::vector<std::string> order;
    std::map<std::string, std::string> finalValues;
    const auto name = [&order, &finalValues](const std::string &id, const std::string &value) {
        if (finalValues.find(id) == finalValues.end())
            order.push_back(id);
        finalValues[id] = value;
    };

    const KvPinModel *pins = m_configuration->pinModel();
    const int rows = pins->rowCount();
    for (int n = 0; n < m_channelCount + m_sensorCount; ++n)
        name(muxId(n), std::string());
    m_sensorCount = rows;
    name("SensorCount", std::to_string(rows));
    int dedicated = 0;
    for (int n = 0; n < rows; ++n) {
        const KvPinEntry &entry = pins->entryAt(n);
        name(muxId(n), entry.portPin().path().toStdString());
        name("SensorName" + std::to_string(n), entry.name().toStdString());
        if (entry.kind() == DedicatedPin)
            ++dedicated;
    }
    name("CapacitorCount", std::to_string(dedicated));
    for (int k = 0; k < m_channelCount; ++k)
        name(muxId(m_sensorCount + k), m_channelValues[static_cast<std::size_t>(k)].toStdString());

    for (const std::string &id : order)
        setParameter(personalityLocation, id, finalValues[id]);
    return true;
}

void KvDesignManager::setParameter(const std::string &location, const std::string &paramId,
                                   const std::string &value)
{
    std::string &recorded = m_parameters[paramId];
    if (recorded == value)
        return;
    const QString locationText = QString::fromStdString(location);
    const QString idText = QString::fromStdString(paramId);
    deviceModifier(m_deviceId)
        ->changeWithUndo(std::function<void()>(), locationText, locationText, idText, idText,
                         QString::fromStdString(value));
    recorded = value;
}

bool KvDesignManager::saveDesign()
{
    if (fileName().isEmpty())
        return true;
    // A design kept open without a sensing device (the user cancelled the
    // close) has no personality to write to: it is saved as it stands.
    if (!m_deviceId.isEmpty() && !storePinParameters())
        return false;
    const bool saved = save();
    if (saved)
        loadPersonality();
    return saved;
}

std::vector<config_toolkit::KvNotice> KvDesignManager::notices()
{
    if (fileName().isEmpty() || m_deviceId.isEmpty())
        return {};
    return deviceModifier(m_deviceId)->deviceNotices();
}

} // namespace palpix
} // namespace orvo
