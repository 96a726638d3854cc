#include "client/wire/WireCodec.h"

#include <algorithm>

namespace {

const char kZeros[ACE_CDR::MAX_ALIGNMENT] = {};

} // namespace

void writeCdrPadding(ACE_OutputCDR& out, std::size_t alignment) {
    const std::size_t offset = out.total_length();
    const std::size_t pad = (alignment - offset % alignment) % alignment;
    if (pad != 0) {
        out.write_octet_array(reinterpret_cast<const ACE_CDR::Octet*>(kZeros), pad);
    }
}

void writeCdrString(ACE_OutputCDR& out, const char* text, std::size_t capacity) {
    const std::size_t limit = std::min<std::size_t>(capacity, 255);
    std::size_t n = 0;
    if (text != nullptr) {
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

bool readCdrString(ACE_InputCDR& in, char* field, std::size_t capacity) {
    ACE_CDR::Octet length = 0;
    if (!readCdrOctet(in, length)) {
        return false;
    }
    const std::size_t kept = std::min<std::size_t>(length, capacity);
    if (!readCdrCharArray(in, field, kept)) {
        return false;
    }
    // A text ends at its first zero byte for every reader; what a sender put after one is cleared, so the
    // field holds exactly what a writer of that text would send.
    if (void* end = std::memchr(field, 0, kept)) {
        std::memset(end, 0, kept - (static_cast<char*>(end) - field));
    }
    return skipCdrBytes(in, length - kept);
}

bool readCdrCharArray(ACE_InputCDR& in, char* bytes, std::size_t n) {
    if (!in.good_bit()) {
        return false;
    }
    if (n == 0) {
        return true;
    }
    return in.read_char_array(bytes, static_cast<ACE_CDR::ULong>(n));
}

bool readCdrChar(ACE_InputCDR& in, char& value) {
    ACE_CDR::Char v = 0;
    if (!in.good_bit() || !in.read_char(v)) {
        return false;
    }
    value = v;
    return true;
}

bool readCdrOctet(ACE_InputCDR& in, std::uint8_t& value) {
    ACE_CDR::Octet v = 0;
    if (!in.good_bit() || !in.read_octet(v)) {
        return false;
    }
    value = v;
    return true;
}

bool readCdrI8(ACE_InputCDR& in, std::int8_t& value) {
    std::uint8_t v = 0;
    if (!readCdrOctet(in, v)) {
        return false;
    }
    value = static_cast<std::int8_t>(v);
    return true;
}

bool readCdrU16(ACE_InputCDR& in, std::uint16_t& value) {
    ACE_CDR::UShort v = 0;
    if (!in.good_bit() || !in.read_ushort(v)) {
        return false;
    }
    value = v;
    return true;
}

bool readCdrU32(ACE_InputCDR& in, std::uint32_t& value) {
    ACE_CDR::ULong v = 0;
    if (!in.good_bit() || !in.read_ulong(v)) {
        return false;
    }
    value = v;
    return true;
}

bool readCdrI32(ACE_InputCDR& in, std::int32_t& value) {
    ACE_CDR::Long v = 0;
    if (!in.good_bit() || !in.read_long(v)) {
        return false;
    }
    value = v;
    return true;
}

bool readCdrU64(ACE_InputCDR& in, std::uint64_t& value) {
    ACE_CDR::ULongLong v = 0;
    if (!in.good_bit() || !in.read_ulonglong(v)) {
        return false;
    }
    value = v;
    return true;
}

bool readCdrFloat(ACE_InputCDR& in, float& value) {
    ACE_CDR::Float v = 0;
    if (!in.good_bit() || !in.read_float(v)) {
        return false;
    }
    value = v;
    return true;
}

bool readCdrDouble(ACE_InputCDR& in, double& value) {
    ACE_CDR::Double v = 0;
    if (!in.good_bit() || !in.read_double(v)) {
        return false;
    }
    value = v;
    return true;
}

bool skipCdrBytes(ACE_InputCDR& in, std::size_t n) {
    if (!in.good_bit()) {
        return false;
    }
    return n == 0 || in.skip_bytes(n);
}

std::string wire_detail::takeBytes(ACE_OutputCDR& out) {
    std::string bytes;
    bytes.reserve(out.total_length());
    for (const ACE_Message_Block* block = out.begin(); block != nullptr; block = block->cont()) {
        bytes.append(block->rd_ptr(), block->length());
    }
    return bytes;
}

wire_detail::AlignedBody::AlignedBody(const char* body, std::size_t length) : m_data(body) {
    if (reinterpret_cast<std::uintptr_t>(body) % ACE_CDR::MAX_ALIGNMENT == 0) {
        return;
    }
    char* copy = m_local;
    if (length > sizeof m_local) {
        m_heap.reset(new std::uint64_t[(length + 7) / 8]);
        copy = reinterpret_cast<char*>(m_heap.get());
    }
    std::memcpy(copy, body, length);
    m_data = copy;
}
