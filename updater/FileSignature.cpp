#include "updater/FileSignature.h"

#include "updater/UpdaterSettings.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

struct DigestContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextDeleter>;

void initialiseCrypto() {
    // libcrypto initialises itself on first use and cleans up at process exit; asking for the error
    // texts, the algorithm tables and the default configuration here only makes that happen up front.
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS | OPENSSL_INIT_ADD_ALL_CIPHERS |
                            OPENSSL_INIT_ADD_ALL_DIGESTS | OPENSSL_INIT_LOAD_CONFIG,
                        nullptr);
}

} // namespace

FileSignature::FileSignature() : FileSignature(UpdaterSettings::salt()) {}

FileSignature::FileSignature(std::string salt) : m_salt(std::move(salt)) {
    initialiseCrypto();
}

// Nothing to release: since OpenSSL 1.1 the library frees its tables itself at exit, and an explicit
// clean-up would leave it unusable for the rest of the process.
FileSignature::~FileSignature() = default;

std::string FileSignature::toHex(const unsigned char* bytes, std::size_t length) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

std::string FileSignature::digestFile(const std::string& salt, const std::string& path) {
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open()) {
        throw std::logic_error("File not exists");
    }
    DigestContext context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 digest unavailable");
    }
    std::array<char, 4096> block{};
    for (;;) {
        file.read(block.data(), block.size());
        const std::streamsize count = file.gcount();
        if (count <= 0) {
            break;
        }
        if (EVP_DigestUpdate(context.get(), block.data(), static_cast<std::size_t>(count)) != 1) {
            throw std::runtime_error("SHA-256 digest failed");
        }
    }
    file.close();
    if (!salt.empty() && EVP_DigestUpdate(context.get(), salt.data(), salt.size()) != 1) {
        throw std::runtime_error("SHA-256 digest failed");
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) {
        throw std::runtime_error("SHA-256 digest failed");
    }
    return toHex(digest.data(), length);
}

bool FileSignature::verifyDigest(const std::string& path, const std::string& expected) const {
    return digestFile(m_salt, path) == expected;
}
