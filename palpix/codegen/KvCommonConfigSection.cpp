/*
 * Builds the body of the common configuration initialiser as C text, one designated member per
 * line, and returns it as a string. It reads the widget set and the general, SCV and MCV property
 * groups. From them it derives whether SCV and MCV widgets exist and whether the shield and its
 * tank apply. Each member then gets either a property's own C text or a fixed placeholder. All
 * helpers write through one KvCodeWriter, so the member order in the output is the order of the
 * calls.
 */
#include "palpix/codegen/KvCommonConfigSection.h"

#include "palpix/codegen/KvCodeWriter.h"
#include "palpix/model/KvConfiguration.h"
#include "palpix/properties/KvGeneralProperties.h"
#include "palpix/model/KvMcvProperties.h"
#include "palpix/model/KvScvProperties.h"
#include "palpix/model/KvWidgetSet.h"

namespace orvo {
namespace palpix {

namespace {

const int writerCapacity = 1000;

QString switchText(bool on)
{
    // Maps a flag to one of the two switch macros. It is used both for switches taken from the
    // model and to force a switch off when its sensing method has no widgets.
    return on ? QStringLiteral("KV_PALPIX_ENABLE") : QStringLiteral("KV_PALPIX_DISABLE");
}

// One member line: four blanks, the format filled with the value, line end.
void member(KvCodeWriter &writer, const char *format, const QString &value)
{
    // The value is pasted in as is, so callers pass text that is already valid C: a macro name, a
    // literal or a property's codeText.
    writer.writeFormatted(QString::fromLatin1(format), value);
    writer.endLine();
}

void fixedLine(KvCodeWriter &writer, const char *line)
{
    // Writes the text unchanged as a whole line, for members whose value never depends on the
    // model.
    writer.writeLine(QString::fromLatin1(line));
}

} // namespace

QString writeCommonConfig(const KvConfiguration &configuration, const KvPointerTables &)
{
    KvCodeWriter writer(writerCapacity);
    // All four pointers are dereferenced below without checks, so the configuration must supply
    // the widget set and every property group.
    const KvWidgetSet *widgets = configuration.widgetSet();
    const KvGeneralProperties *general = configuration.generalProperties();
    const KvScvProperties *scv = configuration.scvProperties();
    const KvMcvProperties *mcv = configuration.mcvProperties();

    // Presence follows the widget set, not the group settings: the SCV group can hold values while
    // no SCV widget exists, and then scvPresent is false.
    const bool scvPresent = widgets->anyScv();
    const bool mcvPresent = widgets->anyMcv();
    // The shield flags chain: shieldTank needs shieldOn, which needs SCV widgets. With the shield
    // switch on but no SCV widget, both stay false, so .scvShieldNumPin becomes 0u and
    // .scvCTankShieldEn the disable macro even if the tank switch is on.
    const bool shieldOn = scvPresent && scv->scvShieldEn()->typedValue();
    const bool shieldTank = shieldOn && scv->scvShieldTankEn()->typedValue();
    // What a present method names, or the placeholder of an absent one.
    auto ifScv = [scvPresent](const char *present, const char *absent) {
        // Each lambda captures its flag by value and returns the first name when the flag is set,
        // the second otherwise.
        return QString::fromLatin1(scvPresent ? present : absent);
    };
    auto ifMcv = [mcvPresent](const char *present, const char *absent) {
        return QString::fromLatin1(mcvPresent ? present : absent);
    };
    auto ifTank = [shieldTank](const char *present, const char *absent) {
        return QString::fromLatin1(shieldTank ? present : absent);
    };

    // The clock, supply and divider members name the same KV_PALPIX_ macros that the design macros
    // text checks for.
    fixedLine(writer, "    .cpuClkHz = KV_PALPIX_CPU_CLK,");
    fixedLine(writer, "    .periClkHz = KV_PALPIX_PERI_CLK,");
    fixedLine(writer, "    .vdda = KV_PALPIX_VDDA_MV,");
    // The count members name macros rather than numbers; writeCMacros defines WIDGET_COUNT,
    // SENSOR_COUNT and PIN_COUNT on a writer carrying the KV_PALPIX_ prefix.
    member(writer, "    .numPin = %1,", QStringLiteral("KV_PALPIX_PIN_COUNT"));
    member(writer, "    .numSns = %1,", QStringLiteral("KV_PALPIX_SENSOR_COUNT"));
    member(writer, "    .numWd = %1,", QStringLiteral("KV_PALPIX_WIDGET_COUNT"));
    // Both method switches come from widget presence alone, so they agree with the placeholders
    // chosen further down.
    member(writer, "    .scvEn = %1,", switchText(scvPresent));
    member(writer, "    .mcvEn = %1,", switchText(mcvPresent));
    // Multi-frequency scanning is taken straight from the general group and is not gated by widget
    // presence.
    member(writer, "    .mfsEn = %1,", switchText(general->multiFreqScanEn()->typedValue()));
    member(writer, "    .positionFilterEn = %1,", switchText(widgets->anyPositionFilter()));
    fixedLine(writer, "    .periDividerType = KV_PALPIX_PERI_DIV_TYPE,");
    fixedLine(writer, "    .periDividerIndex = KV_PALPIX_PERI_DIV_INDEX,");
    // These members use each property's codeText, the C spelling of its current value, unchanged.
    member(writer, "    .analogWakeupDelay = %1,", general->blockAnalogWakeupDelayUs()->codeText());
    member(writer, "    .ssIrefSource = %1,", general->irefSource()->codeText());
    member(writer, "    .ssVrefSource = %1,", general->vrefSource()->codeText());
    member(writer, "    .proxTouchCoeff = %1,", general->proxTouchCoeff()->codeText());
    member(writer, "    .swSensorAutoResetEn = %1,", general->sensorAutoResetEn()->codeText());
    // The pad macros come from the target project; the source template
    // falls back to 0xFF for each.
    member(writer, "    .portCmodPadNum = %1,", QStringLiteral("SCV_CMODPADS_PORT"));
    member(writer, "    .pinCmodPad = %1,", QStringLiteral("SCV_CMODPADS_PIN"));
    member(writer, "    .portCshPadNum = %1,", QStringLiteral("SCV_CSH_TANKPADS_PORT"));
    member(writer, "    .pinCshPad = %1,", QStringLiteral("SCV_CSH_TANKPADS_PIN"));
    member(writer, "    .portShieldPadNum = %1,", QStringLiteral("SCV_CSHIELDPADS_PORT"));
    member(writer, "    .pinShieldPad = %1,", QStringLiteral("SCV_CSHIELDPADS_PIN"));
    member(writer, "    .portVrefExtPadNum = %1,", QStringLiteral("SCV_VREF_EXT_PORT"));
    member(writer, "    .pinVrefExtPad = %1,", QStringLiteral("SCV_VREF_EXT_PIN"));
    member(writer, "    .portCmodNum = %1,", ifScv("Cmod_PORT_NUM", "0u"));

    // One row per IDAC gain index: the gain register value and the current
    // in picoamperes (37.5, 75, 300, 600, 2400 and 4800 nA).
    fixedLine(writer, "    .idacGainTable = {");
    fixedLine(writer, "        {0x01000000u,   37500u},");
    fixedLine(writer, "        {0x03000000u,   75000u},");
    fixedLine(writer, "        {0x01400000u,  300000u},");
    fixedLine(writer, "        {0x03400000u,  600000u},");
    fixedLine(writer, "        {0x01800000u, 2400000u},");
    fixedLine(writer, "        {0x03800000u, 4800000u},");
    fixedLine(writer, "    },");

    member(writer, "    .ptrScvBase = %1,", QStringLiteral("SCV0"));
    member(writer, "    .ptrScvContext = %1,", QStringLiteral("&kv_scv_0_context"));
    // Cmod entries follow SCV presence, Csh entries need the shield tank, and CintA and CintB
    // entries follow MCV presence. pinCmod falls back to 0xFF, while the other pin numbers fall
    // back to 0u.
    member(writer, "    .portCmod = %1,", ifScv("Cmod_PORT", "NULL"));
    member(writer, "    .portCsh = %1,", ifTank("Csh_PORT", "NULL"));
    member(writer, "    .portCintA = %1,", ifMcv("CintA_PORT", "NULL"));
    member(writer, "    .portCintB = %1,", ifMcv("CintB_PORT", "NULL"));
    member(writer, "    .pinCmod = %1,", ifScv("Cmod_PIN", "0xFF"));
    member(writer, "    .portCshNum = %1,", ifTank("Csh_PORT_NUM", "0u"));
    member(writer, "    .pinCsh = %1,", ifTank("Csh_PIN", "0u"));
    member(writer, "    .pinCintA = %1,", ifMcv("CintA_PIN", "0u"));
    member(writer, "    .pinCintB = %1,", ifMcv("CintB_PIN", "0u"));

    // The shield switch is written as held only with SCV widgets present, and as the disable macro
    // otherwise.
    member(writer, "    .scvShieldEn = %1,",
           scvPresent ? scv->scvShieldEn()->codeText() : switchText(false));
    // Most SCV members below copy the SCV group regardless of widget presence; only shield, tank,
    // shield count, autotune and autocalibration are gated.
    member(writer, "    .scvInactiveSnsConnection = %1,",
           scv->scvInactiveSnsConnection()->codeText());
    member(writer, "    .scvShieldDelay = %1,", scv->scvShieldDelay()->codeText());
    // The reference voltage is a plain unsigned literal. With the custom switch off it is 0u
    // whatever scvVref holds; with it on and scvVref at 1200, the line reads .scvVref = 1200u,.
    writer.writeFormatted(QStringLiteral("    .scvVref = %1u,"),
                          scv->scvVrefCustom()->typedValue() ? scv->scvVref()->typedValue() : 0u);
    // writeFormatted does not end the line, so the line end is added here, as member does.
    writer.endLine();
    member(writer, "    .scvRConst = %1,", scv->scvRConst()->codeText());
    member(writer, "    .scvCTankShieldEn = %1,",
           shieldTank ? scv->scvShieldTankEn()->codeText() : switchText(false));
    // The shield pin count is the group's total only while the shield is on, and 0u otherwise.
    member(writer, "    .scvShieldNumPin = %1,",
           shieldOn ? scv->scvTotalShieldCount()->codeText() : QStringLiteral("0u"));
    member(writer, "    .scvShieldSwRes = %1,", scv->scvShieldSwitchRes()->codeText());
    member(writer, "    .scvInitSwRes = %1,", scv->scvInitSwitchRes()->codeText());
    member(writer, "    .scvChargeTransfer = %1,", scv->scvChargeTransfer()->codeText());
    member(writer, "    .scvRawTarget = %1,", scv->scvRawcountCalLevel()->codeText());
    // Without SCV widgets the tuning is off, whatever the SCV group holds.
    member(writer, "    .scvAutotuneEn = %1,",
           scvPresent ? scv->scvAutotune()->codeText()
                      : KvEnum::tuningModeTable().cMacro(KvEnum::TuningMode::DISABLE));
    // Autocalibration is forced off without SCV widgets, while the auto-gain switch below is
    // copied as held.
    member(writer, "    .scvIdacAutocalEn = %1,",
           scvPresent ? scv->scvIdacAutocalEn()->codeText() : switchText(false));
    member(writer, "    .scvIdacAutoGainEn = %1,", scv->scvIdacAutogainEn()->codeText());
    member(writer, "    .scvCalibrationError = %1,", scv->scvCalibrationError()->codeText());
    // The gain index goes in as a number, not as its choice macro.
    writer.writeFormatted(QStringLiteral("    .scvIdacGainInitIndex = %1u,"),
                          unsigned(scv->scvIdacGainInitIndex()->toInt()));
    writer.endLine();
    member(writer, "    .scvIdacMin = %1,", scv->scvIdacMin()->codeText());
    member(writer, "    .scvIdacCompEn = %1,", scv->scvIdacCompEn()->codeText());
    member(writer, "    .scvFineInitTime = %1,", scv->scvFineInitTime()->codeText());
    member(writer, "    .scvIdacRowColAlignEn = %1,", scv->scvIdacRowColAlignEn()->codeText());
    member(writer, "    .scvMfsDividerOffsetF1 = %1,", scv->scvMfsDividerOffsetF1()->codeText());
    member(writer, "    .scvMfsDividerOffsetF2 = %1,", scv->scvMfsDividerOffsetF2()->codeText());

    // The MCV block copies the MCV group as it stands, except autocalibration, which is off when
    // no MCV widget exists.
    member(writer, "    .mcvRawTarget = %1,", mcv->mcvRawcountCalLevel()->codeText());
    // As for SCV, the gain index is the property's integer value with a u suffix, not its choice
    // macro.
    writer.writeFormatted(QStringLiteral("    .mcvIdacGainInitIndex = %1u,"),
                          unsigned(mcv->mcvIdacGainInitIndex()->toInt()));
    writer.endLine();
    member(writer, "    .mcvIdacAutocalEn = %1,",
           mcvPresent ? mcv->mcvIdacAutocalEn()->codeText() : switchText(false));
    member(writer, "    .mcvCalibrationError = %1,", mcv->mcvCalibrationError()->codeText());
    member(writer, "    .mcvFineInitTime = %1,", mcv->mcvFineInitTime()->codeText());
    member(writer, "    .mcvInitSwRes = %1,", mcv->mcvInitSwitchRes()->codeText());
    member(writer, "    .mcvScanSwRes = %1,", mcv->mcvScanSwitchRes()->codeText());
    member(writer, "    .mcvInitShieldSwRes = %1,", mcv->mcvInitShieldSwitchRes()->codeText());
    member(writer, "    .mcvScanShieldSwRes = %1,", mcv->mcvScanShieldSwitchRes()->codeText());
    member(writer, "    .mcvMfsDividerOffsetF1 = %1,", mcv->mcvMfsDividerOffsetF1()->codeText());
    member(writer, "    .mcvMfsDividerOffsetF2 = %1,", mcv->mcvMfsDividerOffsetF2()->codeText());
    return writer.text();
}

} // namespace palpix
} // namespace orvo
