/*
 * Test stand-in of the sensing firmware library's main header: the switch
 * and choice macros the generated configuration writes, the library's
 * enumerations and structure types, and the functions its function-pointer
 * table points to. Written for the tests; no real library behind it.
 *
 * The generated header includes it after the device and peripheral headers
 * and before it defines its own KV_PALPIX_ feature and size macros, so
 * nothing here depends on those.
 */
#ifndef KV_PALPIX_H
#define KV_PALPIX_H

#include <stddef.h>
#include <stdint.h>

#include "kv_device_headers.h"
#include "kv_scv.h"

/* Switches */
#define KV_PALPIX_ENABLE  (1u)
#define KV_PALPIX_DISABLE (0u)

/* Number of scan channels of the multi-frequency scan. */
#define KV_PALPIX_MFS_CH_NUM (3u)
/* Rows of the IDAC gain table. */
#define KV_PALPIX_IDAC_GAIN_NUMBER (6u)

/* Tuning mode of self-capacitance sensing */
#define KV_PALPIX_SCV_TV_DIS     (0u)
#define KV_PALPIX_SCV_TV_HW_EN   (1u)
#define KV_PALPIX_SCV_TV_HWTH_EN (2u)

/* Connection of the sensors not being scanned */
#define KV_PALPIX_SNS_CONNECTION_GROUND (0u)
#define KV_PALPIX_SNS_CONNECTION_HIGHZ  (1u)
#define KV_PALPIX_SNS_CONNECTION_SHIELD (2u)

/* IDAC sensing configuration */
#define KV_PALPIX_IDAC_SOURCING (0u)
#define KV_PALPIX_IDAC_SINKING  (1u)

/* Shield delay */
#define KV_PALPIX_SH_DELAY_0NS  (0u)
#define KV_PALPIX_SH_DELAY_5NS  (1u)
#define KV_PALPIX_SH_DELAY_10NS (2u)
#define KV_PALPIX_SH_DELAY_20NS (3u)

/* Switch resistance while initialising and scanning */
#define KV_PALPIX_INIT_SW_RES_LOW    (0u)
#define KV_PALPIX_INIT_SW_RES_MEDIUM (1u)
#define KV_PALPIX_INIT_SW_RES_HIGH   (2u)

/* Shield switch resistance */
#define KV_PALPIX_SHIELD_SW_RES_LOW     (0u)
#define KV_PALPIX_SHIELD_SW_RES_MEDIUM  (1u)
#define KV_PALPIX_SHIELD_SW_RES_HIGH    (2u)
#define KV_PALPIX_SHIELD_SW_RES_LOW_EMI (3u)

/* Voltage and current reference sources; the second source is known under
 * two names. */
#define KV_PALPIX_VREF_VEKT (0u)
#define KV_PALPIX_VREF_NOLB (1u)
#define KV_PALPIX_VREF_PASS (1u)
#define KV_PALPIX_IREF_VEKT (0u)
#define KV_PALPIX_IREF_NOLB (1u)
#define KV_PALPIX_IREF_PASS (1u)

/* Sense and transmit clock sources; AUTO_MASK is a flag on top of the
 * source the library picked. */
#define KV_PALPIX_CLK_SOURCE_DIRECT    (0x00u)
#define KV_PALPIX_CLK_SOURCE_SSC6      (0x01u)
#define KV_PALPIX_CLK_SOURCE_SSC7      (0x02u)
#define KV_PALPIX_CLK_SOURCE_SSC9      (0x03u)
#define KV_PALPIX_CLK_SOURCE_SSC10     (0x04u)
#define KV_PALPIX_CLK_SOURCE_PRS8      (0x05u)
#define KV_PALPIX_CLK_SOURCE_PRS12     (0x06u)
#define KV_PALPIX_CLK_SOURCE_AUTO_MASK (0x80u)

typedef enum
{
    KV_PALPIX_SENSE_METHOD_SCV_E = 0,
    KV_PALPIX_SENSE_METHOD_MCV_E = 1
} kv_en_palpix_sense_method_t;

typedef enum
{
    KV_PALPIX_WD_BUTTON_E = 1,
    KV_PALPIX_WD_LINEAR_SLIDER_E = 2,
    KV_PALPIX_WD_RADIAL_SLIDER_E = 3,
    KV_PALPIX_WD_MATRIX_BUTTON_E = 4,
    KV_PALPIX_WD_TOUCHPAD_E = 5,
    KV_PALPIX_WD_PROXIMITY_E = 6
} kv_en_palpix_widget_type_t;

typedef enum
{
    KV_PALPIX_ELTD_TYPE_SELF_E = 0,
    KV_PALPIX_ELTD_TYPE_MUT_RX_E = 1,
    KV_PALPIX_ELTD_TYPE_MUT_TX_E = 2
} kv_en_palpix_eltd_type_t;

#include "kv_palpix_structure.h"

#if defined(__cplusplus)
extern "C" {
#endif

/* Self-capacitance scanning */
kv_palpix_status_t Kv_PalPix_SCVSetupWidget(uint32_t widgetId, kv_stc_palpix_context_t *context);
kv_palpix_status_t Kv_PalPix_SCVScan(kv_stc_palpix_context_t *context);
kv_palpix_status_t Kv_PalPix_DpProcessScvWidgetRawCounts(uint32_t widgetId,
                                                         kv_stc_palpix_context_t *context);
void Kv_PalPix_DpProcessScvWidgetStatus(uint32_t widgetId, kv_stc_palpix_context_t *context);
void Kv_PalPix_SCVDisableMode(kv_stc_palpix_context_t *context);
void Kv_PalPix_SCVInitialize(kv_stc_palpix_context_t *context);
void Kv_PalPix_SCVScanISR(void *callbackArg);

/* Mutual-capacitance scanning */
kv_palpix_status_t Kv_PalPix_MCVSetupWidget(uint32_t widgetId, kv_stc_palpix_context_t *context);
kv_palpix_status_t Kv_PalPix_MCVScan(kv_stc_palpix_context_t *context);
kv_palpix_status_t Kv_PalPix_DpProcessMcvWidgetRawCounts(uint32_t widgetId,
                                                         kv_stc_palpix_context_t *context);
void Kv_PalPix_DpProcessMcvWidgetStatus(uint32_t widgetId, kv_stc_palpix_context_t *context);
void Kv_PalPix_MCVInitialize(kv_stc_palpix_context_t *context);
void Kv_PalPix_MCVDisableMode(kv_stc_palpix_context_t *context);
void Kv_PalPix_MCVScanISR(void *callbackArg);

/* Filters */
void Kv_PalPix_AdaptiveFilterInitialize_Lib(uint32_t widgetId, kv_stc_palpix_context_t *context);
void Kv_PalPix_AdaptiveFilterRun_Lib(uint32_t widgetId, kv_stc_palpix_context_t *context);
void Kv_PalPix_BallisticMultiplier_Lib(uint32_t widgetId, kv_stc_palpix_context_t *context);
void Kv_PalPix_InitializeAllFilters(kv_stc_palpix_context_t *context);
void Kv_PalPix_FtRunEnabledFiltersInternal(uint32_t widgetId, kv_stc_palpix_context_t *context);
void Kv_PalPix_ProcessPositionFilters(uint32_t widgetId, kv_stc_palpix_context_t *context);
void Kv_PalPix_RunPositionFilters(uint32_t widgetId, kv_stc_palpix_context_t *context);
void Kv_PalPix_InitPositionFilters(uint32_t widgetId, kv_stc_palpix_context_t *context);

/* Widget processing */
kv_palpix_status_t Kv_PalPix_DpProcessButton(uint32_t widgetId, kv_stc_palpix_context_t *context);
kv_palpix_status_t Kv_PalPix_DpProcessSlider(uint32_t widgetId, kv_stc_palpix_context_t *context);
kv_palpix_status_t Kv_PalPix_DpProcessScvMatrix(uint32_t widgetId,
                                                kv_stc_palpix_context_t *context);
kv_palpix_status_t Kv_PalPix_DpProcessScvTouchpad(uint32_t widgetId,
                                                  kv_stc_palpix_context_t *context);
kv_palpix_status_t Kv_PalPix_DpProcessProximity(uint32_t widgetId,
                                                kv_stc_palpix_context_t *context);
kv_palpix_status_t Kv_PalPix_DpProcessMcvTouchpad(uint32_t widgetId,
                                                  kv_stc_palpix_context_t *context);
kv_palpix_status_t Kv_PalPix_DpAdvancedCentroidTouchpad(uint32_t widgetId,
                                                        kv_stc_palpix_context_t *context);

/* Calibration and auto-tuning */
kv_palpix_status_t Kv_PalPix_SCVCalibrateWidget(uint32_t widgetId,
                                                kv_stc_palpix_context_t *context);
kv_palpix_status_t Kv_PalPix_CalibrateAllScvWidgets(kv_stc_palpix_context_t *context);
kv_palpix_status_t Kv_PalPix_CalibrateAllMcvWidgets(kv_stc_palpix_context_t *context);
void Kv_PalPix_RunNoiseEnvelope_Lib(uint32_t widgetId, kv_stc_palpix_context_t *context);
void Kv_PalPix_DpUpdateThresholds(uint32_t widgetId, kv_stc_palpix_context_t *context);
void Kv_PalPix_InitializeNoiseEnvelope_Lib(uint32_t widgetId, kv_stc_palpix_context_t *context);
kv_palpix_status_t Kv_PalPix_TvAutoTune(kv_stc_palpix_context_t *context);

#if defined(__cplusplus)
}
#endif

#endif /* KV_PALPIX_H */
