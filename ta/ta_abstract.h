/* The abstract interface: every function of the library described by metadata (name, group, inputs,
 * optional inputs, outputs) and callable through a parameter holder, so a caller can offer and compute
 * any indicator without knowing its signature. */
#ifndef QUORVEX_TA_ABSTRACT_H
#define QUORVEX_TA_ABSTRACT_H

#include "ta/ta_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Functions ---- */

typedef unsigned int TA_FuncHandle;

/* Bit mask: each flag is a single bit, so flags are joined with | and tested with &. An overlap
   function whose early values are unstable carries 0x01000000 | 0x08000000 = 0x09000000, and
   comparing with == would miss it. */
typedef int TA_FuncFlags;
#define TA_FUNC_FLG_OVERLAP 0x01000000     /* output has the scale of the input prices */
#define TA_FUNC_FLG_VOLUME 0x04000000      /* output belongs with the volume */
#define TA_FUNC_FLG_UNST_PER 0x08000000    /* early values depend on where the calculation starts */
#define TA_FUNC_FLG_CANDLESTICK 0x10000000 /* output is a candlestick pattern */

/* The three counts say how many inputs, optional inputs and outputs there are to describe and
   bind; a paramIndex runs from 0 to the matching count minus 1. */
typedef struct TA_FuncInfo {
    const char* name;
    const char* group;
    const char* hint;
    const char* camelCaseName;
    TA_FuncFlags flags;
    unsigned int nbInput;
    unsigned int nbOptInput;
    unsigned int nbOutput;
    /* Leads back from the description to the calls that take a handle, so a TA_ForEachFunc
       callback can query parameters without a lookup by name. */
    const TA_FuncHandle* handle;
} TA_FuncInfo;

/* The handle comes back as a pointer to const and has no matching free call: callers keep it but
   do not release it. */
TA_RetCode TA_GetFuncHandle(const char* name, const TA_FuncHandle** handle);
TA_RetCode TA_GetFuncInfo(const TA_FuncHandle* handle, const TA_FuncInfo** funcInfo);

/* opaqueData is the caller's own pointer, handed on so that the callback can reach its state
   without globals. The callback returns nothing, so it has no result with which to end the
   iteration early. */
typedef void (*TA_CallForEachFunc)(const TA_FuncInfo* funcInfo, void* opaqueData);
TA_RetCode TA_ForEachFunc(TA_CallForEachFunc functionToCall, void* opaqueData);

/* ---- Inputs ---- */

typedef enum { TA_Input_Price, TA_Input_Real, TA_Input_Integer } TA_InputParameterType;

/* Which components a price input needs. */
typedef int TA_InputFlags;
/* One bit for each component: a function that needs high, low and close has 0x2 | 0x4 | 0x8 = 0xE. */
#define TA_IN_PRICE_OPEN 0x00000001
#define TA_IN_PRICE_HIGH 0x00000002
#define TA_IN_PRICE_LOW 0x00000004
#define TA_IN_PRICE_CLOSE 0x00000008
#define TA_IN_PRICE_VOLUME 0x00000010
#define TA_IN_PRICE_OPENINTEREST 0x00000020
#define TA_IN_PRICE_TIMESTAMP 0x00000040

/* The type decides which setter binds the input: price, real or integer. The flags matter for
   price inputs, where they name the arrays to supply. */
typedef struct TA_InputParameterInfo {
    TA_InputParameterType type;
    const char* paramName;
    TA_InputFlags flags;
} TA_InputParameterInfo;

/* ---- Optional inputs ---- */

typedef enum {
    /* Read the type before touching dataSet: it tells which of the four structures the untyped
       pointer leads to. */
    TA_OptInput_RealRange,
    TA_OptInput_RealList,
    TA_OptInput_IntegerRange,
    TA_OptInput_IntegerList
} TA_OptInputParameterType;

typedef int TA_OptInputFlags;
#define TA_OPTIN_IS_PERCENT 0x00100000
#define TA_OPTIN_IS_DEGREE 0x00200000
#define TA_OPTIN_IS_CURRENCY 0x00400000
#define TA_OPTIN_ADVANCED 0x01000000

/* min and max bound what is accepted; the suggested values describe a sweep for trying out
   settings and need not reach those bounds. */
typedef struct TA_RealRange {
    TA_Real min;
    TA_Real max;
    TA_Integer precision;
    TA_Real suggested_start;
    TA_Real suggested_end;
    TA_Real suggested_increment;
} TA_RealRange;

typedef struct TA_IntegerRange {
    TA_Integer min;
    TA_Integer max;
    TA_Integer suggested_start;
    TA_Integer suggested_end;
    TA_Integer suggested_increment;
} TA_IntegerRange;

typedef struct TA_RealDataPair {
    TA_Real value;
    const char* string;
} TA_RealDataPair;

typedef struct TA_IntegerDataPair {
    TA_Integer value;
    const char* string;
} TA_IntegerDataPair;

/* No end marker is promised in data, so loops must stop at nbElement. */
typedef struct TA_RealList {
    const TA_RealDataPair* data;
    unsigned int nbElement;
} TA_RealList;

typedef struct TA_IntegerList {
    const TA_IntegerDataPair* data;
    unsigned int nbElement;
} TA_IntegerList;

/* defaultValue is a real even for integer inputs; a double holds every 32-bit int exactly, so
   converting it back loses nothing. */
typedef struct TA_OptInputParameterInfo {
    TA_OptInputParameterType type;
    const char* paramName;
    TA_OptInputFlags flags;
    const char* displayName;
    const void* dataSet; /* TA_RealRange, TA_RealList, TA_IntegerRange or TA_IntegerList by type */
    TA_Real defaultValue;
    const char* hint;
    const char* helpFile;
} TA_OptInputParameterInfo;

/* ---- Outputs ---- */

typedef enum { TA_Output_Real, TA_Output_Integer } TA_OutputParameterType;

/* How an output is best drawn. */
typedef int TA_OutputFlags;
/* Drawing hints are bits as well and may be combined, for example 0x10 | 0x400 = 0x410. */
#define TA_OUT_LINE 0x00000001
#define TA_OUT_DOT_LINE 0x00000002
#define TA_OUT_DASH_LINE 0x00000004
#define TA_OUT_DOT 0x00000008
#define TA_OUT_HISTO 0x00000010
#define TA_OUT_PATTERN_BOOL 0x00000020
#define TA_OUT_PATTERN_BULL_BEAR 0x00000040
#define TA_OUT_PATTERN_STRENGTH 0x00000080
#define TA_OUT_POSITIVE 0x00000100
#define TA_OUT_NEGATIVE 0x00000200
#define TA_OUT_ZERO 0x00000400
#define TA_OUT_UPPER_LIMIT 0x00000800
#define TA_OUT_LOWER_LIMIT 0x00001000

/* The type selects the setter for the output: an integer output needs an int array, a real one a
   double array. */
typedef struct TA_OutputParameterInfo {
    TA_OutputParameterType type;
    const char* paramName;
    TA_OutputFlags flags;
} TA_OutputParameterInfo;

TA_RetCode TA_GetInputParameterInfo(const TA_FuncHandle* handle, unsigned int paramIndex,
                                    const TA_InputParameterInfo** info);
TA_RetCode TA_GetOptInputParameterInfo(const TA_FuncHandle* handle, unsigned int paramIndex,
                                       const TA_OptInputParameterInfo** info);
TA_RetCode TA_GetOutputParameterInfo(const TA_FuncHandle* handle, unsigned int paramIndex,
                                     const TA_OutputParameterInfo** info);

/* ---- Calling a function ---- */

/* Holds the inputs, optional inputs and outputs of one call. Optional inputs start at their defaults;
 * every input and output must be bound before TA_CallFunc. */
typedef struct TA_ParamHolder {
    /* Opaque to callers: the contents are reached through the functions below. */
    void* hiddenData;
} TA_ParamHolder;

/* A holder belongs to one function, the one of the handle, and each successful allocation is to be
   paired with TA_ParamHolderFree. */
TA_RetCode TA_ParamHolderAlloc(const TA_FuncHandle* handle, TA_ParamHolder** allocatedParams);
TA_RetCode TA_ParamHolderFree(TA_ParamHolder* params);

/* No length is passed with the array, so the holder can only refer to it: keep the array alive and
   unmoved until TA_CallFunc has returned. */
TA_RetCode TA_SetInputParamIntegerPtr(TA_ParamHolder* params, unsigned int paramIndex,
                                      const TA_Integer* value);
TA_RetCode TA_SetInputParamRealPtr(TA_ParamHolder* params, unsigned int paramIndex, const TA_Real* value);
/* The arguments follow the order of the TA_IN_PRICE_ bits. The flags of the input tell which of
   the arrays the function reads. */
TA_RetCode TA_SetInputParamPricePtr(TA_ParamHolder* params, unsigned int paramIndex, const TA_Real* open,
                                    const TA_Real* high, const TA_Real* low, const TA_Real* close,
                                    const TA_Real* volume, const TA_Real* openInterest);

/* Use the setter that fits the type of the optional input. A value set here can change the
   lookback, so query TA_GetLookback afterwards. */
TA_RetCode TA_SetOptInputParamInteger(TA_ParamHolder* params, unsigned int paramIndex, TA_Integer optInValue);
TA_RetCode TA_SetOptInputParamReal(TA_ParamHolder* params, unsigned int paramIndex, TA_Real optInValue);

/* The output needs room for the bars from max(startIdx, lookback) to endIdx: with 0 to 99 and a
   lookback of 9 that is 91 values. No capacity is passed, so a short array cannot be detected. */
TA_RetCode TA_SetOutputParamIntegerPtr(TA_ParamHolder* params, unsigned int paramIndex, TA_Integer* out);
TA_RetCode TA_SetOutputParamRealPtr(TA_ParamHolder* params, unsigned int paramIndex, TA_Real* out);

/* Depends on the optional inputs held at the moment of the call, so set these first and size the
   outputs after. */
TA_RetCode TA_GetLookback(const TA_ParamHolder* params, TA_Integer* lookback);

/* The arrays come from the holder and the range from the arguments, so one bound holder can serve
   several ranges. */
TA_RetCode TA_CallFunc(const TA_ParamHolder* params, TA_Integer startIdx, TA_Integer endIdx,
                       TA_Integer* outBegIdx, TA_Integer* outNbElement);

#ifdef __cplusplus
}
#endif

#endif
