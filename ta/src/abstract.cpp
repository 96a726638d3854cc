// The abstract interface over the function table: look-up, metadata and calls through parameter holders.
#include "ta/src/registry.h"

#include <cstring>
#include <functional>
#include <new>

using namespace ta::detail;

namespace {

// Lets a caller find a function by name, describe its parameters and run it without knowing its
// signature. A name leads to a handle, the handle to a table entry, and a holder allocated for
// that entry collects pointers to the caller's arrays and the optional values. The setters check
// each value's index and type against the entry and clear a bit for every input or output bound;
// TA_CallFunc runs the function once no bit is left. This constant marks a block as a holder made
// here, which is checked before its contents are used.
constexpr unsigned kHolderMagic = 0x51A7F00Du;

// The private half of a holder, reached through the public part's hiddenData. It carries the table
// entry it was allocated for, so the setters and the call need no handle.
struct HolderData {
    unsigned magic = kHolderMagic;
    const FuncDef* def = nullptr;
    ParamValues values;
    unsigned missingInputs = 0;  // one bit per input not yet bound
    unsigned missingOutputs = 0; // one bit per output not yet bound
};

// Both halves live in one allocation. The public part must stay the first member, because
// TA_ParamHolderFree turns the caller's pointer to it back into a pointer to the whole.
struct Holder {
    TA_ParamHolder pub;
    HolderData data;
};

// Turns a handle into its table entry by position: the handle at index 3 belongs to the definition
// at index 3, so both arrays must keep the same order and length. Gives null for null or an
// address outside the handle array.
const FuncDef* defOf(const TA_FuncHandle* handle) {
    if (handle == nullptr) {
        return nullptr;
    }
    const TA_FuncHandle* first = funcHandles();
    const TA_FuncHandle* end = first + funcDefCount();
    // The built-in < on pointers into unrelated arrays has no specified result, while std::less
    // gives a total order, and a caller's handle may point anywhere.
    std::less<const TA_FuncHandle*> before;
    if (before(handle, first) || !before(handle, end)) {
        return nullptr;
    }
    return &funcDefs()[handle - first];
}

// Finds the private half and gives null when there is none or its mark does not match. The result
// is writable even for a const holder, since hiddenData is a plain pointer; the callers that only
// read take it as const.
HolderData* dataOf(const TA_ParamHolder* params) {
    if (params == nullptr || params->hiddenData == nullptr) {
        return nullptr;
    }
    auto* data = static_cast<HolderData*>(params->hiddenData);
    return data->magic == kHolderMagic ? data : nullptr;
}

// The common checks of the setters: a holder, an index within the function's parameters.
TA_RetCode holderFor(TA_ParamHolder* params, unsigned index, unsigned count(const TA_FuncInfo&),
                     HolderData*& data) {
    // A null holder and one without a valid mark get different codes, so a caller can tell a
    // forgotten argument from a wrong object.
    if (params == nullptr) {
        return TA_BAD_PARAM;
    }
    data = dataOf(params);
    if (data == nullptr) {
        return TA_INVALID_PARAM_HOLDER;
    }
    // The count function passed in decides which list the index is measured against. The index is
    // unsigned, so the upper limit suffices; a function without optional inputs refuses even index
    // 0 there.
    if (index >= count(data->def->info)) {
        return TA_BAD_PARAM;
    }
    return TA_SUCCESS;
}

// This and the next two functions exist to be passed to holderFor, one for each kind of parameter.
unsigned inputCount(const TA_FuncInfo& info) {
    return info.nbInput;
}
unsigned optInputCount(const TA_FuncInfo& info) {
    return info.nbOptInput;
}
unsigned outputCount(const TA_FuncInfo& info) {
    return info.nbOutput;
}

} // namespace

extern "C" {

// Puts all candle settings back to their defaults, so calling it again later discards what
// TA_SetCandleSettings changed.
TA_RetCode TA_Initialize(void) {
    return TA_RestoreCandleDefaultSettings(TA_AllCandleSettings);
}

// Frees nothing and leaves the candle settings as they are; parameter holders still have to be
// released by their callers.
TA_RetCode TA_Shutdown(void) {
    return TA_SUCCESS;
}

// Binary search by exact, case-sensitive name. It relies on the table being sorted in strcmp
// order: an entry out of place could no longer be found. An unknown name leaves the handle null.
TA_RetCode TA_GetFuncHandle(const char* name, const TA_FuncHandle** handle) {
    if (name == nullptr || handle == nullptr) {
        return TA_BAD_PARAM;
    }
    *handle = nullptr;
    const FuncDef* defs = funcDefs();
    std::size_t lo = 0, hi = funcDefCount();
    // The name, if present, lies in the half-open range from lo to hi. With five entries and the
    // name at index 3, mid is 2 (too small, lo becomes 3), then 4 (too large, hi becomes 4), then
    // 3, a match.
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const int c = std::strcmp(defs[mid].info.name, name);
        if (c == 0) {
            *handle = defs[mid].info.handle;
            return TA_SUCCESS;
        }
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return TA_FUNC_NOT_FOUND;
}

// The result points into the function table, so the caller must not free it. On an error the
// output pointer is left untouched.
TA_RetCode TA_GetFuncInfo(const TA_FuncHandle* handle, const TA_FuncInfo** funcInfo) {
    if (handle == nullptr || funcInfo == nullptr) {
        return TA_BAD_PARAM;
    }
    const FuncDef* def = defOf(handle);
    if (def == nullptr) {
        return TA_INVALID_HANDLE;
    }
    *funcInfo = &def->info;
    return TA_SUCCESS;
}

// Calls back once per table entry, in table order and on the caller's thread, handing opaqueData
// through unchanged. No result is taken from the callback, so it cannot ask for an early end.
TA_RetCode TA_ForEachFunc(TA_CallForEachFunc functionToCall, void* opaqueData) {
    if (functionToCall == nullptr) {
        return TA_BAD_PARAM;
    }
    const FuncDef* defs = funcDefs();
    for (std::size_t i = 0; i < funcDefCount(); ++i) {
        functionToCall(&defs[i].info, opaqueData);
    }
    return TA_SUCCESS;
}

// Describes one input by its zero-based index: a function with two inputs accepts 0 and 1. A
// foreign handle and an index that is too large give different codes; the description stays owned
// by the table.
TA_RetCode TA_GetInputParameterInfo(const TA_FuncHandle* handle, unsigned int paramIndex,
                                    const TA_InputParameterInfo** info) {
    if (handle == nullptr || info == nullptr) {
        return TA_BAD_PARAM;
    }
    const FuncDef* def = defOf(handle);
    if (def == nullptr) {
        return TA_INVALID_HANDLE;
    }
    if (paramIndex >= def->info.nbInput) {
        return TA_BAD_PARAM;
    }
    *info = &def->inputs[paramIndex];
    return TA_SUCCESS;
}

// Works like TA_GetInputParameterInfo on the optional inputs. The type reported here decides
// whether the integer or the real setter accepts the parameter.
TA_RetCode TA_GetOptInputParameterInfo(const TA_FuncHandle* handle, unsigned int paramIndex,
                                       const TA_OptInputParameterInfo** info) {
    if (handle == nullptr || info == nullptr) {
        return TA_BAD_PARAM;
    }
    const FuncDef* def = defOf(handle);
    if (def == nullptr) {
        return TA_INVALID_HANDLE;
    }
    if (paramIndex >= def->info.nbOptInput) {
        return TA_BAD_PARAM;
    }
    *info = &def->optInputs[paramIndex];
    return TA_SUCCESS;
}

// The same look-up for outputs; the reported type decides which of the two output setters fits.
TA_RetCode TA_GetOutputParameterInfo(const TA_FuncHandle* handle, unsigned int paramIndex,
                                     const TA_OutputParameterInfo** info) {
    if (handle == nullptr || info == nullptr) {
        return TA_BAD_PARAM;
    }
    const FuncDef* def = defOf(handle);
    if (def == nullptr) {
        return TA_INVALID_HANDLE;
    }
    if (paramIndex >= def->info.nbOutput) {
        return TA_BAD_PARAM;
    }
    *info = &def->outputs[paramIndex];
    return TA_SUCCESS;
}

// Creates a holder tied to one function. The caller owns it and must release it with
// TA_ParamHolderFree. The result is set to null before the handle is checked, so every later
// failure leaves null behind.
TA_RetCode TA_ParamHolderAlloc(const TA_FuncHandle* handle, TA_ParamHolder** allocatedParams) {
    if (allocatedParams == nullptr) {
        return TA_BAD_PARAM;
    }
    *allocatedParams = nullptr;
    if (handle == nullptr) {
        return TA_BAD_PARAM;
    }
    const FuncDef* def = defOf(handle);
    if (def == nullptr) {
        return TA_INVALID_HANDLE;
    }
    // The non-throwing form turns a lack of memory into a return code, as an exception should not
    // cross the C interface.
    auto* holder = new (std::nothrow) Holder;
    if (holder == nullptr) {
        return TA_ALLOC_ERR;
    }
    holder->pub.hiddenData = &holder->data;
    HolderData& data = holder->data;
    data.def = def;
    // Sets one bit per parameter: two inputs give binary 11, none gives 0, which counts as
    // complete from the start. The counts must stay below the number of bits in an unsigned int.
    data.missingInputs = (1u << def->info.nbInput) - 1u;
    data.missingOutputs = (1u << def->info.nbOutput) - 1u;
    // Optional inputs start at their defaults, so a caller only sets the ones it changes.
    for (unsigned i = 0; i < def->info.nbOptInput; ++i) {
        const TA_OptInputParameterInfo& opt = def->optInputs[i];
        // The choice by type must match the optional setters, so that a default and a value set
        // later land in the same member.
        if (opt.type == TA_OptInput_IntegerRange || opt.type == TA_OptInput_IntegerList) {
            data.values.opt[i].integer = static_cast<int>(opt.defaultValue);
        } else {
            data.values.opt[i].real = opt.defaultValue;
        }
    }
    *allocatedParams = &holder->pub;
    return TA_SUCCESS;
}

// Null is accepted and does nothing. A holder whose mark does not match is reported and not
// deleted.
TA_RetCode TA_ParamHolderFree(TA_ParamHolder* params) {
    if (params == nullptr) {
        return TA_SUCCESS;
    }
    HolderData* data = dataOf(params);
    if (data == nullptr) {
        return TA_INVALID_PARAM_HOLDER;
    }
    data->magic = 0;
    // The public part is the first member of the allocation.
    delete reinterpret_cast<Holder*>(params);
    return TA_SUCCESS;
}

// Binds an integer array to an input. Only the pointer is stored, so the array must stay alive and
// long enough until the last TA_CallFunc that uses it; its length is not checked here.
TA_RetCode TA_SetInputParamIntegerPtr(TA_ParamHolder* params, unsigned int paramIndex,
                                      const TA_Integer* value) {
    HolderData* data = nullptr;
    if (TA_RetCode rc = holderFor(params, paramIndex, inputCount, data); rc != TA_SUCCESS) {
        return rc;
    }
    if (value == nullptr) {
        return TA_BAD_PARAM;
    }
    if (data->def->inputs[paramIndex].type != TA_Input_Integer) {
        return TA_INVALID_PARAM_HOLDER_TYPE;
    }
    data->values.in[paramIndex].integer = value;
    // Clears this input's bit: with two inputs missing (binary 11), binding index 1 leaves 01.
    // Binding the same input again replaces the pointer and changes no bit.
    data->missingInputs &= ~(1u << paramIndex);
    return TA_SUCCESS;
}

// The counterpart for real arrays, with the same lifetime rule. A refused call leaves an earlier
// binding in place.
TA_RetCode TA_SetInputParamRealPtr(TA_ParamHolder* params, unsigned int paramIndex, const TA_Real* value) {
    HolderData* data = nullptr;
    if (TA_RetCode rc = holderFor(params, paramIndex, inputCount, data); rc != TA_SUCCESS) {
        return rc;
    }
    if (value == nullptr) {
        return TA_BAD_PARAM;
    }
    if (data->def->inputs[paramIndex].type != TA_Input_Real) {
        return TA_INVALID_PARAM_HOLDER_TYPE;
    }
    data->values.in[paramIndex].real = value;
    data->missingInputs &= ~(1u << paramIndex);
    return TA_SUCCESS;
}

// Binds up to six series as a single input, so one bit stands for the whole set however many
// series the function reads.
TA_RetCode TA_SetInputParamPricePtr(TA_ParamHolder* params, unsigned int paramIndex, const TA_Real* open,
                                    const TA_Real* high, const TA_Real* low, const TA_Real* close,
                                    const TA_Real* volume, const TA_Real* openInterest) {
    HolderData* data = nullptr;
    if (TA_RetCode rc = holderFor(params, paramIndex, inputCount, data); rc != TA_SUCCESS) {
        return rc;
    }
    const TA_InputParameterInfo& info = data->def->inputs[paramIndex];
    if (info.type != TA_Input_Price) {
        return TA_INVALID_PARAM_HOLDER_TYPE;
    }
    // Every component the function reads must be there; the others may be null.
    const struct {
        int flag;
        const TA_Real* series;
    } parts[] = {{TA_IN_PRICE_OPEN, open},     {TA_IN_PRICE_HIGH, high},
                 {TA_IN_PRICE_LOW, low},       {TA_IN_PRICE_CLOSE, close},
                 {TA_IN_PRICE_VOLUME, volume}, {TA_IN_PRICE_OPENINTEREST, openInterest}};
    // Runs before anything is stored, so a refused call does not leave a half-changed set. If the
    // flags name only high and low, a null open passes but a null low does not.
    for (const auto& part : parts) {
        if ((info.flags & part.flag) != 0 && part.series == nullptr) {
            return TA_BAD_PARAM;
        }
    }
    // All six pointers are replaced, including those the function does not read, so nothing from
    // an earlier binding remains.
    PriceSeries& price = data->values.in[paramIndex].price;
    price.open = open;
    price.high = high;
    price.low = low;
    price.close = close;
    price.volume = volume;
    price.openInterest = openInterest;
    data->missingInputs &= ~(1u << paramIndex);
    return TA_SUCCESS;
}

// Replaces the default of an integer option. Only the type is checked here, not the range; an
// out-of-range value is accepted and shows up in TA_GetLookback.
TA_RetCode TA_SetOptInputParamInteger(TA_ParamHolder* params, unsigned int paramIndex,
                                      TA_Integer optInValue) {
    HolderData* data = nullptr;
    if (TA_RetCode rc = holderFor(params, paramIndex, optInputCount, data); rc != TA_SUCCESS) {
        return rc;
    }
    const TA_OptInputParameterType type = data->def->optInputs[paramIndex].type;
    if (type != TA_OptInput_IntegerRange && type != TA_OptInput_IntegerList) {
        return TA_INVALID_PARAM_HOLDER_TYPE;
    }
    data->values.opt[paramIndex].integer = optInValue;
    return TA_SUCCESS;
}

// The same for real options. No missing bit is involved, because every option already has its
// default.
TA_RetCode TA_SetOptInputParamReal(TA_ParamHolder* params, unsigned int paramIndex, TA_Real optInValue) {
    HolderData* data = nullptr;
    if (TA_RetCode rc = holderFor(params, paramIndex, optInputCount, data); rc != TA_SUCCESS) {
        return rc;
    }
    const TA_OptInputParameterType type = data->def->optInputs[paramIndex].type;
    if (type != TA_OptInput_RealRange && type != TA_OptInput_RealList) {
        return TA_INVALID_PARAM_HOLDER_TYPE;
    }
    data->values.opt[paramIndex].real = optInValue;
    return TA_SUCCESS;
}

// Binds the array that TA_CallFunc will write to. It belongs to the caller, who must make it large
// enough for the range asked for, as no size is passed.
TA_RetCode TA_SetOutputParamIntegerPtr(TA_ParamHolder* params, unsigned int paramIndex, TA_Integer* out) {
    HolderData* data = nullptr;
    if (TA_RetCode rc = holderFor(params, paramIndex, outputCount, data); rc != TA_SUCCESS) {
        return rc;
    }
    if (out == nullptr) {
        return TA_BAD_PARAM;
    }
    if (data->def->outputs[paramIndex].type != TA_Output_Integer) {
        return TA_INVALID_PARAM_HOLDER_TYPE;
    }
    data->values.out[paramIndex].integer = out;
    data->missingOutputs &= ~(1u << paramIndex);
    return TA_SUCCESS;
}

// The real-valued counterpart; a function with outputs of both types needs the matching setter for
// each index.
TA_RetCode TA_SetOutputParamRealPtr(TA_ParamHolder* params, unsigned int paramIndex, TA_Real* out) {
    HolderData* data = nullptr;
    if (TA_RetCode rc = holderFor(params, paramIndex, outputCount, data); rc != TA_SUCCESS) {
        return rc;
    }
    if (out == nullptr) {
        return TA_BAD_PARAM;
    }
    if (data->def->outputs[paramIndex].type != TA_Output_Real) {
        return TA_INVALID_PARAM_HOLDER_TYPE;
    }
    data->values.out[paramIndex].real = out;
    data->missingOutputs &= ~(1u << paramIndex);
    return TA_SUCCESS;
}

// Does not look at the missing bits, so it can be asked before any array is bound, for example to
// size the outputs. The return code is success even when the lookback is -1, so the value itself
// must be checked.
TA_RetCode TA_GetLookback(const TA_ParamHolder* params, TA_Integer* lookback) {
    if (params == nullptr || lookback == nullptr) {
        return TA_BAD_PARAM;
    }
    const HolderData* data = dataOf(params);
    if (data == nullptr) {
        return TA_INVALID_PARAM_HOLDER;
    }
    // -1 when an optional input is out of its range, as the direct lookback functions report it.
    *lookback = data->def->lookback(data->values);
    return TA_SUCCESS;
}

// Runs the function on the bound arrays. The holder is not changed, so it can be used again with
// another range or after rebinding single parameters. The two results are zeroed only once the
// holder is complete; earlier errors leave them untouched. The index range is passed on unchecked
// to the function behind the table entry.
TA_RetCode TA_CallFunc(const TA_ParamHolder* params, TA_Integer startIdx, TA_Integer endIdx,
                       TA_Integer* outBegIdx, TA_Integer* outNbElement) {
    if (params == nullptr || outBegIdx == nullptr || outNbElement == nullptr) {
        return TA_BAD_PARAM;
    }
    const HolderData* data = dataOf(params);
    if (data == nullptr) {
        return TA_INVALID_PARAM_HOLDER;
    }
    // Any bit still set means an unbound array. Inputs are tested first, so a holder lacking both
    // kinds reports the inputs.
    if (data->missingInputs != 0) {
        return TA_INPUT_NOT_ALL_INITIALIZE;
    }
    if (data->missingOutputs != 0) {
        return TA_OUTPUT_NOT_ALL_INITIALIZE;
    }
    *outBegIdx = 0;
    *outNbElement = 0;
    return data->def->call(data->values, startIdx, endIdx, outBegIdx, outNbElement);
}

} // extern "C"
