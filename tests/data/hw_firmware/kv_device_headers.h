/* Stand-in of the device driver library's register header for the
 * connectivity tests: the registers that the connectivity fixtures' switches,
 * multiplexers and blocks name, each a volatile 32-bit location. */
#if !defined(KV_DEVICE_HEADERS_H)
#define KV_DEVICE_HEADERS_H

#include <stdint.h>

#define KV_TEST_REG(address) (*(volatile uint32_t *)(address))

#define SW_CTL KV_TEST_REG(0x40000000u)
#define AMUX_CTL1 KV_TEST_REG(0x40000004u)
#define MUX_CTL KV_TEST_REG(0x40000008u)
#define BLK_ROUTE_EN KV_TEST_REG(0x4000000Cu)
#define LOOP_REG KV_TEST_REG(0x40000010u)
#define SW_CTL_A_Msk 0x01u
#define SW_CTL_B_Msk 0x10u

#endif /* KV_DEVICE_HEADERS_H */
