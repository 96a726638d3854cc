#pragma once
// Display texts of an instrument's codes. The stored codes stay as the server sends them; a known exchange
// or product code is shown in the current language, looked up in the installed translation with the code
// itself as the source text (context "QObject", like the other code texts). Any other code is shown as it
// is. Call only where the translator may be used (the main thread).

#include <QString>

// The translation of "SHFE", "CFFEX", "CZCE" or "DCE"; any other code, lower case included, unchanged.
QString exchangeDisplayName(const QString& exchange);

// The translation of a listed futures product code (compared case-sensitively: "al" is listed, "AL" is
// not); any other code unchanged.
QString productDisplayName(const QString& productCode);

// The contract code unchanged; the product code is not used.
QString contractDisplayName(const QString& symbol, const QString& code);
