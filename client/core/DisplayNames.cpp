/*
 * Turns exchange and product codes into display text: a code is first looked up in a fixed list,
 * and only a listed one is passed to Qt's translator. QT_TRANSLATE_NOOP marks the list entries for
 * Qt's text extraction but leaves them plain strings at run time. The translation is fetched on
 * each call, so names asked for after a language change come out in the new language.
 */
#include "client/core/DisplayNames.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

// Source texts looked up in the translation files, under context "QObject".
constexpr const char* kTranslatedExchanges[] = {
    QT_TRANSLATE_NOOP("QObject", "SHFE"),
    QT_TRANSLATE_NOOP("QObject", "CFFEX"),
    QT_TRANSLATE_NOOP("QObject", "CZCE"),
    QT_TRANSLATE_NOOP("QObject", "DCE"),
};

// Each entry is both the code to match and the key in the translation files, so changing its
// spelling or case breaks both lookups.
constexpr const char* kTranslatedProducts[] = {
    QT_TRANSLATE_NOOP("QObject", "IF"), QT_TRANSLATE_NOOP("QObject", "TF"),
    QT_TRANSLATE_NOOP("QObject", "CF"), QT_TRANSLATE_NOOP("QObject", "FG"),
    QT_TRANSLATE_NOOP("QObject", "JR"), QT_TRANSLATE_NOOP("QObject", "ME"),
    QT_TRANSLATE_NOOP("QObject", "OI"), QT_TRANSLATE_NOOP("QObject", "PM"),
    QT_TRANSLATE_NOOP("QObject", "RI"), QT_TRANSLATE_NOOP("QObject", "RM"),
    QT_TRANSLATE_NOOP("QObject", "RS"), QT_TRANSLATE_NOOP("QObject", "SR"),
    QT_TRANSLATE_NOOP("QObject", "TA"), QT_TRANSLATE_NOOP("QObject", "TC"),
    QT_TRANSLATE_NOOP("QObject", "WH"), QT_TRANSLATE_NOOP("QObject", "WS"),
    QT_TRANSLATE_NOOP("QObject", "BB"), QT_TRANSLATE_NOOP("QObject", "FB"),
    QT_TRANSLATE_NOOP("QObject", "I"),  QT_TRANSLATE_NOOP("QObject", "J"),
    QT_TRANSLATE_NOOP("QObject", "JD"), QT_TRANSLATE_NOOP("QObject", "JM"),
    QT_TRANSLATE_NOOP("QObject", "PP"), QT_TRANSLATE_NOOP("QObject", "a"),
    QT_TRANSLATE_NOOP("QObject", "b"),  QT_TRANSLATE_NOOP("QObject", "c"),
    QT_TRANSLATE_NOOP("QObject", "l"),  QT_TRANSLATE_NOOP("QObject", "m"),
    QT_TRANSLATE_NOOP("QObject", "p"),  QT_TRANSLATE_NOOP("QObject", "v"),
    QT_TRANSLATE_NOOP("QObject", "y"),  QT_TRANSLATE_NOOP("QObject", "AG"),
    QT_TRANSLATE_NOOP("QObject", "AU"), QT_TRANSLATE_NOOP("QObject", "BU"),
    QT_TRANSLATE_NOOP("QObject", "CU"), QT_TRANSLATE_NOOP("QObject", "FU"),
    QT_TRANSLATE_NOOP("QObject", "HC"), QT_TRANSLATE_NOOP("QObject", "PB"),
    QT_TRANSLATE_NOOP("QObject", "RB"), QT_TRANSLATE_NOOP("QObject", "RU"),
    QT_TRANSLATE_NOOP("QObject", "WR"), QT_TRANSLATE_NOOP("QObject", "ZN"),
    QT_TRANSLATE_NOOP("QObject", "al"),
};
// Update this count together with the list; it catches an entry dropped or added by accident.
static_assert(std::size(kTranslatedProducts) == 43);

// The listed source text equal to code, or null. The code's UTF-8 form is compared byte for byte.
template <std::size_t N> const char* listedCode(const char* const (&list)[N], const QString& code) {
    // The view below points into this byte array, so the array must stay alive until the search is
    // done. Comparing a string_view with a listed text compares whole contents, so "RB" matches
    // but "rb" and "RB1" do not.
    const QByteArray bytes = code.toUtf8();
    const std::string_view wanted(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const auto it =
        std::find_if(std::begin(list), std::end(list), [&](const char* listed) { return wanted == listed; });
    return it == std::end(list) ? nullptr : *it;
}

QString translatedOrUnchanged(const char* listed, const QString& code) {
    // When no installed translation contains the text, translate returns the source text, so a
    // listed code then shows as itself.
    return listed != nullptr ? QCoreApplication::translate("QObject", listed) : code;
}

} // namespace

QString exchangeDisplayName(const QString& exchange) {
    return translatedOrUnchanged(listedCode(kTranslatedExchanges, exchange), exchange);
}

QString productDisplayName(const QString& productCode) {
    return translatedOrUnchanged(listedCode(kTranslatedProducts, productCode), productCode);
}

QString contractDisplayName(const QString& /*symbol*/, const QString& code) {
    return code;
}
