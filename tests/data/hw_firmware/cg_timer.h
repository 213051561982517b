/* Stand-in of a timer driver's header for the hardware code generator's
 * tests (tests/data/hw_codegen/templates/cgtimer.kvpersonality). */
#if !defined(CG_TIMER_H)
#define CG_TIMER_H

#include <stdint.h>

void cg_timer_start(uint16_t period);

#endif /* CG_TIMER_H */
