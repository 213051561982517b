/*
 * Test stand-in of the target project's peripheral configuration: the core
 * the sensing library runs on, its clocks, supply and clock divider, and the
 * dedicated capacitor pins.
 *
 * The sensor and shield pins are named after a design's electrodes, so no
 * fixed list can hold them: a compile test of a generated pair defines their
 * _PORT and _PIN macros itself (on the command line, or in a file handed to
 * the compiler with -include).
 */
#ifndef KVCFG_PERIPHERALS_H
#define KVCFG_PERIPHERALS_H

#include "kv_device_headers.h"

#define KV_PALPIX_CORE           (__CORTEX_M)
#define KV_PALPIX_CPU_CLK        (100000000UL)
#define KV_PALPIX_PERI_CLK       (50000000UL)
#define KV_PALPIX_VDDA_MV        (3300u)
#define KV_PALPIX_PERI_DIV_TYPE  (KV_PERI_DIV_8_BIT)
#define KV_PALPIX_PERI_DIV_INDEX (0u)

/* Dedicated capacitor pins: modulator, shield tank and the two integration
 * capacitors of mutual-capacitance sensing. */
#define Cmod_PORT      KV_GPIO_PRT7
#define Cmod_PIN       (7u)
#define Cmod_PORT_NUM  (7u)
#define Csh_PORT       KV_GPIO_PRT7
#define Csh_PIN        (6u)
#define Csh_PORT_NUM   (7u)
#define CintA_PORT     KV_GPIO_PRT7
#define CintA_PIN      (1u)
#define CintA_PORT_NUM (7u)
#define CintB_PORT     KV_GPIO_PRT7
#define CintB_PIN      (2u)
#define CintB_PORT_NUM (7u)

#endif /* KVCFG_PERIPHERALS_H */
