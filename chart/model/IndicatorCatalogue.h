#pragma once
// The indicator catalogue: which indicators the charts offer, their groups, input series, optional inputs
// (numeric parameters with display names and defaults) and output series with their default styles. It is
// read once at start-up from five views of the data database "Quorvex.dat"; nothing is built in. On top of
// it: the parameter set of one indicator instance (IndicatorInfoWithNames), the default set of every
// catalogue indicator, and the text form in which a parameter set is kept in the chart templates.
//
// The containers are filled on the main thread before any window exists and are read-only afterwards, so
// readers take no lock.

#include "app/core/ChartTypes.h"

#include <QString>

#include <map>
#include <string>
#include <string_view>
#include <vector>

// One input series. ParamType 0 binds the five price series together, 1 one real series chosen by
// ParamFlag (kSeriesFlag... below); other types are not bound.
struct IndicatorInputParameter {
    int ParamType = 0;
    std::string ParamName;
    int ParamFlag = 0;
};

// The series a real input reads, by its ParamFlag.
inline constexpr int kSeriesFlagOpen = 1;
inline constexpr int kSeriesFlagHigh = 2;
inline constexpr int kSeriesFlagLow = 4;
inline constexpr int kSeriesFlagClose = 8;
inline constexpr int kSeriesFlagVolume = 16;
inline constexpr int kSeriesFlagTickPrice = 128;
inline constexpr int kSeriesFlagTickVolume = 256;

// One optional input: ParamType as stored (the calculation asks the indicator library for the type),
// ParamDisplayName the label shown to the user.
struct IndicatorOptInputParameter {
    int ParamType = 0;
    std::string ParamName;
    int ParamFlag = 0;
    std::string ParamDisplayName;
    std::string ParamHint;
    double ParamDefaultValue = 0.0;
};

// One output flag value and its display name.
struct OutputParameterFlagName {
    int ID = 0;
    std::string CamelCaseName;
};

struct IndicatorDefinition {
    std::string Name;            // the key; also the indicator library's function name
    std::string CamelCaseName;   // kept as read
    std::string GroupName;       // menus group by it; two groups mark overlays (isOverlayIndicator)
    std::string Hint;            // descriptive title, the hint of the parameter sets
    int Flag = 0;                // kept as read
    bool isOwnIndicator = false; // computed by the program's own formula, not by the library
    std::vector<IndicatorInputParameter> inputs;
    std::vector<IndicatorOptInputParameter> optInputs;
    std::vector<IndicatorOutputParameter> outputs;
};

// The style of one output: colour, line style (an output flag value) and pen width.
struct OutputStyle {
    int red = 0;
    int green = 0;
    int blue = 0;
    int flag = 0;
    int width = 0;
};
bool operator==(const OutputStyle& a, const OutputStyle& b);

// The values of one indicator instance that the user can change.
struct IndicatorInfo {
    std::vector<double> optInputValues;    // one per optional input
    std::vector<OutputStyle> outputStyles; // one per output
};

// The parameter set of one indicator instance.
struct IndicatorInfoWithNames {
    std::string name;                       // catalogue Name
    std::string hint;                       // catalogue Hint
    std::vector<std::string> optInputNames; // ParamDisplayName of each optional input
    std::vector<std::string> outputNames;   // ParamName of each output
    IndicatorInfo info;
};

// Two sets describe the same indicator instance when their names and their optional input values (count
// and every value) are equal; styles and name lists are not compared.
bool isSameIndicator(const IndicatorInfoWithNames& a, const IndicatorInfoWithNames& b);

// Reads the catalogue from the data database (AppDataHelper::dataDbPath) / from the given file, replacing
// what was read before. A database that does not open leaves the catalogue empty; a view that cannot be
// queried contributes nothing and the next one is read. Parameter rows of indicators that VIndicators does
// not list are ignored. A Color with fewer than three comma-separated parts is refused and the output's
// colour stays 0,0,0; colour parts are clamped to 0..255.
void loadIndicatorCatalogue();
void loadIndicatorCatalogue(const QString& databaseFile);
// One default parameter set per catalogue indicator, by name (the first entry of a name wins).
void buildDefaultIndicatorInfos();

// The indicators in catalogue order (grouped by GroupName); the entries hold the header fields only,
// parameter lists are looked up by name.
const std::vector<IndicatorDefinition>& indicatorCatalogue();
// Name to the full definition.
const std::map<std::string, IndicatorDefinition, std::less<>>& indicatorDefinitionMap();
const std::vector<OutputParameterFlagName>& outputParameterFlagNames();

// The full definition of the name (exact), null when unknown. Valid until the catalogue is read again.
const IndicatorDefinition* findIndicatorDefinition(std::string_view name);
// The header fields of the name, copied (no parameter lists); empty strings, Flag 0 and isOwnIndicator
// false for an unknown name.
IndicatorDefinition getIndicatorDefinition(std::string_view name);
std::vector<IndicatorInputParameter> getIndicatorInputs(std::string_view name);
std::vector<IndicatorOptInputParameter> getIndicatorOptInputs(std::string_view name);
std::vector<IndicatorOutputParameter> getIndicatorOutputs(std::string_view name);
// True when the name (exact) is in the catalogue and its group is "Overlap Studies" or "Price Transform",
// compared without regard to ASCII case: such indicators are drawn over the bars.
bool isOverlayIndicator(std::string_view name);
// A copy of the default set of the name; an empty set for an unknown name.
IndicatorInfoWithNames defaultIndicatorInfo(std::string_view name);
// The set of a stored template entry: `name` followed by its text form (see formatIndicatorText), with
// hint, optional-input names and output names taken from the catalogue when it knows the name. A text
// without "(" is all name.
IndicatorInfoWithNames indicatorInfoFromText(const QString& text);
// name + formatIndicatorText(info), the form a template stores.
QString indicatorText(const IndicatorInfoWithNames& set);

// The text form of the values: "(" + the optional input values joined by "-" + ")" followed by one
// "[red-green-blue-flag-width]" per output style. A value is written with 6 significant digits in the
// shorter of fixed or exponent notation ("5", "0.5", "2.25", "1e+06"). The "-" separator cannot carry a
// minus sign or a negative exponent, so a negative value is written as "~" followed by its magnitude and
// a magnitude below 0.0001 in plain decimals ("0.00001"); texts in the older form never hold "~" and read
// as they always did.
QString formatIndicatorText(const IndicatorInfo& info);
// Reads the values of a text form: the parts between the first "(" and the first ")" (a part that is not a
// number reads 0), then every "[...]" group of exactly five parts after that ")" as a style (parts that are
// not numbers read 0, colour parts are clamped to 0..255); groups of another size are dropped.
IndicatorInfo parseIndicatorText(const QString& text);
