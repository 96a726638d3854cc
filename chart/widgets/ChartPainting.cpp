#include "chart/widgets/ChartPainting.h"

#include "app/core/FontSetting.h"
#include "app/core/LanguageSetting.h"
#include "app/widgets/WidgetFontApplier.h"
#include "app/widgets/WindowHelpers.h"
#include "chart/widgets/ChartGeometry.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cmath>

OutputPen outputPenOf(const IndicatorInfoWithNames& info, const IndicatorSeries& output, std::size_t j) {
    OutputPen pen;
    if (j < info.info.outputStyles.size()) {
        const OutputStyle& style = info.info.outputStyles[j];
        pen.color = QColor(std::clamp(style.red, 0, 255), std::clamp(style.green, 0, 255),
                           std::clamp(style.blue, 0, 255));
        pen.width = style.width;
        pen.flag = style.flag;
    } else {
        pen.color = toQColor(output.parameter.Color);
        pen.width = output.parameter.Width;
        pen.flag = output.parameter.ParamFlag;
    }
    pen.width = std::max(pen.width, 1);
    return pen;
}

QString indicatorValuesText(const std::vector<double>& values) {
    QStringList texts;
    for (double v : values) {
        texts << QString::number(v, 'g', 6);
    }
    return texts.join(',');
}

QString outputLabel(const IndicatorSeriesList& list, std::size_t j) {
    if (list.size() <= 1 || j >= list.size()) {
        return QString();
    }
    QString name = QString::fromStdString(list[j].parameter.ParamName);
    if (name.startsWith(QLatin1String("out"))) {
        name = name.mid(3);
    }
    return name + " - ";
}

QRect measuredText(const QPainter& painter, const QRect& box, const QString& text) {
    const QFontMetrics metrics = painter.fontMetrics();
    const int height = metrics.height();
    return QRect(box.left(), box.top() + (box.height() - height) / 2, metrics.horizontalAdvance(text),
                 height);
}

bool LegendLine::add(const QString& text, const QColor& color) {
    const int right = m_box.left() + m_box.width();
    if (m_x >= right) {
        return false;
    }
    const QRect box(m_x, m_box.top(), right - m_x, m_box.height());
    m_painter.setPen(color);
    m_painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
    m_x += measuredText(m_painter, box, text).width();
    return m_x < right;
}

void drawFittedText(QPainter& painter, const QRect& box, int flags, const QString& text) {
    const int width = painter.fontMetrics().horizontalAdvance(text);
    if (width <= box.width() || box.width() <= 0 || painter.font().pointSizeF() <= 0) {
        painter.drawText(box, flags, text);
        return;
    }
    const QFont font = painter.font();
    QFont smaller = font;
    smaller.setPointSizeF(std::max(1.0, std::floor(font.pointSizeF() * box.width() / width * 2) / 2));
    painter.setFont(smaller);
    painter.drawText(box, flags, text);
    painter.setFont(font);
}

void fillMargins(QPainter& painter, const QRect& pane, const QRect& plot, const QColor& background) {
    const int right = plot.left() + plot.width();
    const int bottom = plot.top() + plot.height();
    painter.fillRect(0, 0, plot.left(), pane.height(), background);
    painter.fillRect(0, 0, pane.width(), plot.top(), background);
    painter.fillRect(right, 0, pane.width() - right, pane.height(), background);
    painter.fillRect(0, bottom, pane.width(), pane.height() - bottom, background);
}

void paintGridLines(QPainter& painter, const QColor& color, const QRect& plot, int spacing, int gridStep,
                    int pageWidth, int rowStep, int rows) {
    const int right = plot.left() + plot.width();
    const int bottom = plot.top() + plot.height();
    painter.setPen(QPen(color, 1, Qt::DotLine));
    for (int i = std::max(gridStep, 1); i < pageWidth; i += std::max(gridStep, 1)) {
        const int x = plot.left() + i * spacing;
        painter.drawLine(x, plot.top(), x, bottom);
    }
    for (int j = rowStep; j < rows; j += rowStep) {
        const int y = bottom - chartgeo::kRowHeight * j;
        painter.drawLine(plot.left(), y, right, y);
    }
}

void applyLanguageFontOf(QWidget* widget, const char* className) {
    const FontMap* fonts = FontSettingStore::fontMap(LanguageSetting::currentLanguageID());
    if (!fonts) {
        return;
    }
    const FontSetting setting = WidgetFontApplier(widget, fonts).fontSetting(className);
    if (setting.isValid()) {
        widget->setFont(setting.toFont());
    }
}
