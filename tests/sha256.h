// SHA-256 of a byte string, for tests that pin large outputs by their digest
// rather than by a stored copy.
#pragma once

#include <string>

// The digest as 64 lower-case hexadecimal digits, as sha256sum prints it.
std::string sha256hex(const std::string& bytes);
