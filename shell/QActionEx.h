#pragma once
// An action that carries a name, an untranslated source text and an identifier of its own, and announces
// every triggering as three signals with them, so that one slot can serve a whole menu or toolbar:
// triggeredEx(name) (the language menu and the bar-type toolbar), triggeredIdentifier(identifier) (the
// indicator menu, the chart toolbars, the chart's context menu) and triggeredWhatsThis(what's-this text)
// (the theme menu). Retranslate with setText(tr(sourceText())) through a QActionEx pointer.

#include <QAction>

class QActionEx : public QAction {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QActionEx)

public:
    QActionEx(const QString& text, QObject* parent);
    QActionEx(const QString& text, const QString& sourceText, const QString& identifier, QObject* parent);

    // Replaces the name too; hides QAction::setText, which would leave the name behind.
    void setText(const QString& text);
    QString sourceText() const { return m_sourceText; }
    QString identifier() const { return m_identifier; }
    QString name() const { return m_name; }

Q_SIGNALS:
    void triggeredEx(QString name);
    void triggeredIdentifier(QString identifier);
    void triggeredWhatsThis(QString whatsThis);

private Q_SLOTS:
    void sendNewSignal();

private:
    QString m_name;
    const QString m_sourceText;
    const QString m_identifier;
};
