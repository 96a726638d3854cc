// Prints the SQL of the indicator catalogue of the data database: tables and the five views the chart
// reads at start-up (VIndicators, VInputParameters, VOptionalInputParameters, VOutputParameters,
// VOutputParameterFlags). The library's functions come from its own metadata, so every function it
// offers is in the catalogue; the default colours and widths, the series a real input reads and the
// program's own indicators come from the small tables below.
//
// Usage: quorvex_ta_catalogue <output.sql>
#include "ta/ta_libc.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Rgb {
    int red, green, blue;
};

// Default colours of the outputs by position, readable on light and dark chart backgrounds.
constexpr Rgb kPalette[] = {{255, 128, 0}, {0, 160, 255}, {200, 0, 200}, {0, 170, 0}};
constexpr Rgb kBandColour = {0, 160, 255};
constexpr Rgb kVolumeColour = {128, 128, 128};
constexpr int kDefaultWidth = 1;

// Outputs whose default differs from the palette: band edges share one colour, the middle line takes
// the first colour of the palette.
struct StyleRule {
    const char* function;
    const char* output;
    Rgb colour;
    int width;
};
constexpr StyleRule kStyleRules[] = {
    {"BBANDS", "outRealUpperBand", kBandColour, 1},    {"BBANDS", "outRealMiddleBand", kPalette[0], 1},
    {"BBANDS", "outRealLowerBand", kBandColour, 1},    {"ACCBANDS", "outRealUpperBand", kBandColour, 1},
    {"ACCBANDS", "outRealMiddleBand", kPalette[0], 1}, {"ACCBANDS", "outRealLowerBand", kBandColour, 1},
};

struct Style {
    Rgb colour;
    int width;
};

Style styleOf(const char* function, const char* output, unsigned index) {
    for (const StyleRule& rule : kStyleRules) {
        if (std::strcmp(rule.function, function) == 0 && std::strcmp(rule.output, output) == 0) {
            return {rule.colour, rule.width};
        }
    }
    return {kPalette[index % (sizeof kPalette / sizeof kPalette[0])], kDefaultWidth};
}

// The series selector of a real input (the chart binds real inputs by it): the first real input reads
// the close, a second one the open.
constexpr int kCloseSeries = 8;
constexpr int kOpenSeries = 1;
constexpr int kVolumeSeries = 16;
constexpr int kTickVolumeSeries = 256;

struct Row {
    int type;
    std::string name;
    int flag;
};
struct OptRow {
    int type;
    std::string name;
    int flag;
    std::string display;
    std::string hint;
    double defaultValue;
};
struct OutRow {
    int type;
    std::string name;
    int flag;
    Style style;
};
struct Indicator {
    std::string name, camelCaseName, group, hint;
    int flag;
    bool inLibrary;
    std::vector<Row> inputs;
    std::vector<OptRow> optInputs;
    std::vector<OutRow> outputs;
};

constexpr const char* kOwnGroup = "Custom Indicators";

// The indicators the program computes by its own formulas.
std::vector<Indicator> ownIndicators() {
    const Style first{kPalette[0], kDefaultWidth};
    const Style second{kPalette[1], kDefaultWidth};
    const Style third{kPalette[2], kDefaultWidth};
    const Style volume{kVolumeColour, kDefaultWidth};
    auto volumeAverages = [&](const char* name, const char* camel, const char* hint, const char* input,
                              int series) {
        return Indicator{name,
                         camel,
                         kOwnGroup,
                         hint,
                         TA_FUNC_FLG_VOLUME,
                         false,
                         {{TA_Input_Real, input, series}},
                         {{TA_OptInput_IntegerRange, "optInTimePeriod1", 0, "Period 1",
                           "Number of period of the first average", 5},
                          {TA_OptInput_IntegerRange, "optInTimePeriod2", 0, "Period 2",
                           "Number of period of the second average", 10}},
                         {{TA_Output_Real, "MA1", TA_OUT_LINE, first},
                          {TA_Output_Real, "MA2", TA_OUT_LINE, second},
                          {TA_Output_Real, "volumeSeries", TA_OUT_HISTO, volume}}};
    };
    const int hlc = TA_IN_PRICE_HIGH | TA_IN_PRICE_LOW | TA_IN_PRICE_CLOSE;
    return {
        volumeAverages("MAVOLUME", "MaVolume", "Volume with Moving Averages", "inVolume", kVolumeSeries),
        volumeAverages("MALASTTRADEDVOLUME", "MaLastTradedVolume", "Last Traded Volume with Moving Averages",
                       "inTickVolume", kTickVolumeSeries),
        Indicator{"RSV",
                  "Rsv",
                  kOwnGroup,
                  "Raw Stochastic Value",
                  0,
                  false,
                  {{TA_Input_Price, "inPriceHLC", hlc}},
                  {{TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", "Number of period", 9}},
                  {{TA_Output_Real, "RSV", TA_OUT_LINE, first}}},
        Indicator{
            "KDJ",
            "Kdj",
            kOwnGroup,
            "KDJ Stochastic",
            TA_FUNC_FLG_UNST_PER,
            false,
            {{TA_Input_Price, "inPriceHLC", hlc}},
            {{TA_OptInput_IntegerRange, "optInTimePeriod", 0, "Time Period", "Number of period of the RSV",
              9},
             {TA_OptInput_IntegerRange, "optInKPeriod", 0, "K Period", "Smoothing of the RSV into K", 3},
             {TA_OptInput_IntegerRange, "optInDPeriod", 0, "D Period", "Smoothing of K into D", 3}},
            {{TA_Output_Real, "K", TA_OUT_LINE, first},
             {TA_Output_Real, "D", TA_OUT_LINE, second},
             {TA_Output_Real, "J", TA_OUT_LINE, third}}},
    };
}

// Output flags and their display names.
const std::pair<int, const char*> kOutputFlags[] = {
    {TA_OUT_LINE, "Line"},
    {TA_OUT_DOT_LINE, "DotLine"},
    {TA_OUT_DASH_LINE, "DashLine"},
    {TA_OUT_DOT, "Dot"},
    {TA_OUT_HISTO, "Histogram"},
    {TA_OUT_PATTERN_BOOL, "PatternBool"},
    {TA_OUT_PATTERN_BULL_BEAR, "PatternBullBear"},
    {TA_OUT_PATTERN_STRENGTH, "PatternStrength"},
    {TA_OUT_POSITIVE, "Positive"},
    {TA_OUT_NEGATIVE, "Negative"},
    {TA_OUT_ZERO, "Zero"},
    {TA_OUT_UPPER_LIMIT, "UpperLimit"},
    {TA_OUT_LOWER_LIMIT, "LowerLimit"},
};

bool fromLibrary(const TA_FuncInfo* info, Indicator& out) {
    out = Indicator{info->name, info->camelCaseName, info->group, info->hint, info->flags, true, {}, {}, {}};
    int realInputs = 0;
    for (unsigned i = 0; i < info->nbInput; ++i) {
        const TA_InputParameterInfo* in = nullptr;
        if (TA_GetInputParameterInfo(info->handle, i, &in) != TA_SUCCESS) {
            return false;
        }
        int flag = in->flags;
        if (in->type == TA_Input_Real) {
            flag = realInputs++ == 0 ? kCloseSeries : kOpenSeries;
        }
        out.inputs.push_back({in->type, in->paramName, flag});
    }
    for (unsigned j = 0; j < info->nbOptInput; ++j) {
        const TA_OptInputParameterInfo* opt = nullptr;
        if (TA_GetOptInputParameterInfo(info->handle, j, &opt) != TA_SUCCESS) {
            return false;
        }
        out.optInputs.push_back({opt->type, opt->paramName, opt->flags, opt->displayName,
                                 opt->hint ? opt->hint : "", opt->defaultValue});
    }
    for (unsigned k = 0; k < info->nbOutput; ++k) {
        const TA_OutputParameterInfo* o = nullptr;
        if (TA_GetOutputParameterInfo(info->handle, k, &o) != TA_SUCCESS) {
            return false;
        }
        out.outputs.push_back({o->type, o->paramName, o->flags, styleOf(info->name, o->paramName, k)});
    }
    return true;
}

std::string quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) {
        q += c;
        if (c == '\'') {
            q += '\'';
        }
    }
    return q + "'";
}

std::string number(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    // SQLite reads "5" as an integer; the column is REAL either way, but keep the value visibly real.
    if (s.find_first_of(".e") == std::string::npos) {
        s += ".0";
    }
    return s;
}

std::string colour(const Rgb& c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

const char* kSchema =
    R"sql(-- Indicator catalogue. Generated at build time by quorvex_ta_catalogue from the indicator library's
-- metadata; do not edit.
DROP VIEW IF EXISTS VIndicators;
DROP VIEW IF EXISTS VInputParameters;
DROP VIEW IF EXISTS VOptionalInputParameters;
DROP VIEW IF EXISTS VOutputParameters;
DROP VIEW IF EXISTS VOutputParameterFlags;
DROP TABLE IF EXISTS indicator_inputs;
DROP TABLE IF EXISTS indicator_opt_inputs;
DROP TABLE IF EXISTS indicator_outputs;
DROP TABLE IF EXISTS indicator_output_flags;
DROP TABLE IF EXISTS indicator_definitions;

CREATE TABLE indicator_definitions (
    ID INTEGER PRIMARY KEY,
    Name TEXT NOT NULL UNIQUE,
    CamelCaseName TEXT NOT NULL,
    GroupName TEXT NOT NULL,
    Hint TEXT NOT NULL,
    Flag INTEGER NOT NULL,
    InTALib INTEGER NOT NULL
);
CREATE TABLE indicator_inputs (
    IndicatorID INTEGER NOT NULL REFERENCES indicator_definitions(ID),
    Position INTEGER NOT NULL,
    ParamType INTEGER NOT NULL,
    ParamName TEXT NOT NULL,
    ParamFlag INTEGER NOT NULL,
    PRIMARY KEY (IndicatorID, Position)
);
CREATE TABLE indicator_opt_inputs (
    IndicatorID INTEGER NOT NULL REFERENCES indicator_definitions(ID),
    Position INTEGER NOT NULL,
    ParamType INTEGER NOT NULL,
    ParamName TEXT NOT NULL,
    ParamFlag INTEGER NOT NULL,
    ParamDisplayName TEXT NOT NULL,
    ParamHint TEXT NOT NULL,
    ParamDefaultValue REAL NOT NULL,
    PRIMARY KEY (IndicatorID, Position)
);
CREATE TABLE indicator_outputs (
    IndicatorID INTEGER NOT NULL REFERENCES indicator_definitions(ID),
    Position INTEGER NOT NULL,
    ParamType INTEGER NOT NULL,
    ParamName TEXT NOT NULL,
    ParamFlag INTEGER NOT NULL,
    Color TEXT NOT NULL,
    Width INTEGER NOT NULL,
    PRIMARY KEY (IndicatorID, Position)
);
CREATE TABLE indicator_output_flags (
    ID INTEGER PRIMARY KEY,
    CamelCaseName TEXT NOT NULL
);

-- The parameter views are read without an ordering clause and their row order is the parameter index,
-- so each view orders its rows by indicator and position.
CREATE VIEW VIndicators AS
    SELECT Name, CamelCaseName, GroupName, Hint, Flag, InTALib FROM indicator_definitions
    ORDER BY GroupName, Name;
CREATE VIEW VInputParameters AS
    SELECT d.Name AS IndicatorName, p.ParamType, p.ParamName, p.ParamFlag
    FROM indicator_inputs p JOIN indicator_definitions d ON d.ID = p.IndicatorID
    ORDER BY p.IndicatorID, p.Position;
CREATE VIEW VOptionalInputParameters AS
    SELECT d.Name AS IndicatorName, p.ParamType, p.ParamName, p.ParamFlag, p.ParamDisplayName, p.ParamHint,
           p.ParamDefaultValue
    FROM indicator_opt_inputs p JOIN indicator_definitions d ON d.ID = p.IndicatorID
    ORDER BY p.IndicatorID, p.Position;
CREATE VIEW VOutputParameters AS
    SELECT d.Name AS IndicatorName, p.ParamType, p.ParamName, p.ParamFlag, p.Color, p.Width
    FROM indicator_outputs p JOIN indicator_definitions d ON d.ID = p.IndicatorID
    ORDER BY p.IndicatorID, p.Position;
CREATE VIEW VOutputParameterFlags AS
    SELECT ID, CamelCaseName FROM indicator_output_flags ORDER BY ID;

)sql";

std::string catalogueSql(const std::vector<Indicator>& indicators) {
    std::string sql = kSchema;
    sql += "BEGIN TRANSACTION;\n";
    for (const auto& [id, name] : kOutputFlags) {
        sql +=
            "INSERT INTO indicator_output_flags VALUES (" + std::to_string(id) + ", " + quoted(name) + ");\n";
    }
    int id = 0;
    for (const Indicator& ind : indicators) {
        const std::string key = std::to_string(++id);
        sql += "INSERT INTO indicator_definitions VALUES (" + key + ", " + quoted(ind.name) + ", " +
               quoted(ind.camelCaseName) + ", " + quoted(ind.group) + ", " + quoted(ind.hint) + ", " +
               std::to_string(ind.flag) + ", " + (ind.inLibrary ? "1" : "0") + ");\n";
        for (std::size_t i = 0; i < ind.inputs.size(); ++i) {
            const Row& r = ind.inputs[i];
            sql += "INSERT INTO indicator_inputs VALUES (" + key + ", " + std::to_string(i) + ", " +
                   std::to_string(r.type) + ", " + quoted(r.name) + ", " + std::to_string(r.flag) + ");\n";
        }
        for (std::size_t j = 0; j < ind.optInputs.size(); ++j) {
            const OptRow& r = ind.optInputs[j];
            sql += "INSERT INTO indicator_opt_inputs VALUES (" + key + ", " + std::to_string(j) + ", " +
                   std::to_string(r.type) + ", " + quoted(r.name) + ", " + std::to_string(r.flag) + ", " +
                   quoted(r.display) + ", " + quoted(r.hint) + ", " + number(r.defaultValue) + ");\n";
        }
        for (std::size_t k = 0; k < ind.outputs.size(); ++k) {
            const OutRow& r = ind.outputs[k];
            sql += "INSERT INTO indicator_outputs VALUES (" + key + ", " + std::to_string(k) + ", " +
                   std::to_string(r.type) + ", " + quoted(r.name) + ", " + std::to_string(r.flag) + ", " +
                   quoted(colour(r.style.colour)) + ", " + std::to_string(r.style.width) + ");\n";
        }
    }
    sql += "COMMIT;\n";
    return sql;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.sql>\n", argv[0]);
        return 2;
    }
    if (TA_Initialize() != TA_SUCCESS) {
        std::fprintf(stderr, "indicator library failed to initialise\n");
        return 1;
    }
    struct Collect {
        std::vector<Indicator> indicators;
        bool ok = true;
    } collect;
    TA_ForEachFunc(
        [](const TA_FuncInfo* info, void* opaque) {
            auto* c = static_cast<Collect*>(opaque);
            Indicator ind;
            if (fromLibrary(info, ind)) {
                c->indicators.push_back(std::move(ind));
            } else {
                c->ok = false;
            }
        },
        &collect);
    TA_Shutdown();
    if (!collect.ok || collect.indicators.empty()) {
        std::fprintf(stderr, "could not read the indicator library's metadata\n");
        return 1;
    }
    for (Indicator& own : ownIndicators()) {
        collect.indicators.push_back(std::move(own));
    }
    const std::string sql = catalogueSql(collect.indicators);
    // Written beside the target and renamed, so a failed run never leaves half a file behind.
    const std::string target = argv[1];
    const std::string temporary = target + ".tmp";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (f == nullptr) {
        std::perror(temporary.c_str());
        return 1;
    }
    const bool written = std::fwrite(sql.data(), 1, sql.size(), f) == sql.size();
    if (std::fclose(f) != 0 || !written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::perror(target.c_str());
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
