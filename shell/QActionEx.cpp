/*
 * Turns a triggering of the action into three signals, sent one after another by the same slot,
 * with the name, the identifier and the what's-this text.
 */
#include "shell/QActionEx.h"

QActionEx::QActionEx(const QString& text, QObject* parent)
    : QAction(text, parent), m_name(text), m_identifier(QStringLiteral("")) {
    connect(this, &QAction::triggered, this, &QActionEx::sendNewSignal);
}

QActionEx::QActionEx(const QString& text, const QString& sourceText, const QString& identifier,
                     QObject* parent)
    : QAction(text, parent), m_name(text), m_sourceText(sourceText), m_identifier(identifier) {
    connect(this, &QAction::triggered, this, &QActionEx::sendNewSignal);
}

void QActionEx::setText(const QString& text) {
    // Stored first, so that a slot run by QAction's changed signal already reads the new name.
    m_name = text;
    QAction::setText(text);
}

void QActionEx::sendNewSignal() {
    Q_EMIT triggeredEx(m_name);
    Q_EMIT triggeredIdentifier(m_identifier);
    Q_EMIT triggeredWhatsThis(whatsThis());
}
