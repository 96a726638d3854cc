#pragma once
// Small encodings shared by the logon, the store and the ladders: the MD5 digest in upper-case hex, new
// UUID texts and Base64. Narrow strings are byte strings; every byte counts, zero bytes included. No shared
// state: safe on any thread.

#include <QString>

#include <string>

// MD5 (RFC 1321) of all bytes of data as 32 hexadecimal digits, letters upper case.
std::string md5HexUpper(const std::string& data);

// A new random UUID as "{" + 8-4-4-4-12 lower-case hexadecimal digits + "}" (38 characters).
QString makeUuidText();

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks); empty for an empty input.
std::string toBase64String(const std::string& data);

// The bytes decoded from Base64 text, up to the first zero byte among them (the stored texts are
// zero-terminated). Characters outside the Base64 alphabet are skipped; empty for an empty input.
std::string fromBase64String(const std::string& text);
