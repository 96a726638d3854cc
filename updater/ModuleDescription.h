#pragma once
// A module description file: the XML file that names an installed module's version and where its
// newer files lie on the update server.
//   <Module>
//     <version>1.2.3</version>            installed version
//     <versionFile>version.txt</versionFile>  the server's file holding the newest version
//     <image>Quorvex-1.2.4.deb</image>    the installer image
//     <url>http://updates.example/quorvex/</url>  base URL of the three files
//     <checksum>64 upper-case hex digits</checksum>  salted SHA-256 of the image
//   </Module>
// The file is read once, when the object is built.

#include <QString>

class ModuleDescription {
public:
    explicit ModuleDescription(const QString& path);

    const QString& path() const { return m_path; }
    bool isValid() const { return m_valid; }
    // The file-name part of the path ("Quorvex.xml") and the module name: the file name up to its
    // first "." ("Quorvex"), or the whole file name when it has none.
    const QString& fileName() const { return m_fileName; }
    const QString& name() const { return m_name; }
    const QString& version() const { return m_version; }
    const QString& versionFile() const { return m_versionFile; }
    const QString& image() const { return m_image; }
    const QString& url() const { return m_url; }
    const QString& checksum() const { return m_checksum; }

private:
    QString m_path;
    bool m_valid = false;
    QString m_fileName;
    QString m_name;
    QString m_version;
    QString m_versionFile;
    QString m_image;
    QString m_url;
    QString m_checksum;
};
