/*
 * Test stand-in of the sensing firmware library's structure types: the
 * configuration the generated source initialises, the tuning data the host
 * reads and writes (kv_palpix_tuner), and the run-time buffers the generated
 * source declares. Included by kv_palpix.h after its enumerations.
 *
 * The tuning structures use the member types and order of the register model
 * the configurator describes them with; the callback members are pointers
 * here and 32-bit registers on the target.
 */
#ifndef KV_PALPIX_STRUCTURE_H
#define KV_PALPIX_STRUCTURE_H

#include <stddef.h>
#include <stdint.h>

#include "kv_device_headers.h"
#include "kv_scv.h"

/* A plain 32-bit unsigned integer. Every status-returning signature in this header and in
   kv_palpix.h returns it, so code can pass results between the library functions and the
   function-pointer table without conversion. */
typedef uint32_t kv_palpix_status_t;

/* The context's struct tag is declared early because the function-pointer and callback typedefs
   below need a pointer to it before its full definition at the end of the file. Those typedefs
   must use the tag, since the typedef name kv_stc_palpix_context_t only exists after that
   definition. */
struct kv_stc_palpix_context_s;

/* Signatures of the library functions the function-pointer table holds. */
typedef kv_palpix_status_t (*kv_palpix_fptr_widget_t)(uint32_t widgetId,
                                                      struct kv_stc_palpix_context_s *context);
/* Takes the same arguments as kv_palpix_fptr_widget_t but returns nothing.
   Kv_PalPix_DpProcessScvWidgetStatus, for example, fits this form rather than the status-returning
   one. */
typedef void (*kv_palpix_fptr_widget_void_t)(uint32_t widgetId,
                                             struct kv_stc_palpix_context_s *context);
/* These two forms are for functions that take only the context and no widget id. Kv_PalPix_SCVScan
   fits the status form and Kv_PalPix_SCVInitialize fits the void form. */
typedef kv_palpix_status_t (*kv_palpix_fptr_context_t)(struct kv_stc_palpix_context_s *context);
typedef void (*kv_palpix_fptr_context_void_t)(struct kv_stc_palpix_context_s *context);
/* Interrupt handlers take an untyped argument instead of the context, matching
   Kv_PalPix_SCVScanISR and Kv_PalPix_MCVScanISR. */
typedef void (*kv_palpix_fptr_isr_t)(void *callbackArg);

/* Callbacks of the common context. */
typedef void (*kv_palpix_callback_t)(struct kv_stc_palpix_context_s *context);
/* Unlike kv_palpix_callback_t, the tuner callbacks take an untyped context pointer. */
typedef void (*kv_palpix_tuner_send_callback_t)(void *context);
/* The pointer-to-pointer parameters let the callee write buffer addresses into the caller's own
   pointer variables. */
typedef void (*kv_palpix_tuner_receive_callback_t)(uint8_t **packet, uint8_t **tunerPacket,
                                                   void *context);

/*******************************************************************************
* Configuration (constant, generated)
*******************************************************************************/

typedef struct
{
    /* port points at a register block such as KV_GPIO_PRT0 through KV_GPIO_PRT7, and pinNum picks
       a pin within that port. */
    kv_stc_gpio_port_t *port;
    uint8_t pinNum;
} kv_stc_palpix_pin_config_t;

/* ptrPin points to an array of numPins pin entries. Because numPins is uint8_t, one electrode can
   list at most 255 pins. */
typedef struct
{
    const kv_stc_palpix_pin_config_t *ptrPin;
    /* kv_en_palpix_eltd_type_t comes from kv_palpix.h, which defines it before including this
       header. This header does not include kv_palpix.h itself, so including it alone leaves this
       type, KV_PALPIX_IDAC_GAIN_NUMBER, KV_PALPIX_MFS_CH_NUM and the sense-method and widget-type
       enums undeclared. */
    kv_en_palpix_eltd_type_t type;
    uint8_t numPins;
} kv_stc_palpix_electrode_config_t;

/* A single row of the gain table. The common configuration embeds KV_PALPIX_IDAC_GAIN_NUMBER rows,
   which is 6. */
typedef struct
{
    uint32_t gainReg;
    uint32_t gainValue;
} kv_stc_palpix_idac_gain_table_t;

typedef struct
{
    uint32_t cpuClkHz;
    uint32_t periClkHz;
    uint16_t vdda;
    uint16_t numPin;
    uint16_t numSns;
    uint16_t numWd;
    uint8_t scvEn;
    uint8_t mcvEn;
    uint8_t mfsEn;
    uint8_t positionFilterEn;
    /* periDividerType holds a kv_en_peri_divider_t kind, such as KV_PERI_DIV_16_BIT = 1, and
       periDividerIndex chooses a divider of that kind. */
    kv_en_peri_divider_t periDividerType;
    uint32_t periDividerIndex;
    uint32_t analogWakeupDelay;
    /* These fields take the KV_PALPIX_IREF_ and KV_PALPIX_VREF_ codes. NOLB and PASS both equal 1,
       so a stored 1 does not record which of the two names the configuration used. */
    uint8_t ssIrefSource;
    uint8_t ssVrefSource;
    uint32_t proxTouchCoeff;
    uint8_t swSensorAutoResetEn;
    /* The same port appears both as a number here and as a register pointer further down
       (portCmod, portCsh). Nothing in the struct ties the two together, so the two must be kept in
       agreement. */
    uint8_t portCmodPadNum;
    uint8_t pinCmodPad;
    uint8_t portCshPadNum;
    uint8_t pinCshPad;
    uint8_t portShieldPadNum;
    uint8_t pinShieldPad;
    uint8_t portVrefExtPadNum;
    uint8_t pinVrefExtPad;
    uint8_t portCmodNum;
    kv_stc_palpix_idac_gain_table_t idacGainTable[KV_PALPIX_IDAC_GAIN_NUMBER];
    /* ptrScvBase points at a sensing register block such as SCV0 from kv_device_headers.h. */
    kv_stc_scv_block_t *ptrScvBase;
    kv_stc_scv_context_t *ptrScvContext;
    kv_stc_gpio_port_t *portCmod;
    kv_stc_gpio_port_t *portCsh;
    kv_stc_gpio_port_t *portCintA;
    kv_stc_gpio_port_t *portCintB;
    uint8_t pinCmod;
    uint8_t portCshNum;
    uint8_t pinCsh;
    uint8_t pinCintA;
    uint8_t pinCintB;
    uint8_t scvShieldEn;
    /* The sensor-connection field takes the KV_PALPIX_SNS_CONNECTION_ codes 0 to 2. The shield
       delay stores a code rather than nanoseconds: a 20 ns delay is stored as
       KV_PALPIX_SH_DELAY_20NS, which is 3. */
    uint8_t scvInactiveSnsConnection;
    uint8_t scvShieldDelay;
    uint16_t scvVref;
    uint32_t scvRConst;
    uint8_t scvCTankShieldEn;
    uint32_t scvShieldNumPin;
    /* scvShieldSwRes takes the four KV_PALPIX_SHIELD_SW_RES_ codes 0 to 3. scvInitSwRes takes only
       the three KV_PALPIX_INIT_SW_RES_ codes 0 to 2. */
    uint8_t scvShieldSwRes;
    uint8_t scvInitSwRes;
    uint8_t scvChargeTransfer;
    uint32_t scvRawTarget;
    uint8_t scvAutotuneEn;
    uint8_t scvIdacAutocalEn;
    uint8_t scvIdacAutoGainEn;
    uint32_t scvCalibrationError;
    uint8_t scvIdacGainInitIndex;
    uint32_t scvIdacMin;
    uint8_t scvIdacCompEn;
    uint32_t scvFineInitTime;
    uint8_t scvIdacRowColAlignEn;
    uint32_t scvMfsDividerOffsetF1;
    uint32_t scvMfsDividerOffsetF2;
    uint32_t mcvRawTarget;
    uint8_t mcvIdacGainInitIndex;
    uint8_t mcvIdacAutocalEn;
    uint32_t mcvCalibrationError;
    uint32_t mcvFineInitTime;
    uint8_t mcvInitSwRes;
    uint8_t mcvScanSwRes;
    uint8_t mcvInitShieldSwRes;
    uint8_t mcvScanShieldSwRes;
    uint32_t mcvMfsDividerOffsetF1;
    uint32_t mcvMfsDividerOffsetF2;
} kv_stc_palpix_common_config_t;

/* One touch position. */
typedef struct
{
    uint16_t x;
    uint16_t y;
    uint16_t z;
    uint16_t id;
} kv_stc_palpix_position_t;

/* The touch positions a widget reports. */
typedef struct
{
    /* ptrPosition points to an array of numPosition positions, each holding four 16-bit fields. */
    kv_stc_palpix_position_t *ptrPosition;
    uint8_t numPosition;
} kv_stc_palpix_touch_t;

typedef struct
{
    uint8_t accelCoeff;
    uint8_t speedCoeff;
    uint8_t divisorValue;
    uint8_t speedThresholdX;
    uint8_t speedThresholdY;
} kv_stc_palpix_ballistic_config_t;

typedef struct
{
    uint8_t maxK;
    uint8_t minK;
    uint8_t noMovTh;
    uint8_t littleMovTh;
    uint8_t largeMovTh;
    uint8_t divVal;
} kv_stc_palpix_aiir_config_t;

typedef struct
{
    uint16_t penultimateTh;
    uint16_t virtualSnsTh;
    uint8_t crossCouplingTh;
} kv_stc_palpix_adv_centroid_config_t;

/*******************************************************************************
* Tuning data (kv_palpix_tuner); member order and types fixed by the host
*******************************************************************************/

typedef struct
{
    uint16_t configId;
    uint16_t tunerCmd;
    uint16_t scanCounter;
    uint8_t tunerSt;
    uint8_t initDone;
    /* Where host pointers are wider than 32 bits, these four members grow, which changes the
       struct's size and moves the offsets of status and every member after it away from the target
       layout. */
    kv_palpix_callback_t ptrSSCallback;
    kv_palpix_callback_t ptrEOSCallback;
    kv_palpix_tuner_send_callback_t ptrTunerSendCallback;
    kv_palpix_tuner_receive_callback_t ptrTunerReceiveCallback;
    uint32_t status;
    uint32_t timestampInterval;
    uint32_t timestamp;
    uint8_t modScvClk;
    uint8_t modMcvClk;
    uint8_t tunerCnt;
} kv_stc_palpix_common_context_t;

typedef struct
{
    uint16_t fingerCap;
    uint16_t sigPFC;
    uint16_t resolution;
    uint16_t maxRawCount;
    uint16_t fingerTh;
    uint16_t proxTh;
    uint16_t lowBslnRst;
    uint16_t snsClk;
    uint16_t rowSnsClk;
    uint16_t gestureDetected;
    uint16_t gestureDirection;
    uint16_t xDelta;
    uint16_t yDelta;
    uint8_t noiseTh;
    uint8_t nNoiseTh;
    uint8_t hysteresis;
    uint8_t onDebounce;
    uint8_t snsClkSource;
    /* idacMod and rowIdacMod each keep one entry per scan channel, KV_PALPIX_MFS_CH_NUM entries in
       all, which is 3. */
    uint8_t idacMod[KV_PALPIX_MFS_CH_NUM];
    uint8_t idacGainIndex;
    uint8_t rowIdacMod[KV_PALPIX_MFS_CH_NUM];
    uint8_t bslnCoeff;
    uint8_t status;
    /* The touch record is embedded by value, but the positions it lists live outside this struct,
       behind its ptrPosition. */
    kv_stc_palpix_touch_t wdTouch;
} kv_stc_palpix_widget_context_t;

typedef struct
{
    uint16_t raw;
    uint16_t bsln;
    uint16_t diff;
    uint8_t status;
    uint8_t negBslnRstCnt;
    uint8_t idacComp;
    uint8_t bslnExt;
} kv_stc_palpix_sensor_context_t;

typedef struct
{
    uint16_t resolutionX;
    uint16_t resolutionY;
    uint16_t gestureEnableMask;
    uint16_t flickTimeoutMax;
    uint16_t edgeTimeoutMax;
    uint16_t clickTimeoutMax;
    uint16_t clickTimeoutMin;
    uint16_t secondClickIntervalMax;
    uint16_t secondClickIntervalMin;
    uint16_t zoomDistanceMin;
    uint16_t flickDistanceMin;
    uint16_t scrollDistanceMin;
    uint16_t rotateDistanceMin;
    uint16_t edgeDistanceMin;
    uint8_t secondClickDistanceMax;
    uint8_t clickDistanceMax;
    uint8_t zoomDebounce;
    uint8_t scrollDebounce;
    uint8_t rotateDebounce;
    uint8_t edgeAngleMax;
    uint8_t edgeEdgeSize;
} kv_stc_palpix_gesture_config_t;

/*******************************************************************************
* Run-time buffers (declared by the generated source)
*******************************************************************************/

typedef struct
{
    uint16_t mean;
    uint16_t sigma;
    uint16_t noiseCount;
} kv_stc_palpix_tunevo_scv_noise_envelope_t;

typedef struct
{
    uint32_t timestamp;
    uint16_t deltaX;
    uint16_t deltaY;
    uint16_t remainderX;
    uint16_t remainderY;
} kv_stc_palpix_ballistic_context_t;

typedef struct
{
    uint32_t timestamp;
    uint32_t state;
    uint16_t startX;
    uint16_t startY;
    uint16_t lastX;
    uint16_t lastY;
} kv_stc_palpix_gesture_context_t;

typedef struct
{
    /* distanceMap holds 16 signed 32-bit entries. fingerPosIndex is signed and has four entries,
       the same count as oldPosition in the touch history below. */
    int32_t distanceMap[16];
    int8_t fingerPosIndex[4];
    uint8_t newPeakNumber;
} kv_stc_palpix_mcv_touch_buffer_t;

typedef struct
{
    uint32_t velocity;
    kv_stc_palpix_position_t oldPosition[4];
    uint8_t oldPeakNumber;
    uint8_t oldActiveIdsMask;
} kv_stc_palpix_mcv_touch_history_t;

typedef struct
{
    uint32_t scanState;
    uint16_t scanCount;
    uint8_t activeWidget;
    uint8_t activeSensor;
} kv_stc_palpix_internal_context_t;

typedef struct
{
    /* The widget and electrode pointers are untyped, so code that reads them must cast them back.
       widgetIndex is 8 bits wide while sensorIndex is 16. */
    const void *ptrWdConfig;
    void *ptrWdContext;
    const void *ptrEltdConfig;
    uint16_t sensorIndex;
    uint8_t widgetIndex;
    uint8_t mfsChannelIndex;
} kv_stc_active_scan_sns_t;

/*******************************************************************************
* Widget configuration (constant, generated)
*******************************************************************************/

typedef struct
{
    /* The constant widget configuration carries the ballistic, adaptive-filter and
       advanced-centroid tuning values by value. Everything the library writes at run time, such as
       contexts, histories, buffers and debounce counters, is reached through non-const pointers. */
    kv_stc_palpix_widget_context_t *ptrWdContext;
    kv_stc_palpix_sensor_context_t *ptrSnsContext;
    const kv_stc_palpix_electrode_config_t *ptrEltdConfig;
    kv_stc_palpix_tunevo_scv_noise_envelope_t *ptrNoiseEnvelope;
    uint16_t *ptrRawFilterHistory;
    uint8_t *ptrRawFilterHistoryLow;
    uint8_t iirCoeff;
    uint8_t *ptrDebounceArr;
    const uint8_t *ptrDiplexTable;
    uint32_t centroidConfig;
    uint16_t xResolution;
    uint16_t yResolution;
    uint16_t numSns;
    uint8_t numCols;
    uint8_t numRows;
    kv_stc_palpix_touch_t *ptrPosFilterHistory;
    kv_stc_palpix_mcv_touch_history_t *ptrMcvTouchHistory;
    kv_stc_palpix_mcv_touch_buffer_t *ptrMcvTouchBuffer;
    uint16_t *ptrScvTouchBuffer;
    kv_stc_palpix_gesture_config_t *ptrGestureConfig;
    kv_stc_palpix_gesture_context_t *ptrGestureContext;
    kv_stc_palpix_ballistic_config_t ballisticConfig;
    kv_stc_palpix_ballistic_context_t *ptrBallisticContext;
    kv_stc_palpix_aiir_config_t aiirConfig;
    kv_stc_palpix_adv_centroid_config_t advConfig;
    uint32_t posFilterConfig;
    uint32_t rawFilterConfig;
    /* senseMethod is SCV = 0 or MCV = 1. The widget-type values start at 1, so a zero-filled
       configuration holds no named widget type. */
    kv_en_palpix_sense_method_t senseMethod;
    kv_en_palpix_widget_type_t wdType;
} kv_stc_palpix_widget_config_t;

/* Library functions the configuration enables; members are NULL for the
 * features no widget uses. */
typedef struct
{
    /* The table has one member for each of the 36 functions declared in kv_palpix.h, in the same
       order and groups. The type of each member matches the signature of the function it is named
       after, for example fptrSCVScanISR matching Kv_PalPix_SCVScanISR. */
    kv_palpix_fptr_widget_t fptrSCVSetupWidget;
    kv_palpix_fptr_context_t fptrSCVScan;
    kv_palpix_fptr_widget_t fptrDpProcessScvWidgetRawCounts;
    kv_palpix_fptr_widget_void_t fptrDpProcessScvWidgetStatus;
    kv_palpix_fptr_context_void_t fptrSCVDisableMode;
    kv_palpix_fptr_context_void_t fptrSCVInitialize;
    kv_palpix_fptr_isr_t fptrSCVScanISR;
    kv_palpix_fptr_widget_t fptrMCVSetupWidget;
    kv_palpix_fptr_context_t fptrMCVScan;
    kv_palpix_fptr_widget_t fptrDpProcessMcvWidgetRawCounts;
    kv_palpix_fptr_widget_void_t fptrDpProcessMcvWidgetStatus;
    kv_palpix_fptr_context_void_t fptrMCVInitialize;
    kv_palpix_fptr_context_void_t fptrMCVDisableMode;
    kv_palpix_fptr_isr_t fptrMCVScanISR;
    kv_palpix_fptr_widget_void_t fptrAdaptiveFilterInitializeLib;
    kv_palpix_fptr_widget_void_t fptrAdaptiveFilterRunLib;
    kv_palpix_fptr_widget_void_t fptrBallisticMultiplierLib;
    kv_palpix_fptr_context_void_t fptrInitializeAllFilters;
    kv_palpix_fptr_widget_void_t fptrFtRunEnabledFiltersInternal;
    kv_palpix_fptr_widget_void_t fptrProcessPositionFilters;
    kv_palpix_fptr_widget_void_t fptrRunPositionFilters;
    kv_palpix_fptr_widget_void_t fptrInitPositionFilters;
    kv_palpix_fptr_widget_t fptrDpProcessButton;
    kv_palpix_fptr_widget_t fptrDpProcessSlider;
    kv_palpix_fptr_widget_t fptrDpProcessScvMatrix;
    kv_palpix_fptr_widget_t fptrDpProcessScvTouchpad;
    kv_palpix_fptr_widget_t fptrDpProcessProximity;
    kv_palpix_fptr_widget_t fptrDpProcessMcvTouchpad;
    kv_palpix_fptr_widget_t fptrDpAdvancedCentroidTouchpad;
    kv_palpix_fptr_widget_t fptrSCVCalibrateWidget;
    kv_palpix_fptr_context_t fptrCalibrateAllScvWidgets;
    kv_palpix_fptr_context_t fptrCalibrateAllMcvWidgets;
    kv_palpix_fptr_widget_void_t fptrRunNoiseEnvelopeLib;
    kv_palpix_fptr_widget_void_t fptrDpUpdateThresholds;
    kv_palpix_fptr_widget_void_t fptrInitializeNoiseEnvelopeLib;
    kv_palpix_fptr_context_t fptrTvAutoTune;
} kv_stc_palpix_fptr_config_t;

/* The top context that ties everything together (kv_palpix_context). */
typedef struct kv_stc_palpix_context_s
{
    /* The context holds only pointers. The configuration pointers are const and the context and
       buffer pointers are writable, so one generated context links the constant data with the
       run-time state. */
    const kv_stc_palpix_common_config_t *ptrCommonConfig;
    kv_stc_palpix_common_context_t *ptrCommonContext;
    kv_stc_palpix_internal_context_t *ptrInternalContext;
    const kv_stc_palpix_widget_config_t *ptrWdConfig;
    kv_stc_palpix_widget_context_t *ptrWdContext;
    const kv_stc_palpix_pin_config_t *ptrPinConfig;
    const kv_stc_palpix_pin_config_t *ptrShieldPinConfig;
    kv_stc_active_scan_sns_t *ptrActiveScanSns;
    /* This member is typed as an untyped const pointer rather than the table's struct type, so
       code must cast it back to that struct type before calling through any member. */
    const void *ptrFptrConfig;
} kv_stc_palpix_context_t;

#endif /* KV_PALPIX_STRUCTURE_H */
