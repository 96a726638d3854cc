/*
 * Derives a user's password digest and, from that digest alone, the challenge answer, so neither
 * side needs the password again.
 */
#include "sim/LogonDigest.h"

#include "app/core/Digest.h"

namespace quorvex::sim {

std::string passwordDigest(const std::string& user, const std::string& password) {
    return md5HexUpper(md5HexUpper(password + kPasswordSalt) + user);
}

std::string challengeAnswer(const std::string& digest, const std::string& challengeText) {
    return md5HexUpper(digest + kChallengeConstant + challengeText);
}

} // namespace quorvex::sim
