// Internal description of one library function for the abstract interface.
#pragma once

#include "ta/ta_libc.h"

#include <cstddef>

namespace ta::detail {

// Gives library functions of differing signatures one calling form: a table entry joins the public
// descriptions to two function pointers, and both pointers take their arguments packed in a
// ParamValues.
constexpr unsigned kMaxInputs = 4;
constexpr unsigned kMaxOptInputs = 12;
constexpr unsigned kMaxOutputs = 4;

struct PriceSeries {
    const double* open = nullptr;
    const double* high = nullptr;
    const double* low = nullptr;
    const double* close = nullptr;
    const double* volume = nullptr;
    const double* openInterest = nullptr;
};

struct InputValue {
    PriceSeries price;
    const double* real = nullptr;
    const int* integer = nullptr;
};

// Zero is an ordinary value here, not the TA_INTEGER_DEFAULT or TA_REAL_DEFAULT marker, so a
// default has to be stored explicitly.
struct OptValue {
    int integer = 0;
    double real = 0.0;
};

struct OutputValue {
    double* real = nullptr;
    int* integer = nullptr;
};

// What a parameter holder has been given.
struct ParamValues {
    InputValue in[kMaxInputs];
    OptValue opt[kMaxOptInputs];
    OutputValue out[kMaxOutputs];
};

struct FuncDef {
    TA_FuncInfo info;
    const TA_InputParameterInfo* inputs;
    const TA_OptInputParameterInfo* optInputs;
    const TA_OutputParameterInfo* outputs;
    // Takes the same argument pack as call, so one filled ParamValues can serve both.
    int (*lookback)(const ParamValues&);
    TA_RetCode (*call)(const ParamValues&, int startIdx, int endIdx, int* outBegIdx, int* outNBElement);
};

// The table, sorted by name.
const FuncDef* funcDefs();
std::size_t funcDefCount();
const TA_FuncHandle* funcHandles();

} // namespace ta::detail
