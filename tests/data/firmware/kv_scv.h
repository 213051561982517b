/*
 * Test stand-in of the sensing block driver as far as the sensing library's
 * configuration names it: the driver's context and its instance for block 0.
 */
#ifndef KV_SCV_H
#define KV_SCV_H

#include "kv_device_headers.h"

typedef struct
{
    kv_stc_scv_block_t *base;
    uint32_t state;
    uint32_t lockOwner;
    void (*eventHandler)(uint32_t event, void *arg);
    void *eventArg;
} kv_stc_scv_context_t;

extern kv_stc_scv_context_t kv_scv_0_context;

#endif /* KV_SCV_H */
