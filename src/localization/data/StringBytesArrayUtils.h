// Fixed-size text fields of the loc file: UTF-8 cut or padded with zero bytes to the field's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Conversions between texts and fixed-size byte fields.
class StringBytesArrayUtils {
public:
    // The bytes decoded as UTF-8, trailing NUL characters removed.
    [[nodiscard]] static std::string FromBytes(std::span<const std::uint8_t> bytes);
    // Exactly `size` bytes: the text cut to `size` UTF-16 code units, encoded as UTF-8, then cut at or
    // padded with zero bytes to `size` bytes.
    [[nodiscard]] static std::vector<std::uint8_t> ToByteArrayFixedSize(std::size_t size, std::string_view str);
};
