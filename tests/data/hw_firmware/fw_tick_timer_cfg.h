/* Test stand-in: the settings header of the timer alias tick_timer. */
#ifndef FW_TICK_TIMER_CFG_H
#define FW_TICK_TIMER_CFG_H

#define FW_tick_timer_CFG_RELOAD (1000u)

#endif /* FW_TICK_TIMER_CFG_H */
