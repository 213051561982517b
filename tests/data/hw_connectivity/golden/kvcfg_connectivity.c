/*******************************************************************************
* File Name: kvcfg_connectivity.c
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

#include "kvcfg_connectivity.h"

#include "kv_trigmux.h"

#include "stdbool.h"

#include "kv_device_headers.h"

void (init_kvcfg_connectivity)(void)
{
	Kv_TrigMux_Select(TA_CLK, false, TRIGGER_TYPE_EDGE);
	AMUX_CTL1 = 0x01 |
		0x02;
	Kv_TrigMux_Connect(TM_IO1, TM_CLK, false, TRIGGER_TYPE_EDGE);
	BLK_ROUTE_EN |= 0x1u |
		0x2u;
	LOOP_REG = (LOOP_REG & ~0x70u) | (7 << 4u);
	BLK_ROUTE_EN |= 0x1u |
		0x2u;
}
