/*
 * Fills four containers private to this file, answers lookups from them, and turns parameter sets
 * into template text and back. Loading reads the indicator rows first, because the parameter rows
 * are then attached to definitions found by name. The default sets are built from the result by a
 * separate call, which has to follow each load. Definition lookups use the name-keyed map, which
 * alone carries the parameter lists. Formatting and parsing values need nothing loaded; the
 * catalogue only adds the hint and names to a parsed set.
 */
#include "chart/model/IndicatorCatalogue.h"

#include "app/core/AppDataHelper.h"
#include "app/core/DBOperator.h"
#include "app/core/DrawingHelpers.h"

#include <QLocale>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

// One entry per indicator row, even when a name repeats. Entries are stored before the parameter
// views are read, and those rows go only to the map, so the lists here stay empty.
std::vector<IndicatorDefinition> g_catalogue;
// std::less<> lets a std::string_view be looked up without building a std::string. When a name
// repeats, the last row read replaces the earlier one.
std::map<std::string, IndicatorDefinition, std::less<>> g_definitions;
std::vector<OutputParameterFlagName> g_flagNames;
// Written only by buildDefaultIndicatorInfos, so reloading the catalogue leaves the old sets here
// until that function runs again.
std::map<std::string, IndicatorInfoWithNames, std::less<>> g_defaults;

std::string text(const QSqlQuery& query, int column) {
    return query.value(column).toString().toStdString();
}

// A NULL or non-numeric column reads as 0, because QVariant::toInt returns 0 when it cannot
// convert.
int integer(const QSqlQuery& query, int column) {
    return query.value(column).toInt();
}

int clampedColorPart(int value) {
    return std::clamp(value, 0, 255);
}

// "red,green,blue"; fewer than three parts are refused and leave the colour as it is.
void readCatalogueColor(const QString& value, RgbColor* color) {
    // Empty parts are kept so that each position keeps its meaning: "10,,30" gives green 0 and
    // still blue 30. Parts after the third are ignored. "300, 20,-5" becomes 255, 20, 0.
    const QStringList parts = value.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() < 3) {
        return;
    }
    color->red = clampedColorPart(parts[0].trimmed().toInt());
    color->green = clampedColorPart(parts[1].trimmed().toInt());
    color->blue = clampedColorPart(parts[2].trimmed().toInt());
}

// Appends the rows of one parameter view to the definitions they name; rows of unknown indicators are
// ignored. read(query, definition) appends one parameter.
template <class Read> void readParameterView(DBOperator& db, const QString& sql, Read read) {
    QSqlQuery query;
    if (!db.executeQuery(query, sql)) {
        return;
    }
    while (query.next()) {
        // Column 0 of a parameter view must be the indicator name; the callbacks read from column
        // 1 on. The queries set no order, so a parameter's position in its list is the order in
        // which the database returns the rows. Values in the template text are matched to
        // parameters by that position alone.
        const auto found = g_definitions.find(text(query, 0));
        if (found != g_definitions.end()) {
            read(query, found->second);
        }
    }
}

// A magnitude in a form without "-": 6 significant digits as the C library's %g writes them, but plain
// decimals below 0.0001, where %g would switch to a negative exponent.
QString magnitudeText(double magnitude) {
    // For 0.0000123457 the 'g' format would give "1.23457e-05", and its "-" would be taken as a
    // separator when the text is read back.
    if (magnitude != 0.0 && magnitude < 1e-4) {
        return QString::number(magnitude, 'f', QLocale::FloatingPointShortest);
    }
    return QString::number(magnitude, 'g', 6);
}

QString valueText(double value) {
    // Round to the 6 significant digits first, so the two notations agree on what is stored.
    double rounded = QString::number(value, 'g', 6).toDouble();
    // NaN skips the trip through text, so the result does not depend on how its text is read back.
    if (std::isnan(value)) {
        rounded = value;
    }
    if (rounded == 0.0) {
        return QStringLiteral("0"); // also for -0
    }
    if (rounded < 0) {
        return QLatin1Char('~') + magnitudeText(-rounded);
    }
    return magnitudeText(rounded);
}

// Reverses valueText: "~2.5" gives -2.5. An unreadable part, such as the empty one in "5--7",
// still yields a 0, so the values after it keep their positions.
double readValue(const QString& part) {
    bool negative = false;
    QString number = part;
    if (number.startsWith(QLatin1Char('~'))) {
        negative = true;
        number = number.mid(1);
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    // Zero returns before the sign is applied, so "~0" gives 0.0 and not -0.0.
    if (!ok || value == 0.0) {
        return 0.0;
    }
    return negative ? -value : value;
}

int readInteger(const QString& part) {
    bool ok = false;
    const int value = part.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

bool operator==(const OutputStyle& a, const OutputStyle& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.flag == b.flag && a.width == b.width;
}

// The doubles are compared exactly: 0.1234567 and the 0.123457 read back from its text form count
// as different values.
bool isSameIndicator(const IndicatorInfoWithNames& a, const IndicatorInfoWithNames& b) {
    return a.name == b.name && a.info.optInputValues == b.info.optInputValues;
}

void loadIndicatorCatalogue() {
    loadIndicatorCatalogue(AppDataHelper::dataDbPath());
}

void loadIndicatorCatalogue(const QString& databaseFile) {
    // Cleared before the database is opened, so a failed open cannot leave entries of an earlier
    // load behind.
    g_catalogue.clear();
    g_definitions.clear();
    g_flagNames.clear();
    DBOperator db(databaseFile, loadIndicatorsConnectionName());
    db.setReadOnly(true);
    if (!db.createConnection()) {
        return;
    }
    {
        QSqlQuery query;
        if (db.executeQuery(query,
                            QStringLiteral("select i.Name, i.CamelCaseName, i.GroupName, i.Hint, i.Flag, "
                                           "i.InTALib from VIndicators i order by i.GroupName asc"))) {
            while (query.next()) {
                IndicatorDefinition definition;
                definition.Name = text(query, 0);
                definition.CamelCaseName = text(query, 1);
                definition.GroupName = text(query, 2);
                definition.Hint = text(query, 3);
                definition.Flag = integer(query, 4);
                // A NULL InTALib also reads as 0 and therefore marks the indicator as computed by
                // an own formula.
                definition.isOwnIndicator = integer(query, 5) == 0;
                g_catalogue.push_back(definition);
                // The definition must be in the map before the parameter views are read, or their
                // rows would find no owner. Its lists are still empty here, so overwriting a
                // repeated name loses no parameters.
                g_definitions[definition.Name] = definition;
            }
        }
    }
    readParameterView(db,
                      QStringLiteral("select vip.IndicatorName, vip.ParamType, vip.ParamName, vip.ParamFlag "
                                     "from VInputParameters vip"),
                      [](const QSqlQuery& query, IndicatorDefinition& definition) {
                          // The braces fill the struct in declaration order, so the struct's
                          // fields and the column numbers must be changed together.
                          definition.inputs.push_back({integer(query, 1), text(query, 2), integer(query, 3)});
                      });
    readParameterView(
        db,
        QStringLiteral("select voip.IndicatorName, voip.ParamType, voip.ParamName, voip.ParamFlag, "
                       "voip.ParamDisplayName, voip.ParamHint, voip.ParamDefaultValue "
                       "from VOptionalInputParameters voip"),
        [](const QSqlQuery& query, IndicatorDefinition& definition) {
            definition.optInputs.push_back({integer(query, 1), text(query, 2), integer(query, 3),
                                            text(query, 4), text(query, 5), query.value(6).toDouble()});
        });
    readParameterView(db,
                      QStringLiteral("select vop.IndicatorName, vop.ParamType, vop.ParamName, vop.ParamFlag, "
                                     "vop.Color, vop.Width from VOutputParameters vop"),
                      [](const QSqlQuery& query, IndicatorDefinition& definition) {
                          IndicatorOutputParameter output;
                          output.ParamType = integer(query, 1);
                          output.ParamName = text(query, 2);
                          output.ParamFlag = integer(query, 3);
                          readCatalogueColor(query.value(4).toString(), &output.Color);
                          output.Width = integer(query, 5);
                          definition.outputs.push_back(std::move(output));
                      });
    QSqlQuery flags;
    if (db.executeQuery(
            flags, QStringLiteral("select vopf.ID, vopf.CamelCaseName from VOutputParameterFlags vopf"))) {
        while (flags.next()) {
            g_flagNames.push_back({integer(flags, 0), text(flags, 1)});
        }
    }
}

void buildDefaultIndicatorInfos() {
    g_defaults.clear();
    for (const IndicatorDefinition& entry : g_catalogue) {
        // For a repeated name the first row supplies the hint, while the parameter lists come from
        // the one definition the map holds.
        if (g_defaults.find(entry.Name) != g_defaults.end()) {
            continue;
        }
        IndicatorInfoWithNames set;
        set.name = entry.Name;
        set.hint = entry.Hint;
        // The lookup is needed because the entry from g_catalogue has no parameter lists.
        if (const IndicatorDefinition* definition = findIndicatorDefinition(entry.Name)) {
            for (const IndicatorOptInputParameter& opt : definition->optInputs) {
                // Label and default value are appended in the same pass, so optInputNames[i]
                // belongs to optInputValues[i]. The outputs below pair names and styles the same
                // way.
                set.optInputNames.push_back(opt.ParamDisplayName);
                set.info.optInputValues.push_back(opt.ParamDefaultValue);
            }
            for (const IndicatorOutputParameter& output : definition->outputs) {
                set.outputNames.push_back(output.ParamName);
                set.info.outputStyles.push_back({output.Color.red, output.Color.green, output.Color.blue,
                                                 output.ParamFlag, output.Width});
            }
        }
        g_defaults.emplace(entry.Name, std::move(set));
    }
}

const std::vector<IndicatorDefinition>& indicatorCatalogue() {
    return g_catalogue;
}

const std::map<std::string, IndicatorDefinition, std::less<>>& indicatorDefinitionMap() {
    return g_definitions;
}

const std::vector<OutputParameterFlagName>& outputParameterFlagNames() {
    return g_flagNames;
}

const IndicatorDefinition* findIndicatorDefinition(std::string_view name) {
    const auto found = g_definitions.find(name);
    return found == g_definitions.end() ? nullptr : &found->second;
}

IndicatorDefinition getIndicatorDefinition(std::string_view name) {
    IndicatorDefinition header;
    if (const IndicatorDefinition* definition = findIndicatorDefinition(name)) {
        // Copied field by field to avoid duplicating the three parameter lists. A new header field
        // of IndicatorDefinition has to be added here as well.
        header.Name = definition->Name;
        header.CamelCaseName = definition->CamelCaseName;
        header.GroupName = definition->GroupName;
        header.Hint = definition->Hint;
        header.Flag = definition->Flag;
        header.isOwnIndicator = definition->isOwnIndicator;
    }
    return header;
}

std::vector<IndicatorInputParameter> getIndicatorInputs(std::string_view name) {
    const IndicatorDefinition* definition = findIndicatorDefinition(name);
    // The list is returned as a copy, so it stays usable after a reload, unlike the pointer it was
    // read through.
    return definition ? definition->inputs : std::vector<IndicatorInputParameter>();
}

std::vector<IndicatorOptInputParameter> getIndicatorOptInputs(std::string_view name) {
    const IndicatorDefinition* definition = findIndicatorDefinition(name);
    return definition ? definition->optInputs : std::vector<IndicatorOptInputParameter>();
}

std::vector<IndicatorOutputParameter> getIndicatorOutputs(std::string_view name) {
    const IndicatorDefinition* definition = findIndicatorDefinition(name);
    return definition ? definition->outputs : std::vector<IndicatorOutputParameter>();
}

bool isOverlayIndicator(std::string_view name) {
    const IndicatorDefinition* definition = findIndicatorDefinition(name);
    if (!definition) {
        return false;
    }
    const char* group = definition->GroupName.c_str();
    return compareNoCase(group, "Overlap Studies") == 0 || compareNoCase(group, "Price Transform") == 0;
}

// Known names also give an empty set until buildDefaultIndicatorInfos has run.
IndicatorInfoWithNames defaultIndicatorInfo(std::string_view name) {
    const auto found = g_defaults.find(name);
    return found == g_defaults.end() ? IndicatorInfoWithNames() : found->second;
}

IndicatorInfoWithNames indicatorInfoFromText(const QString& text) {
    IndicatorInfoWithNames set;
    const qsizetype open = text.indexOf(QLatin1Char('('));
    set.name = (open < 0 ? text : text.left(open)).toStdString();
    // "RSV(9)[255-0-0-1-2]" splits into the name "RSV" and the rest, which keeps its "(" because
    // the parser searches for it.
    set.info = parseIndicatorText(open < 0 ? text : text.mid(open));
    if (const IndicatorDefinition* definition = findIndicatorDefinition(set.name)) {
        set.hint = definition->Hint;
        // Labels come from the catalogue and values from the text, and neither is padded or cut to
        // fit the other. The counts differ when the text holds more or fewer values than the
        // catalogue lists, so check both sizes before indexing.
        for (const IndicatorOptInputParameter& opt : definition->optInputs) {
            set.optInputNames.push_back(opt.ParamDisplayName);
        }
        for (const IndicatorOutputParameter& output : definition->outputs) {
            set.outputNames.push_back(output.ParamName);
        }
    }
    return set;
}

QString indicatorText(const IndicatorInfoWithNames& set) {
    return QString::fromStdString(set.name) + formatIndicatorText(set.info);
}

// The values 14 and -2.5 with one style give "(14-~2.5)[255-0-0-1-2]"; a set without values starts
// with "()".
QString formatIndicatorText(const IndicatorInfo& info) {
    QString out = QStringLiteral("(");
    for (std::size_t i = 0; i < info.optInputValues.size(); ++i) {
        if (i > 0) {
            out += QLatin1Char('-');
        }
        out += valueText(info.optInputValues[i]);
    }
    out += QLatin1Char(')');
    for (const OutputStyle& style : info.outputStyles) {
        out += QStringLiteral("[%1-%2-%3-%4-%5]")
                   .arg(style.red)
                   .arg(style.green)
                   .arg(style.blue)
                   .arg(style.flag)
                   .arg(style.width);
    }
    return out;
}

IndicatorInfo parseIndicatorText(const QString& text) {
    IndicatorInfo info;
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype close = text.indexOf(QLatin1Char(')'));
    // A ")" that comes before the first "(" yields no values, but the styles after it are still
    // read.
    if (open >= 0 && close > open) {
        const QString inner = text.mid(open + 1, close - open - 1).trimmed();
        // Splitting an empty string gives one empty part, which would read as a value of 0; the
        // test keeps "()" at no values.
        if (!inner.isEmpty()) {
            for (const QString& part : inner.split(QLatin1Char('-'), Qt::KeepEmptyParts)) {
                info.optInputValues.push_back(readValue(part));
            }
        }
    }
    // Style groups are searched only after the ")", so without one the brackets are not read at
    // all.
    if (close < 0) {
        return info;
    }
    qsizetype scan = close;
    for (;;) {
        const qsizetype begin = text.indexOf(QLatin1Char('['), scan);
        if (begin < 0) {
            break;
        }
        const qsizetype end = text.indexOf(QLatin1Char(']'), begin + 1);
        if (end < 0) {
            break;
        }
        const QString inner = text.mid(begin + 1, end - begin - 1).trimmed();
        if (!inner.isEmpty()) {
            const QStringList parts = inner.split(QLatin1Char('-'), Qt::KeepEmptyParts);
            if (parts.size() == 5) {
                // "[300-0-0-1-2]" gives red 255, flag 1 and width 2; flag and width are taken
                // without a range check.
                info.outputStyles.push_back(
                    {clampedColorPart(readInteger(parts[0])), clampedColorPart(readInteger(parts[1])),
                     clampedColorPart(readInteger(parts[2])), readInteger(parts[3]), readInteger(parts[4])});
            }
        }
        // The "]" just found lies beyond the old scan position, so each pass moves forward and the
        // loop ends. A "[" without a closing "]" ends it too.
        scan = end;
    }
    return info;
}
