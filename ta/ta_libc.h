/* The whole C interface of the indicator library: types and return codes, set-up, the direct function
 * of every indicator with its lookback, and the abstract interface. */
#ifndef QUORVEX_TA_LIBC_H
#define QUORVEX_TA_LIBC_H

#include "ta/ta_abstract.h"
#include "ta/ta_common.h"
#include "ta/ta_defs.h"
#include "ta/ta_func.h"

#endif
