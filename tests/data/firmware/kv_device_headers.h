/*
 * Test stand-in of the device headers that the generated sensing sources
 * include. It holds only what the generated configuration and the stand-in
 * firmware library name: the core identification, the GPIO ports, the
 * sensing block's registers and the peripheral clock dividers. Addresses
 * and register layouts are made up.
 */
#ifndef KV_DEVICE_HEADERS_H
#define KV_DEVICE_HEADERS_H

#include <stddef.h>
#include <stdint.h>

/* The core this image runs on; the generated files compare it with the core
 * the sensing library is configured for. */
#define __CORTEX_M (4U)

/* The short integer name that older sensing code still declares buffers with. */
typedef uint16_t uint16;

/* Registers of one GPIO port. */
typedef struct
{
    volatile uint32_t OUT;
    volatile uint32_t OUT_SET;
    volatile uint32_t OUT_CLR;
    volatile uint32_t IN;
    volatile uint32_t CFG;
} kv_stc_gpio_port_t;

#define KV_GPIO_PRT0 ((kv_stc_gpio_port_t *) 0x40320000UL)
#define KV_GPIO_PRT1 ((kv_stc_gpio_port_t *) 0x40320080UL)
#define KV_GPIO_PRT2 ((kv_stc_gpio_port_t *) 0x40320100UL)
#define KV_GPIO_PRT3 ((kv_stc_gpio_port_t *) 0x40320180UL)
#define KV_GPIO_PRT4 ((kv_stc_gpio_port_t *) 0x40320200UL)
#define KV_GPIO_PRT5 ((kv_stc_gpio_port_t *) 0x40320280UL)
#define KV_GPIO_PRT6 ((kv_stc_gpio_port_t *) 0x40320300UL)
#define KV_GPIO_PRT7 ((kv_stc_gpio_port_t *) 0x40320380UL)

/* Registers of the capacitive sensing block. */
typedef struct
{
    volatile uint32_t CONFIG;
    volatile uint32_t STATUS;
    volatile uint32_t INTR;
    volatile uint32_t INTR_MASK;
    volatile uint32_t SENSE_PERIOD;
    volatile uint32_t SENSE_DUTY;
    volatile uint32_t IDAC_A;
    volatile uint32_t IDAC_B;
    volatile uint32_t SW_RES;
    volatile uint32_t RESULT_VAL1;
    volatile uint32_t RESULT_VAL2;
} kv_stc_scv_block_t;

#define SCV0 ((kv_stc_scv_block_t *) 0x40360000UL)

/* Kinds of peripheral clock dividers. */
typedef enum
{
    KV_PERI_DIV_8_BIT = 0,
    KV_PERI_DIV_16_BIT = 1,
    KV_PERI_DIV_FRAC_16_BIT = 2,
    KV_PERI_DIV_FRAC_24_BIT = 3
} kv_en_peri_divider_t;

#endif /* KV_DEVICE_HEADERS_H */
