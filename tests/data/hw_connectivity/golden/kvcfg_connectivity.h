/*******************************************************************************
* File Name: kvcfg_connectivity.h
*
* Description:
* Routing * / of every device
* This file was automatically generated and should not be modified.
* Device Support Library (../lib): 3.4.5
*
********************************************************************************
* Copyright 2017-2019, Orvo
* SPDX-License-Identifier: Apache-2.0
*
* Licensed under the Apache License, Version 2.0 (the "License");
* you may not use this file except in compliance with the License.
* You may obtain a copy of the License at
*
*     http://www.apache.org/licenses/LICENSE-2.0
*
* Unless required by applicable law or agreed to in writing, software
* distributed under the License is distributed on an "AS IS" BASIS,
* WITHOUT WARRANTIES OR CONDITIONS OF ANY KIND, either express or implied.
* See the License for the specific language governing permissions and
* limitations under the License.
********************************************************************************/

#if !defined(KVCFG_CONNECTIVITY_H)
#define KVCFG_CONNECTIVITY_H

#if defined(__cplusplus)
extern "C" {
#endif

#include "kvcfg_notices.h"
void init_kvcfg_connectivity(void);
#define init_kvcfg_connectivity() init_kvcfg_connectivity()
#define gpio_0_port_0_pin_0_ANALOG P0_0_AN
#define gpio_0_port_0_pin_0_PELRA AMUX_A_L
#define gpio_0_port_0_pin_2_PELRA P0_2_IO
#define nimlo_0_PELRA P0_2_WOX_WOX

#define clk_clk_in_0_TRIGGER_OUT TA_CLK
#define src_q_0_TRIGGER_IN TA_IO0
#define src_alt_q_0_TRIGGER_IN src_q_0_TRIGGER_IN

#define ovak_0_PELRA P0_2_GPIO_WOX

#define blk_0_an_0_TRIGGER_OUT TO_AN
#define blk_0_io_1_TRIGGER_IN TM_IO1

#define gpio_0_port_0_pin_0_ANALOG P0_0_AN
#define gpio_0_port_0_pin_2_PELRA P0_2_IO
#define zaf_0_PELRA P0_2_WOX_GPIO

#define LOOP_SEL 7

#define gpio_0_port_0_pin_0_ANALOG P0_0_AN

#define LOOP_SEL 7

#if defined(__cplusplus)
}
#endif


#endif /* KVCFG_CONNECTIVITY_H */
