/*
 * Parses the XML in the constructor and sets the valid flag only after all five elements were
 * found non-empty. Each early return leaves the object invalid, possibly with some fields filled,
 * so callers check isValid() first.
 */
#include "updater/ModuleDescription.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>

ModuleDescription::ModuleDescription(const QString& path) : m_path(path) {
    // Both names come from the path alone, so they are set even when the file cannot be read.
    m_fileName = QFileInfo(path).fileName();
    const qsizetype dot = m_fileName.indexOf(QLatin1Char('.'));
    m_name = dot >= 0 ? m_fileName.left(dot) : m_fileName;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return;
    }
    QDomDocument document;
    if (!document.setContent(&file)) {
        return;
    }
    const QDomElement root = document.documentElement();
    if (root.isNull() || root.tagName() != QLatin1String("Module")) {
        return;
    }
    const struct {
        const char* tag;
        QString* field;
    } elements[] = {{"version", &m_version},
                    {"versionFile", &m_versionFile},
                    {"image", &m_image},
                    {"url", &m_url},
                    {"checksum", &m_checksum}};
    for (const auto& element : elements) {
        *element.field = root.firstChildElement(QLatin1String(element.tag)).text().trimmed();
        // A missing element yields empty text, so it fails just like an empty one.
        if (element.field->isEmpty()) {
            return;
        }
    }
    m_valid = true;
}
