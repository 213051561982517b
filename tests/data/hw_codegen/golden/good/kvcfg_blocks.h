/*******************************************************************************
* File Name: kvcfg_blocks.h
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

#if !defined(KVCFG_BLOCKS_H)
#define KVCFG_BLOCKS_H

#define CORE_REQUIRED_MAJOR 2
#define CORE_REQUIRED_MINOR 3
#define CORE_REQUIRED_BUILD 7
#define MY_LIB_REQUIRED_MAJOR 1
#define MY_LIB_REQUIRED_MINOR 3
#include "kvcfg_notices.h"
#include "cg_driver.h"

#if defined(__cplusplus)
extern "C" {
#endif

#define LED1_ENABLED 1U
#define LED2_ENABLED LED1_ENABLED
#define LED1_MODE 3U
#define LED2_MODE LED1_MODE
#define SUBA_ENABLED 1U
#define SUBA_LEVEL 1U
#define SUBB_ENABLED 1U
#define SUBB_LEVEL 1U

extern uint8_t LED1_count;
#define LED2_count LED1_count
extern const cg_config_t LED1_config;
#define LED2_config LED1_config

void LED1_Start(void);
#define LED2_Start LED1_Start

void init_kvcfg_blocks(void);

#if defined(__cplusplus)
}
#endif


#endif /* KVCFG_BLOCKS_H */
