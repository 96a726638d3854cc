#pragma once
// The salted digest that proves a downloaded installer image is the one its module description names:
// SHA-256 over the file's bytes followed by the salt, written as 64 upper-case hexadecimal digits. The
// publisher of the module descriptions computes the checksum the same way with the same salt.

#include <cstddef>
#include <string>

class FileSignature {
public:
    // Uses the configured salt (UpdaterSettings::salt).
    FileSignature();
    explicit FileSignature(std::string salt);
    ~FileSignature();
    FileSignature(const FileSignature&) = delete;
    FileSignature& operator=(const FileSignature&) = delete;

    static std::string toHex(const unsigned char* bytes, std::size_t length);
    // The digest text of the file's bytes followed by the salt. Throws std::logic_error("File not exists")
    // when the file cannot be opened, std::runtime_error when the digest cannot be computed.
    static std::string digestFile(const std::string& salt, const std::string& path);
    // The file's digest with this object's salt equals expected exactly (upper case).
    bool verifyDigest(const std::string& path, const std::string& expected) const;

    const std::string& salt() const { return m_salt; }

private:
    std::string m_salt;
};
