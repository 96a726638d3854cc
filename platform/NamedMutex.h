#pragma once
// A named lock shared by every process of the user on this machine. It is a lock file in the user's
// runtime folder held with flock(2): the kernel drops the lock when the holding process ends in any way
// (exit, crash, kill), so a stale lock can never block the next run.

#include <QString>

class NamedMutex {
public:
    // The lock file for `name` in `folder` (the user's runtime folder when empty). Nothing is opened yet.
    explicit NamedMutex(const QString& name, const QString& folder = QString());
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Takes the lock without waiting: true when this object now holds it (also when it already did),
    // false when another holder has it or the lock file cannot be opened.
    bool tryLock();
    // Gives the lock up; the destructor does the same.
    void unlock();
    bool isLocked() const { return m_fd >= 0; }

    const QString& name() const { return m_name; }
    // The lock file's path: the folder, then the name with every character outside [A-Za-z0-9._-]
    // written as "%" and its hexadecimal UTF-8 code, then ".lock". Distinct names give distinct files
    // and no name can reach outside the folder.
    QString lockFilePath() const { return m_path; }

    // The folder used when none is given: the user's runtime folder, else the temporary folder.
    static QString defaultFolder();

private:
    QString m_name;
    QString m_path;
    int m_fd = -1;
};
