/*
 * Holds the one chart data source the program shares and ties the history cache's name lookup to
 * it. Setting a source installs the lookup; setting null removes it.
 */
#include "chart/model/ChartDataSource.h"

#include "app/core/HistoryCache.h"
#include "client/wire/WireCodec.h"

namespace {

ChartDataSource* g_source = nullptr;

} // namespace

void setChartDataSource(ChartDataSource* source) {
    g_source = source;
    if (!source) {
        setHistoryInstrumentLookup(nullptr);
        return;
    }
    // The cache files are named after the instrument's exchange and code as the server sent them.
    setHistoryInstrumentLookup([source](std::uint32_t instrumentId, HistoryInstrumentNames* names) {
        // Runs whenever the cache asks for names, through the captured raw pointer, so the source
        // must stay alive until it is replaced or cleared.
        const std::optional<SecurityDefinition> definition = source->security(instrumentId);
        if (!definition) {
            return false;
        }
        const std::string_view exchange = fieldText(definition->SecurityExchange);
        const std::string_view code = fieldText(definition->InstrumentCode);
        names->securityExchange = QString::fromUtf8(exchange.data(), static_cast<qsizetype>(exchange.size()));
        names->instrumentCode = QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size()));
        return true;
    });
}

ChartDataSource* chartDataSource() {
    return g_source;
}
