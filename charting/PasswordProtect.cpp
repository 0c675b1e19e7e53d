/*
 * Seals passwords into printable text and opens them again, with one AES-256-GCM key per user held
 * as hex in the key store. Sealing fetches the key, making it when none can be read, then builds
 * nonce, ciphertext and tag in one buffer and encodes that. Opening takes the same layout apart
 * and gives back the text only once the tag has been checked. Failures on either side come out as
 * an empty string, so a caller can't tell them from an empty password.
 */
#include "charting/PasswordProtect.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>
#include <optional>

#include <QByteArray>

#include "platform/core/KeyStore.h"
#include "platform/core/Text.h"

namespace vantrel {

namespace {

constexpr const char* kKeyPath = "SOFTWARE\\Brenlow\\Zorvani\\Vantrel";
constexpr const char* kKeyValue = "PasswordKey";
// Twelve bytes is the nonce length GCM takes by default in OpenSSL, so neither side sets a length
// on the cipher context.
constexpr std::size_t kKeySize = 32, kNonceSize = 12, kTagSize = 16;
using Key = std::array<unsigned char, kKeySize>;

struct CipherFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

// The high half of each byte comes first, as KeyFromHex expects: 0xA7 becomes "a7", and a 32-byte
// key becomes 64 characters.
std::string ToHex(const unsigned char* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

std::optional<Key> KeyFromHex(std::string_view hex) {
    if (hex.size() != kKeySize * 2)
        return std::nullopt;
    Key key{};
    for (std::size_t i = 0; i < kKeySize; ++i) {
        const int hi = platform::HexDigitValue(hex[2 * i]);
        const int lo = platform::HexDigitValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        key[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    return key;
}

// A missing value and a malformed one look the same to callers, so UserKey writes a new key over a
// value that doesn't parse.
std::optional<Key> ReadKey(const platform::KeyStore& store) {
    const auto hex = store.GetString(platform::Hive::CurrentUser, kKeyPath, kKeyValue);
    return hex ? KeyFromHex(*hex) : std::nullopt;
}

// The user's key, made and kept on first use. Another process that makes one at the same
// time may win the write; reading back afterwards makes both use the stored one.
std::optional<Key> UserKey(platform::KeyStore& store) {
    if (auto key = ReadKey(store))
        return key;
    Key fresh{};
    if (RAND_bytes(fresh.data(), int(fresh.size())) != 1)
        return std::nullopt;
    if (!store.SetString(platform::Hive::CurrentUser, kKeyPath, kKeyValue,
                         ToHex(fresh.data(), fresh.size())))
        return std::nullopt;
    return ReadKey(store);
}

} // namespace

bool IsSealedPassword(std::string_view stored) {
    // On a text shorter than the prefix, substr gives the whole text, which then compares unequal.
    return stored.substr(0, kSealedPrefix.size()) == kSealedPrefix;
}

std::string SealPassword(std::string_view password, platform::KeyStore& store) {
    if (password.empty())
        return {};
    const auto key = UserKey(store);
    if (!key)
        return {};
    // GCM ciphertext is as long as its plaintext, so the size is known beforehand: 8 characters
    // need 12 + 8 + 16 = 36 bytes, which become 48 base64 characters after the prefix.
    std::string blob(kNonceSize + password.size() + kTagSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(blob.data());
    // A nonce must not repeat under one key in GCM, so each call draws a new one; sealing the same
    // password twice gives different texts.
    if (RAND_bytes(out, int(kNonceSize)) != 1)
        return {};
    Cipher ctx(EVP_CIPHER_CTX_new());
    int len = 0, tail = 0;
    // The order matters: the tag exists only after the final step. That step adds no bytes in GCM,
    // so the tag goes straight after the ciphertext.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), out) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out + kNonceSize, &len,
                          reinterpret_cast<const unsigned char*>(password.data()),
                          int(password.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out + kNonceSize + len, &tail) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, int(kTagSize),
                            out + kNonceSize + password.size()) != 1)
        return {};
    const QByteArray b64 = QByteArray(blob.data(), qsizetype(blob.size())).toBase64();
    return std::string(kSealedPrefix) + b64.toStdString();
}

std::string OpenPassword(std::string_view stored, const platform::KeyStore& store) {
    if (!IsSealedPassword(stored))
        return std::string(stored);
    const auto decoded =
        QByteArray::fromBase64Encoding(QByteArray(stored.data() + kSealedPrefix.size(),
                                                  qsizetype(stored.size() - kSealedPrefix.size())),
                                       QByteArray::AbortOnBase64DecodingErrors);
    // Opening only reads the key and never makes one, since a new key couldn't open an existing
    // text.
    const auto key = ReadKey(store);
    if (!decoded || !key)
        return {};
    const QByteArray bytes = *decoded;
    // Without this check the unsigned subtraction below would wrap on short input. Exactly 28
    // bytes pass and leave a text of length 0.
    if (bytes.size() < qsizetype(kNonceSize + kTagSize))
        return {};
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    const std::size_t textSize = std::size_t(bytes.size()) - kNonceSize - kTagSize;
    std::string plain(textSize, '\0');
    std::array<unsigned char, kTagSize> tag{};
    std::copy(in + kNonceSize + textSize, in + kNonceSize + textSize + kTagSize, tag.begin());
    Cipher ctx(EVP_CIPHER_CTX_new());
    int len = 0, tail = 0;
    // DecryptUpdate writes plaintext before anything is verified. The final call compares the tag,
    // which must be set by then, and its failure discards the text.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key->data(), in) != 1 ||
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len,
                          in + kNonceSize, int(textSize)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, int(kTagSize), tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + len,
                            &tail) != 1)
        return {};
    return plain;
}

} // namespace vantrel
