// Shared by the indicator library tests: the reference file and a generic way to call any library
// function through the abstract interface with the reference's input binding.
#pragma once

#include "ta/ta_libc.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace tatest {

struct Series {
    std::vector<double> open, high, low, close, volume, openInterest;
    std::vector<double> periods;     // 2 + k % 30
    std::vector<int> integerPeriods; // the same as integers, for an integer input
    int size() const { return static_cast<int>(close.size()); }
};

inline std::vector<double> toVector(const QJsonArray& a) {
    std::vector<double> v;
    v.reserve(static_cast<std::size_t>(a.size()));
    for (const auto& x : a) {
        v.push_back(x.toDouble());
    }
    return v;
}

inline void fillDerived(Series& s) {
    const int n = s.size();
    s.openInterest.assign(static_cast<std::size_t>(n), 0.0);
    s.periods.resize(static_cast<std::size_t>(n));
    s.integerPeriods.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        s.integerPeriods[static_cast<std::size_t>(k)] = 2 + k % 30;
        s.periods[static_cast<std::size_t>(k)] = 2 + k % 30;
    }
}

// The reference: line 1 holds the series, every further line one function.
struct Reference {
    Series series;
    std::map<std::string, QJsonObject> functions;
    QString error;

    bool load(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            error = "cannot open " + path;
            return false;
        }
        const QList<QByteArray> lines = file.readAll().split('\n');
        bool first = true;
        for (const QByteArray& line : lines) {
            if (line.trimmed().isEmpty()) {
                continue;
            }
            QJsonParseError pe;
            const QJsonDocument doc = QJsonDocument::fromJson(line, &pe);
            if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
                error = "bad line: " + pe.errorString();
                return false;
            }
            const QJsonObject o = doc.object();
            if (first) {
                const QJsonObject s = o.value("series").toObject();
                series.open = toVector(s.value("open").toArray());
                series.high = toVector(s.value("high").toArray());
                series.low = toVector(s.value("low").toArray());
                series.close = toVector(s.value("close").toArray());
                series.volume = toVector(s.value("volume").toArray());
                fillDerived(series);
                first = false;
                continue;
            }
            functions[o.value("name").toString().toStdString()] = o;
        }
        return !functions.empty();
    }
};

// One call of a library function through the abstract interface. Inputs are bound as in the reference:
// price inputs take the whole series, the first real input the close, a second one the open (MAVP's
// periods are a real input, so they get the open, which the function caps at its maximum period), an
// integer input 2 + k % 30. Optional inputs keep their defaults unless set.
class AbstractCall {
public:
    explicit AbstractCall(const char* name) {
        rc = TA_GetFuncHandle(name, &handle);
        if (rc == TA_SUCCESS) {
            rc = TA_GetFuncInfo(handle, &info);
        }
        if (rc == TA_SUCCESS) {
            rc = TA_ParamHolderAlloc(handle, &params);
        }
    }
    ~AbstractCall() { TA_ParamHolderFree(params); }
    AbstractCall(const AbstractCall&) = delete;
    AbstractCall& operator=(const AbstractCall&) = delete;

    TA_RetCode bindInputs(const Series& s) {
        int realCount = 0;
        for (unsigned i = 0; i < info->nbInput; ++i) {
            const TA_InputParameterInfo* in = nullptr;
            TA_RetCode r = TA_GetInputParameterInfo(handle, i, &in);
            if (r != TA_SUCCESS) {
                return r;
            }
            if (in->type == TA_Input_Price) {
                r = TA_SetInputParamPricePtr(params, i, s.open.data(), s.high.data(), s.low.data(),
                                             s.close.data(), s.volume.data(), s.openInterest.data());
            } else if (in->type == TA_Input_Real) {
                const double* data = realCount++ == 0 ? s.close.data() : s.open.data();
                r = TA_SetInputParamRealPtr(params, i, data);
            } else {
                r = TA_SetInputParamIntegerPtr(params, i, s.integerPeriods.data());
            }
            if (r != TA_SUCCESS) {
                return r;
            }
        }
        return TA_SUCCESS;
    }

    // Outputs get `room` values each.
    TA_RetCode bindOutputs(int room) {
        real.assign(info->nbOutput, std::vector<double>(static_cast<std::size_t>(room), std::nan("")));
        integer.assign(info->nbOutput, std::vector<int>(static_cast<std::size_t>(room), -12345));
        for (unsigned k = 0; k < info->nbOutput; ++k) {
            const TA_OutputParameterInfo* out = nullptr;
            TA_RetCode r = TA_GetOutputParameterInfo(handle, k, &out);
            if (r != TA_SUCCESS) {
                return r;
            }
            r = out->type == TA_Output_Real ? TA_SetOutputParamRealPtr(params, k, real[k].data())
                                            : TA_SetOutputParamIntegerPtr(params, k, integer[k].data());
            if (r != TA_SUCCESS) {
                return r;
            }
        }
        return TA_SUCCESS;
    }

    TA_RetCode setOpt(unsigned j, double value) {
        const TA_OptInputParameterInfo* opt = nullptr;
        TA_RetCode r = TA_GetOptInputParameterInfo(handle, j, &opt);
        if (r != TA_SUCCESS) {
            return r;
        }
        if (opt->type == TA_OptInput_IntegerRange || opt->type == TA_OptInput_IntegerList) {
            return TA_SetOptInputParamInteger(params, j, static_cast<int>(value));
        }
        return TA_SetOptInputParamReal(params, j, value);
    }

    bool isIntegerOutput(unsigned k) const {
        const TA_OutputParameterInfo* out = nullptr;
        return TA_GetOutputParameterInfo(handle, k, &out) == TA_SUCCESS && out->type == TA_Output_Integer;
    }

    // An integer output that holds bar indexes (MAXINDEX and the like); a pattern's integers are signals.
    bool isIndexOutput(unsigned k) const {
        return isIntegerOutput(k) && (info->flags & TA_FUNC_FLG_CANDLESTICK) == 0;
    }

    // Output k value i as a double.
    double value(unsigned k, int i) const {
        return isIntegerOutput(k) ? integer[k][static_cast<std::size_t>(i)]
                                  : real[k][static_cast<std::size_t>(i)];
    }

    TA_RetCode call(int startIdx, int endIdx) {
        return TA_CallFunc(params, startIdx, endIdx, &begIdx, &nbElement);
    }

    int lookback() const {
        int lb = -2;
        TA_GetLookback(params, &lb);
        return lb;
    }

    TA_RetCode rc = TA_SUCCESS;
    const TA_FuncHandle* handle = nullptr;
    const TA_FuncInfo* info = nullptr;
    TA_ParamHolder* params = nullptr;
    std::vector<std::vector<double>> real;
    std::vector<std::vector<int>> integer;
    int begIdx = -1;
    int nbElement = -1;
};

// Relative difference as the tests measure it.
inline bool closeEnough(double ours, double reference, double tolerance = 1e-9) {
    if (ours == reference) {
        return true;
    }
    const double scale = std::max(std::fabs(ours), std::fabs(reference));
    return std::fabs(ours - reference) <= tolerance * scale;
}

// All function names of the library, in its order.
inline QStringList libraryFunctionNames() {
    QStringList names;
    TA_ForEachFunc(
        [](const TA_FuncInfo* fi, void* opaque) { static_cast<QStringList*>(opaque)->append(fi->name); },
        &names);
    return names;
}

} // namespace tatest
