/* Stand-in of a block driver's header for the hardware code generator's
 * tests: just what the firmware items of tests/data/hw_codegen/templates
 * name. */
#if !defined(CG_DRIVER_H)
#define CG_DRIVER_H

#include <stdint.h>

typedef struct
{
    uint32_t rate;
    uint32_t mode;
    uint32_t unused;
} cg_config_t;

void cg_start(const cg_config_t *config);
void cg_touch(uint8_t count);
void cg_level(uint32_t level);

#endif /* CG_DRIVER_H */
