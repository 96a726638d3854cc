/*
 * Writes the primitive values of a message body to an ACE output stream and gathers the finished
 * bytes. Values wider than a byte go through writeCdrPadding first, so the gap before them is
 * explicit zeros; single bytes, arrays and counted strings follow directly. The stream holds the
 * only state, and its length so far decides the padding.
 */
#include "client/wire/WireCodec.h"

#include <algorithm>

namespace {

const char kZeros[ACE_CDR::MAX_ALIGNMENT] = {};

} // namespace

void writeCdrPadding(ACE_OutputCDR& out, std::size_t alignment) {
    const std::size_t offset = out.total_length();
    // The outer modulo turns a full step into none: for alignment 4, offset 5 gives 3 bytes and
    // offset 8 gives 0.
    const std::size_t pad = (alignment - offset % alignment) % alignment;
    if (pad != 0) {
        out.write_octet_array(reinterpret_cast<const ACE_CDR::Octet*>(kZeros), pad);
    }
}

void writeCdrString(ACE_OutputCDR& out, const char* text, std::size_t capacity) {
    // The length must fit in one octet, so a capacity of 300 still sends at most 255 characters.
    const std::size_t limit = std::min<std::size_t>(capacity, 255);
    std::size_t n = 0;
    if (text != nullptr) {
        // The search is bounded because a completely filled field has no terminator.
        const void* end = std::memchr(text, 0, limit);
        n = end ? static_cast<const char*>(end) - text : limit;
    }
    out.write_octet(static_cast<ACE_CDR::Octet>(n));
    if (n != 0) {
        out.write_char_array(text, n);
    }
}

void writeCdrCharArray(ACE_OutputCDR& out, const char* bytes, std::size_t n) {
    if (n != 0) {
        out.write_char_array(bytes, n);
    }
}

void writeCdrChar(ACE_OutputCDR& out, char value) {
    out.write_char(value);
}

void writeCdrOctet(ACE_OutputCDR& out, std::uint8_t value) {
    out.write_octet(value);
}

void writeCdrU16(ACE_OutputCDR& out, std::uint16_t value) {
    writeCdrPadding(out, 2);
    out.write_ushort(value);
}

void writeCdrU32(ACE_OutputCDR& out, std::uint32_t value) {
    writeCdrPadding(out, 4);
    out.write_ulong(value);
}

void writeCdrI32(ACE_OutputCDR& out, std::int32_t value) {
    writeCdrPadding(out, 4);
    out.write_long(value);
}

void writeCdrU64(ACE_OutputCDR& out, std::uint64_t value) {
    writeCdrPadding(out, 8);
    out.write_ulonglong(static_cast<ACE_CDR::ULongLong>(value));
}

void writeCdrFloat(ACE_OutputCDR& out, float value) {
    writeCdrPadding(out, 4);
    out.write_float(value);
}

void writeCdrDouble(ACE_OutputCDR& out, double value) {
    writeCdrPadding(out, 8);
    out.write_double(value);
}

std::string wire_detail::takeBytes(ACE_OutputCDR& out) {
    std::string bytes;
    bytes.reserve(out.total_length());
    // The stream may have grown past its first buffer, so the whole chain is joined in order.
    for (const ACE_Message_Block* block = out.begin(); block != nullptr; block = block->cont()) {
        bytes.append(block->rd_ptr(), block->length());
    }
    return bytes;
}
