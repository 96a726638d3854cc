#pragma once
// The server checks the same digests the trade client computes (app/core/LogonDigest.h), with the same
// salt and challenge constant. The server keeps only the password digest of a user and checks both the
// logon and the challenge answer against it.

#include "app/core/LogonDigest.h"

#include <string>

namespace quorvex::sim {

inline std::string passwordDigest(const std::string& user, const std::string& password) {
    return logonPasswordDigest(user, password);
}

inline std::string challengeAnswer(const std::string& digest, const std::string& challengeText) {
    return challengeAnswerDigest(digest, challengeText);
}

} // namespace quorvex::sim
