/*
 * Test stand-in of an LED driver header that the personality firmware items
 * of the firmware-text tests include. Written for the tests; no real
 * library behind it.
 */
#ifndef FW_LED_H
#define FW_LED_H

#include <stdint.h>

/* Guard of the LED items that are written only where the driver has them. */
#define FW_LED_GATE (1)

typedef enum
{
    FW_LED_MODE_STEADY = 0,
    FW_LED_MODE_BLINK = 1
} fw_led_mode_t;

typedef struct
{
    uint32_t period;
    uint8_t duty;
    fw_led_mode_t mode;
} fw_led_config_t;

void Fw_Led_Start(const fw_led_config_t *config);
void Fw_Led_Stop(void);

#endif /* FW_LED_H */
