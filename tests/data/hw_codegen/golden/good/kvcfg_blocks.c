/*******************************************************************************
* File Name: kvcfg_blocks.c
*
* Description:
* Block configuration * / with a comment end inside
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

#include "kvcfg_blocks.h"

#ifndef CG_PRIVATE_RATE
	#define CG_PRIVATE_RATE 100U
#endif

uint8_t LED1_count = 0U;
const cg_config_t LED1_config = 
{
	.rate = CG_PRIVATE_RATE,
	.mode = LED1_MODE,
};

void LED1_Start(void)
{
    cg_start(&LED1_config);
}
static void LED1_Touch(void)
{
    cg_touch(LED1_count);
}


void init_kvcfg_blocks(void)
{
	LED1_Touch();
	LED1_Start();

	cg_level(SUBA_LEVEL);

	cg_level(SUBB_LEVEL);
}
