#pragma once
// The digests of the logon, computed exactly as the trade client computes them: the password digest is
// md5HexUpper(md5HexUpper(password + salt) + user name), the challenge answer
// md5HexUpper(password digest + challenge constant + challenge text). The server keeps only the password
// digest of a user and checks both against it.

#include <string>

namespace quorvex::sim {

// The 9-character password salt and the 14-character challenge constant that client and server share.
inline constexpr char kPasswordSalt[] = "Qv7#sAlt9";
inline constexpr char kChallengeConstant[] = "QuorvexChlng14";
static_assert(sizeof(kPasswordSalt) == 10 && sizeof(kChallengeConstant) == 15);

std::string passwordDigest(const std::string& user, const std::string& password);
std::string challengeAnswer(const std::string& passwordDigest, const std::string& challengeText);

} // namespace quorvex::sim
