/* Stand-in of the device driver library's trigger multiplexer header for the
 * connectivity tests: the two calls the generated code makes, the trigger
 * types and the trigger constants of the fixtures' groups. */
#if !defined(KV_TRIGMUX_H)
#define KV_TRIGMUX_H

#include <stdbool.h>
#include <stdint.h>

typedef enum
{
    TRIGGER_TYPE_LEVEL = 0,
    TRIGGER_TYPE_EDGE = 1
} kv_trigger_type_t;

uint32_t Kv_TrigMux_Connect(uint32_t inTrig, uint32_t outTrig, bool invert,
                            kv_trigger_type_t trigType);
uint32_t Kv_TrigMux_Select(uint32_t outTrig, bool invert, kv_trigger_type_t trigType);

#define TR_IN_0 0x40000100u
#define TR_OUT_0 0x40000200u
#define TR_OUT_1 0x40000201u
#define TR_SEL_OUT 0x40000300u
#define TR_BAD_IN 0x40000400u
#define TR_BAD_OUT 0x40000500u

/* The trigger groups of the synthetic device SYN-1. */
#define TA_IO0 0x40001000u
#define TA_IO1 0x40001001u
#define TA_CLK 0x40001100u
#define TA_CHAIN 0x40001101u
#define TM_AN 0x40002000u
#define TM_IO1 0x40002001u
#define TM_CLK 0x40002100u
#define TO_CLK 0x40003000u
#define TO_AN 0x40003100u

#endif /* KV_TRIGMUX_H */
