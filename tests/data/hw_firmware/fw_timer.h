/*
 * Test stand-in of a timer driver header that the personality firmware
 * items of the firmware-text tests include. Written for the tests; no real
 * library behind it.
 */
#ifndef FW_TIMER_H
#define FW_TIMER_H

#include <stdint.h>

/* Guard of the timer items that are written only where the driver has them. */
#define FW_TIMER_GATE (1)

typedef struct
{
    uint32_t reload;
    uint8_t prescaler;
} fw_timer_config_t;

void Fw_Timer_Init(const fw_timer_config_t *config);

#endif /* FW_TIMER_H */
