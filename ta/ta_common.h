/* Library set-up and tear-down. */
#ifndef QUORVEX_TA_COMMON_H
#define QUORVEX_TA_COMMON_H

#include "ta/ta_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library keeps no global state that needs preparing; both calls exist for callers written against
 * the usual start-up sequence and always succeed. */
TA_RetCode TA_Initialize(void);
TA_RetCode TA_Shutdown(void);

#ifdef __cplusplus
}
#endif

#endif
