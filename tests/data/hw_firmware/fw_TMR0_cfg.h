/* Test stand-in: the settings header of the timer instance TMR0. */
#ifndef FW_TMR0_CFG_H
#define FW_TMR0_CFG_H

#define FW_TMR0_CFG_RELOAD (1000u)

#endif /* FW_TMR0_CFG_H */
