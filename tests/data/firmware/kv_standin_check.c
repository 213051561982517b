/*
 * Compile check of the firmware stand-in headers: includes them in the order
 * the generated header does and initialises every generated object in the
 * form the generated source gives it, for a small made-up design (a linear
 * slider with three electrodes and a 2x2 mutual-capacitance touchpad), so a
 * missing name or an unfitting member type fails the check. Not the output
 * of the generator: only its shape.
 *
 * gcc -std=c99 -Wall -Wextra -Werror -fsyntax-only -I. kv_standin_check.c
 */
#include <stddef.h>
#include "kv_device_headers.h"
#include "kvcfg_peripherals.h"

#if (KV_PALPIX_CORE == __CORTEX_M)

/* The design's sensor pins. */
#define Slider0_Sns0_PORT KV_GPIO_PRT0
/* The slider's three sensors sit on pins 0 to 2 of port 0. Each _PORT and _PIN pair feeds one
   entry of kv_palpix_pinConfig, in the same order. */
#define Slider0_Sns0_PIN  (0u)
#define Slider0_Sns1_PORT KV_GPIO_PRT0
#define Slider0_Sns1_PIN  (1u)
#define Slider0_Sns2_PORT KV_GPIO_PRT0
#define Slider0_Sns2_PIN  (2u)
/* The touchpad's two receive pins come first and its transmit pin last. This order lets the Rx
   electrode span pinConfig[3] and [4] with numPins 2, while Tx takes pinConfig[5]. */
#define Touchpad0_Rx0_PORT KV_GPIO_PRT1
#define Touchpad0_Rx0_PIN  (0u)
#define Touchpad0_Rx1_PORT KV_GPIO_PRT1
#define Touchpad0_Rx1_PIN  (1u)
#define Touchpad0_Tx_PORT  KV_GPIO_PRT1
#define Touchpad0_Tx_PIN   (2u)
/* Only kv_palpix_shieldPinConfig uses the shield pin, so it does not count toward the common
   config's numPin of 6. */
#define Shield0_PORT       KV_GPIO_PRT2
#define Shield0_PIN        (0u)

#if !defined(KV_PALPIX_CPU_CLK) || !defined(KV_PALPIX_PERI_CLK) || !defined(KV_PALPIX_VDDA_MV)
#error clock and supply macros missing
#endif
#if !defined(KV_PALPIX_PERI_DIV_TYPE) || !defined(KV_PALPIX_PERI_DIV_INDEX)
#error peripheral divider macros missing
#endif
#if !defined(Cmod_PORT_NUM) || !defined(Csh_PORT_NUM) || !defined(CintA_PORT_NUM) \
        || !defined(CintB_PORT_NUM)
#error capacitor pin macros missing
#endif

#include "kv_palpix.h"

/* Groups the state that the tuner and the widgets share in one object. The widget configs and
   kv_palpix_context hold pointers into its members, so changing an array length here changes which
   indices below stay valid. */
typedef struct {
    /* One context per widget. widgetConfig[i] points at widgetContext[i] for i = 0 (slider) and i
       = 1 (touchpad). */
    kv_stc_palpix_common_context_t commonContext;
    kv_stc_palpix_widget_context_t widgetContext[2];
    /* Holds two entries, not one per sensor. Each widget's ptrSnsContext points at the entry with
       its own index. */
    kv_stc_palpix_sensor_context_t sensorContext[2];
    /* position[0] is the slider's touch record through wdTouch.ptrPosition. The initialiser gives
       position[1] all-ones values. */
    kv_stc_palpix_position_t position[2];
    /* Only the slider points at a gesture config. The touchpad's ptrGestureConfig is NULL. */
    kv_stc_palpix_gesture_config_t gestureConfig[1];
} kv_stc_palpix_tuner_t;

/* Declared before its definition because the static widget configs take addresses inside it, and
   those initialisers come first. */
extern kv_stc_palpix_tuner_t kv_palpix_tuner;
/* A declaration that does not match one in kv_palpix.h fails compilation. Since the check only
   runs -fsyntax-only, no linking takes place, and extern objects like kv_scv_0_context need no
   definition. */
extern kv_stc_palpix_context_t kv_palpix_context;

/* Layouts the host tool relies on, where no pointer member is involved. */
typedef char kv_check_position_size[(sizeof(kv_stc_palpix_position_t) == 8u) ? 1 : -1];
/* Each check declares a char array whose size is -1 when the condition is false. That size is a
   compile error, so a layout drift stops the check. For example, a position type of 10 bytes fails
   the test against 8. */
typedef char kv_check_sensor_context_size[(sizeof(kv_stc_palpix_sensor_context_t) == 10u) ? 1 : -1];
typedef char kv_check_gesture_config_size[(sizeof(kv_stc_palpix_gesture_config_t) == 36u) ? 1 : -1];
/* Fixes the byte offsets of the two IDAC arrays and of wdTouch. Inserting or resizing any member
   ahead of them moves an offset and fails here. */
typedef char kv_check_widget_context_arrays
        [(offsetof(kv_stc_palpix_widget_context_t, idacMod) == 31u
          && offsetof(kv_stc_palpix_widget_context_t, rowIdacMod) == 35u
          && offsetof(kv_stc_palpix_widget_context_t, wdTouch) == 40u) ? 1 : -1];
/* tunerSt at offset 6 and initDone at offset 7 leave room for only one byte. Widening tunerSt
   therefore fails this check. */
typedef char kv_check_common_context_head
        [(offsetof(kv_stc_palpix_common_context_t, tunerSt) == 6u
          && offsetof(kv_stc_palpix_common_context_t, initDone) == 7u) ? 1 : -1];

/* All of the library's working storage below has static storage duration. Any member not named in
   an initialiser therefore starts at zero. */
static kv_stc_palpix_internal_context_t kv_palpix_internalContext;
static kv_stc_active_scan_sns_t kv_palpix_activeScanSns;
/* A single entry, referenced only by the slider. The touchpad passes NULL for its debounce array. */
static uint8_t kv_palpix_debounce[1] = {0};
/* Three entries, one per slider sensor (slider numSns is 3). The touchpad's noise-envelope pointer
   is NULL. */
static kv_stc_palpix_tunevo_scv_noise_envelope_t kv_palpix_noiseEnvelope[3];
/* The raw-filter history and its low-byte companion below both have the slider's sensor count of
   3. Only the slider points at them. */
static uint16_t kv_palpix_rawFilterHistory[3] = {0};
static uint8_t kv_palpix_iirHistoryLow[3] = {0};
/* Two position records. The slider's touch filter history points at the first one. */
static kv_stc_palpix_position_t kv_palpix_positionFilterHistory[2];
/* numPosition starts at 0, so the history begins with no stored positions even though ptrPosition
   already holds a valid address. */
static kv_stc_palpix_touch_t kv_palpix_touchFilterHistory[1] =
{
    {
        .ptrPosition = &kv_palpix_positionFilterHistory[0u],
        .numPosition = 0u,
    },
};
/* Six entries, twice the slider's three sensors: the indices 0, 1, 2 appear twice. Only the slider
   points here; the touchpad passes NULL. */
static const uint8_t kv_palpix_diplexTable[6] =
{
        /* Slider0 */
        0u, 1u, 2u,
        0u, 1u, 2u,
};
/* Uses the name uint16 rather than uint16_t, so the included headers must define uint16 or the
   check fails. Only the slider points at this buffer. */
static uint16 kv_palpix_scvTouchBuffer[4] = {0};
/* The touchpad's mutual-capacitance touch buffer. The slider passes NULL for this member. */
static kv_stc_palpix_mcv_touch_buffer_t kv_palpix_mcvTouchBuffer;
/* One history entry, referenced only by the touchpad. Its other members are zero-initialised. */
static kv_stc_palpix_mcv_touch_history_t kv_palpix_mcvTouchHistory[1] =
{
        { .velocity = 45000, },
};
/* The ballistic and gesture contexts have one entry each, and only the slider points at them. */
static kv_stc_palpix_ballistic_context_t kv_palpix_ballisticContext[1];
static kv_stc_palpix_gesture_context_t kv_palpix_gestureContext[1];

/* numPin 6 matches the entries of kv_palpix_pinConfig, numSns 5 those of
   kv_palpix_electrodeConfig, and numWd 2 those of kv_palpix_widgetConfig. Clocks, supply, divider
   and the Cmod, Csh and CintA pins come from kvcfg_peripherals.h. CintB's port is NULL and its pin
   0, although the #error guard above still requires CintB_PORT_NUM. ptrScvContext points at the
   block-0 driver context declared in kv_scv.h. */
static const kv_stc_palpix_common_config_t kv_palpix_commonConfig =
{
    .cpuClkHz = KV_PALPIX_CPU_CLK,
    .periClkHz = KV_PALPIX_PERI_CLK,
    .vdda = KV_PALPIX_VDDA_MV,
    .numPin = (6u),
    .numSns = (5u),
    .numWd = (2u),
    .scvEn = KV_PALPIX_ENABLE,
    .mcvEn = KV_PALPIX_ENABLE,
    .mfsEn = KV_PALPIX_DISABLE,
    .positionFilterEn = KV_PALPIX_DISABLE,
    .periDividerType = KV_PALPIX_PERI_DIV_TYPE,
    .periDividerIndex = KV_PALPIX_PERI_DIV_INDEX,
    .analogWakeupDelay = 25u,
    .ssIrefSource = KV_PALPIX_IREF_VEKT,
    .ssVrefSource = KV_PALPIX_VREF_NOLB,
    .proxTouchCoeff = 300u,
    .swSensorAutoResetEn = KV_PALPIX_DISABLE,
    .portCmodPadNum = 0xFF,
    .pinCmodPad = 0xFF,
    .portCshPadNum = 0xFF,
    .pinCshPad = 0xFF,
    .portShieldPadNum = 0xFF,
    .pinShieldPad = 0xFF,
    .portVrefExtPadNum = 0xFF,
    .pinVrefExtPad = 0xFF,
    .portCmodNum = Cmod_PORT_NUM,
    .idacGainTable = {
        {0x01000000u,   37500u},
        {0x03000000u,   75000u},
        {0x01400000u,  300000u},
        {0x03400000u,  600000u},
        {0x01800000u, 2400000u},
        {0x03800000u, 4800000u},
    },
    .ptrScvBase = SCV0,
    .ptrScvContext = &kv_scv_0_context,
    .portCmod = Cmod_PORT,
    .portCsh = Csh_PORT,
    .portCintA = CintA_PORT,
    .portCintB = NULL,
    .pinCmod = Cmod_PIN,
    .portCshNum = Csh_PORT_NUM,
    .pinCsh = Csh_PIN,
    .pinCintA = CintA_PIN,
    .pinCintB = 0u,
    .scvShieldEn = KV_PALPIX_ENABLE,
    .scvInactiveSnsConnection = KV_PALPIX_SNS_CONNECTION_SHIELD,
    .scvShieldDelay = KV_PALPIX_SH_DELAY_20NS,
    .scvVref = 1219u,
    .scvRConst = 1000u,
    .scvCTankShieldEn = KV_PALPIX_ENABLE,
    .scvShieldNumPin = 1u,
    .scvShieldSwRes = KV_PALPIX_SHIELD_SW_RES_LOW_EMI,
    .scvInitSwRes = KV_PALPIX_INIT_SW_RES_MEDIUM,
    .scvChargeTransfer = KV_PALPIX_IDAC_SINKING,
    .scvRawTarget = 85u,
    .scvAutotuneEn = KV_PALPIX_SCV_TV_HWTH_EN,
    .scvIdacAutocalEn = KV_PALPIX_ENABLE,
    .scvIdacAutoGainEn = KV_PALPIX_ENABLE,
    .scvCalibrationError = 10u,
    .scvIdacGainInitIndex = 4u,
    .scvIdacMin = 20u,
    .scvIdacCompEn = KV_PALPIX_ENABLE,
    .scvFineInitTime = 10u,
    .scvIdacRowColAlignEn = KV_PALPIX_ENABLE,
    .scvMfsDividerOffsetF1 = 1u,
    .scvMfsDividerOffsetF2 = 2u,
    .mcvRawTarget = 40u,
    .mcvIdacGainInitIndex = 2u,
    .mcvIdacAutocalEn = KV_PALPIX_ENABLE,
    .mcvCalibrationError = 20u,
    .mcvFineInitTime = 10u,
    .mcvInitSwRes = KV_PALPIX_INIT_SW_RES_HIGH,
    .mcvScanSwRes = KV_PALPIX_INIT_SW_RES_LOW,
    .mcvInitShieldSwRes = KV_PALPIX_SHIELD_SW_RES_MEDIUM,
    .mcvScanShieldSwRes = KV_PALPIX_SHIELD_SW_RES_LOW,
    .mcvMfsDividerOffsetF1 = 1u,
    .mcvMfsDividerOffsetF2 = 2u,
};

/* Each member takes the address of a library function, so kv_palpix.h must declare every name. A
   function whose type differs from its member raises an incompatible-pointer warning, which
   -Werror turns into a failure. kv_palpix_context stores this table through a const void pointer. */
static const kv_stc_palpix_fptr_config_t kv_palpix_fptrConfig =
{
    .fptrSCVSetupWidget = &Kv_PalPix_SCVSetupWidget,
    .fptrSCVScan = &Kv_PalPix_SCVScan,
    .fptrDpProcessScvWidgetRawCounts = &Kv_PalPix_DpProcessScvWidgetRawCounts,
    .fptrDpProcessScvWidgetStatus = &Kv_PalPix_DpProcessScvWidgetStatus,
    .fptrSCVDisableMode = &Kv_PalPix_SCVDisableMode,
    .fptrSCVInitialize = &Kv_PalPix_SCVInitialize,
    .fptrSCVScanISR = &Kv_PalPix_SCVScanISR,
    .fptrMCVSetupWidget = &Kv_PalPix_MCVSetupWidget,
    .fptrMCVScan = &Kv_PalPix_MCVScan,
    .fptrDpProcessMcvWidgetRawCounts = &Kv_PalPix_DpProcessMcvWidgetRawCounts,
    .fptrDpProcessMcvWidgetStatus = &Kv_PalPix_DpProcessMcvWidgetStatus,
    .fptrMCVInitialize = &Kv_PalPix_MCVInitialize,
    .fptrMCVDisableMode = &Kv_PalPix_MCVDisableMode,
    .fptrMCVScanISR = &Kv_PalPix_MCVScanISR,
    .fptrAdaptiveFilterInitializeLib = &Kv_PalPix_AdaptiveFilterInitialize_Lib,
    .fptrAdaptiveFilterRunLib = &Kv_PalPix_AdaptiveFilterRun_Lib,
    .fptrBallisticMultiplierLib = &Kv_PalPix_BallisticMultiplier_Lib,
    .fptrInitializeAllFilters = &Kv_PalPix_InitializeAllFilters,
    .fptrFtRunEnabledFiltersInternal = &Kv_PalPix_FtRunEnabledFiltersInternal,
    .fptrProcessPositionFilters = &Kv_PalPix_ProcessPositionFilters,
    .fptrRunPositionFilters = &Kv_PalPix_RunPositionFilters,
    .fptrInitPositionFilters = &Kv_PalPix_InitPositionFilters,
    .fptrDpProcessButton = &Kv_PalPix_DpProcessButton,
    .fptrDpProcessSlider = &Kv_PalPix_DpProcessSlider,
    .fptrDpProcessScvMatrix = &Kv_PalPix_DpProcessScvMatrix,
    .fptrDpProcessScvTouchpad = &Kv_PalPix_DpProcessScvTouchpad,
    .fptrDpProcessProximity = &Kv_PalPix_DpProcessProximity,
    .fptrDpProcessMcvTouchpad = &Kv_PalPix_DpProcessMcvTouchpad,
    .fptrDpAdvancedCentroidTouchpad = &Kv_PalPix_DpAdvancedCentroidTouchpad,
    .fptrSCVCalibrateWidget = &Kv_PalPix_SCVCalibrateWidget,
    .fptrCalibrateAllScvWidgets = &Kv_PalPix_CalibrateAllScvWidgets,
    .fptrCalibrateAllMcvWidgets = &Kv_PalPix_CalibrateAllMcvWidgets,
    .fptrRunNoiseEnvelopeLib = &Kv_PalPix_RunNoiseEnvelope_Lib,
    .fptrDpUpdateThresholds = &Kv_PalPix_DpUpdateThresholds,
    .fptrInitializeNoiseEnvelopeLib = &Kv_PalPix_InitializeNoiseEnvelope_Lib,
    .fptrTvAutoTune = &Kv_PalPix_TvAutoTune,
};

/* Positional initialisers give the port first and the pin second, so the member order must match.
   Electrode configs point at these entries by index. */
static const kv_stc_palpix_pin_config_t kv_palpix_pinConfig[6] =
{
    { /* Slider0_Sns0 */
        Slider0_Sns0_PORT,
        Slider0_Sns0_PIN,
    },
    { /* Slider0_Sns1 */
        Slider0_Sns1_PORT,
        Slider0_Sns1_PIN,
    },
    { /* Slider0_Sns2 */
        Slider0_Sns2_PORT,
        Slider0_Sns2_PIN,
    },
    { /* Touchpad0_Rx0 */
        Touchpad0_Rx0_PORT,
        Touchpad0_Rx0_PIN,
    },
    { /* Touchpad0_Rx1 */
        Touchpad0_Rx1_PORT,
        Touchpad0_Rx1_PIN,
    },
    { /* Touchpad0_Tx */
        Touchpad0_Tx_PORT,
        Touchpad0_Tx_PIN,
    },
};

/* A single shield pin, matching scvShieldNumPin of 1 in the common config. */
static const kv_stc_palpix_pin_config_t kv_palpix_shieldPinConfig[1] =
{
    { /* Shield0 */
        Shield0_PORT,
        Shield0_PIN,
    },
};

/* The three slider electrodes are self-capacitance with one pin each. The touchpad Rx electrode
   starts at pinConfig[3] and takes two consecutive pins through numPins 2. The Tx electrode uses
   pinConfig[5]. The touchpad's widget config points at entry 3, so its Rx and Tx electrodes must
   stay adjacent and in that order. */
static const kv_stc_palpix_electrode_config_t kv_palpix_electrodeConfig[5] =
{
    { /* Slider0_Sns0 */
        .ptrPin = &kv_palpix_pinConfig[0u],
        .type = KV_PALPIX_ELTD_TYPE_SELF_E,
        .numPins = 1u,
    },
    { /* Slider0_Sns1 */
        .ptrPin = &kv_palpix_pinConfig[1u],
        .type = KV_PALPIX_ELTD_TYPE_SELF_E,
        .numPins = 1u,
    },
    { /* Slider0_Sns2 */
        .ptrPin = &kv_palpix_pinConfig[2u],
        .type = KV_PALPIX_ELTD_TYPE_SELF_E,
        .numPins = 1u,
    },
    { /* Touchpad0_Rx */
        .ptrPin = &kv_palpix_pinConfig[3u],
        .type = KV_PALPIX_ELTD_TYPE_MUT_RX_E,
        .numPins = 2u,
    },
    { /* Touchpad0_Tx */
        .ptrPin = &kv_palpix_pinConfig[5u],
        .type = KV_PALPIX_ELTD_TYPE_MUT_TX_E,
        .numPins = 1u,
    },
};

/* The slider uses the self-capacitance arrays and the gesture, ballistic and position-filter
   state. The touchpad sets those pointers to NULL and uses the mutual-capacitance touch history
   and buffer instead. For the touchpad, numSns 4 equals numCols 2 times numRows 2. For the slider,
   numSns 3 equals its three columns with 0 rows. The touchpad fills the ballistic, adaptive-filter
   and advanced settings with all-ones values of 255 or 65535. */
static const kv_stc_palpix_widget_config_t kv_palpix_widgetConfig[2] =
{
    { /* Slider0 */
        .ptrWdContext = &kv_palpix_tuner.widgetContext[0u],
        .ptrSnsContext = &kv_palpix_tuner.sensorContext[0u],
        .ptrEltdConfig = &kv_palpix_electrodeConfig[0u],
        .ptrNoiseEnvelope = &kv_palpix_noiseEnvelope[0u],
        .ptrRawFilterHistory = &kv_palpix_rawFilterHistory[0u],
        .ptrRawFilterHistoryLow = &kv_palpix_iirHistoryLow[0u],
        .iirCoeff = 128u,
        .ptrDebounceArr = &kv_palpix_debounce[0u],
        .ptrDiplexTable = &kv_palpix_diplexTable[0u],
        .centroidConfig = 261u,
        .xResolution = 100u,
        .yResolution = 0u,
        .numSns = 3u,
        .numCols = 3u,
        .numRows = 0u,
        .ptrPosFilterHistory = &kv_palpix_touchFilterHistory[0u],
        .ptrMcvTouchHistory = NULL,
        .ptrMcvTouchBuffer = NULL,
        .ptrScvTouchBuffer = &kv_palpix_scvTouchBuffer[0u],
        .ptrGestureConfig = &kv_palpix_tuner.gestureConfig[0u],
        .ptrGestureContext = &kv_palpix_gestureContext[0u],
        .ballisticConfig = {
            .accelCoeff = 9u,
            .speedCoeff = 2u,
            .divisorValue = 4u,
            .speedThresholdX = 3u,
            .speedThresholdY = 4u,
        },
        .ptrBallisticContext = &kv_palpix_ballisticContext[0u],
        .aiirConfig = {
            .maxK = 60u,
            .minK = 1u,
            .noMovTh = 3u,
            .littleMovTh = 7u,
            .largeMovTh = 12u,
            .divVal = 64u,
        },
        .advConfig = {
            .penultimateTh = 100u,
            .virtualSnsTh = 100u,
            .crossCouplingTh = 5u,
        },
        .posFilterConfig = 8389138u,
        .rawFilterConfig = 5141u,
        .senseMethod = KV_PALPIX_SENSE_METHOD_SCV_E,
        .wdType = KV_PALPIX_WD_LINEAR_SLIDER_E,
    },
    { /* Touchpad0 */
        .ptrWdContext = &kv_palpix_tuner.widgetContext[1u],
        .ptrSnsContext = &kv_palpix_tuner.sensorContext[1u],
        .ptrEltdConfig = &kv_palpix_electrodeConfig[3u],
        .ptrNoiseEnvelope = NULL,
        .ptrRawFilterHistory = NULL,
        .ptrRawFilterHistoryLow = NULL,
        .iirCoeff = 128u,
        .ptrDebounceArr = NULL,
        .ptrDiplexTable = NULL,
        .centroidConfig = 1u,
        .xResolution = 16383u,
        .yResolution = 16383u,
        .numSns = 4u,
        .numCols = 2u,
        .numRows = 2u,
        .ptrPosFilterHistory = NULL,
        .ptrMcvTouchHistory = &kv_palpix_mcvTouchHistory[0u],
        .ptrMcvTouchBuffer = &kv_palpix_mcvTouchBuffer,
        .ptrScvTouchBuffer = NULL,
        .ptrGestureConfig = NULL,
        .ptrGestureContext = NULL,
        .ballisticConfig = {
            .accelCoeff = 255u,
            .speedCoeff = 255u,
            .divisorValue = 255u,
            .speedThresholdX = 255u,
            .speedThresholdY = 255u,
        },
        .ptrBallisticContext = NULL,
        .aiirConfig = {
            .maxK = 255u,
            .minK = 255u,
            .noMovTh = 255u,
            .littleMovTh = 255u,
            .largeMovTh = 255u,
            .divVal = 255u,
        },
        .advConfig = {
            .penultimateTh = 65535u,
            .virtualSnsTh = 65535u,
            .crossCouplingTh = 255u,
        },
        .posFilterConfig = 0u,
        .rawFilterConfig = 0u,
        .senseMethod = KV_PALPIX_SENSE_METHOD_MCV_E,
        .wdType = KV_PALPIX_WD_TOUCHPAD_E,
    },
};

/* Widget 0's wdTouch points at position[0] of this same object. An address inside a static object
   counts as a constant expression, so the self-reference is a valid initialiser. Widget 1 has no
   position array and a count of 0. The second sensor context and the second position are filled
   with all-ones values. */
kv_stc_palpix_tuner_t kv_palpix_tuner =
{
    .commonContext = {
        .configId = 0x00ab,
        .tunerCmd = 0u,
        .scanCounter = 0u,
        .tunerSt = 0u,
        .initDone = 0u,
        .ptrSSCallback = NULL,
        .ptrEOSCallback = NULL,
        .ptrTunerSendCallback = NULL,
        .ptrTunerReceiveCallback = NULL,
        .status = 0u,
        .timestampInterval = 1u,
        .timestamp = 0u,
        .modScvClk = 255u,
        .modMcvClk = 2u,
        .tunerCnt = 0u,
    },
    .widgetContext = {
        {
            .fingerCap = 0u,
            .sigPFC = 0u,
            .resolution = 16u,
            .maxRawCount = 0u,
            .fingerTh = 65535u,
            .proxTh = 65535u,
            .lowBslnRst = 65535u,
            .snsClk = 65535u,
            .rowSnsClk = 65535u,
            .gestureDetected = 0u,
            .gestureDirection = 0u,
            .xDelta = 0u,
            .yDelta = 0u,
            .noiseTh = 255u,
            .nNoiseTh = 255u,
            .hysteresis = 255u,
            .onDebounce = 255u,
            .snsClkSource = KV_PALPIX_CLK_SOURCE_AUTO_MASK,
            .idacMod = { 255u, 0u, 0u, },
            .idacGainIndex = 5u,
            .rowIdacMod = { 32u, 32u, 32u, },
            .bslnCoeff = 255u,
            .status = 0u,
            .wdTouch = {
                .ptrPosition = &kv_palpix_tuner.position[0u],
                .numPosition = 1,
            },
        },
        {
            .fingerCap = 0u,
            .sigPFC = 0u,
            .resolution = 100u,
            .maxRawCount = 0u,
            .fingerTh = 100u,
            .proxTh = 200u,
            .lowBslnRst = 30u,
            .snsClk = 32u,
            .rowSnsClk = 16u,
            .gestureDetected = 0u,
            .gestureDirection = 0u,
            .xDelta = 0u,
            .yDelta = 0u,
            .noiseTh = 40u,
            .nNoiseTh = 40u,
            .hysteresis = 10u,
            .onDebounce = 3u,
            .snsClkSource = KV_PALPIX_CLK_SOURCE_SSC10,
            .idacMod = { 32u, 32u, 32u, },
            .idacGainIndex = 2u,
            .rowIdacMod = { 32u, 32u, 32u, },
            .bslnCoeff = 1u,
            .status = 0u,
            .wdTouch = {
                .ptrPosition = NULL,
                .numPosition = 0,
            },
        },
    },
    .sensorContext = {
        {
            .raw = 0u,
            .bsln = 0u,
            .diff = 0u,
            .status = 0u,
            .negBslnRstCnt = 0u,
            .idacComp = 0u,
            .bslnExt = 0u,
        },
        {
            .raw = 65535u,
            .bsln = 65535u,
            .diff = 65535u,
            .status = 255u,
            .negBslnRstCnt = 255u,
            .idacComp = 255u,
            .bslnExt = 255u,
        },
    },
    .position = {
        {
            .x = 0u,
            .y = 0u,
            .z = 0u,
            .id = 0u,
        },
        {
            .x = 65535u,
            .y = 65535u,
            .z = 65535u,
            .id = 65535u,
        },
    },
    .gestureConfig = {
        {
            .resolutionX = 100u,
            .resolutionY = 300u,
            .gestureEnableMask = 0x8001,
            .flickTimeoutMax = 65535u,
            .edgeTimeoutMax = 2000u,
            .clickTimeoutMax = 1000u,
            .clickTimeoutMin = 0u,
            .secondClickIntervalMax = 1000u,
            .secondClickIntervalMin = 0u,
            .zoomDistanceMin = 50u,
            .flickDistanceMin = 100u,
            .scrollDistanceMin = 20u,
            .rotateDistanceMin = 50u,
            .edgeDistanceMin = 200u,
            .secondClickDistanceMax = 255u,
            .clickDistanceMax = 100u,
            .zoomDebounce = 3u,
            .scrollDebounce = 3u,
            .rotateDebounce = 10u,
            .edgeAngleMax = 45u,
            .edgeEdgeSize = 200u,
        },
    },
};

/* Joins the configs and the state objects into the single context handed to the library.
   ptrWdConfig and ptrWdContext point at the first element of their two-entry arrays, and the
   common config's numWd of 2 gives their length. The cast to const void * means the compiler does
   not compare the function table's type with this member. */
kv_stc_palpix_context_t kv_palpix_context =
{
    .ptrCommonConfig = &kv_palpix_commonConfig,
    .ptrCommonContext = &kv_palpix_tuner.commonContext,
    .ptrInternalContext = &kv_palpix_internalContext,
    .ptrWdConfig = &kv_palpix_widgetConfig[0u],
    .ptrWdContext = &kv_palpix_tuner.widgetContext[0u],
    .ptrPinConfig = &kv_palpix_pinConfig[0u],
    .ptrShieldPinConfig = &kv_palpix_shieldPinConfig[0u],
    .ptrActiveScanSns = &kv_palpix_activeScanSns,
    .ptrFptrConfig = (const void *) &kv_palpix_fptrConfig,
};

#endif /* KV_PALPIX_CORE == __CORTEX_M */
