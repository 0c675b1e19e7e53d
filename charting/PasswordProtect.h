#pragma once

#include <string>
#include <string_view>

namespace platform {
class KeyStore;
}

// Passwords kept in archives, sealed for the current user: AES-256-GCM under a random key
// that lives in the user's own (owner-only) hive of the key store, made on first use.
// Sealed form: "QEBP1:" and base64 of the 12-byte nonce, the ciphertext and the 16-byte tag,
// plain ASCII that survives the archive's code page. Nothing else is stored: no key, no
// clear text.
namespace vantrel {

inline constexpr std::string_view kSealedPrefix = "QEBP1:";

// The sealed form of a password; empty for an empty password, and empty when no key could be
// made or kept (the password is then not saved rather than saved in clear).
std::string SealPassword(std::string_view password, platform::KeyStore& store);
// A text without the prefix is an old plain password and is taken as it stands. A sealed
// text that does not open (another user's key, damaged) gives an empty password.
std::string OpenPassword(std::string_view stored, const platform::KeyStore& store);
bool IsSealedPassword(std::string_view stored);

} // namespace vantrel
