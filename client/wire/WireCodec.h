#pragma once
// Encoding of the protocol's records into message bodies and back, in CDR little-endian order: ACE's output
// stream writes, WireReader reads. Each record's fields are listed once, in wire order, and that one list
// drives both directions (WireFields.h).
//
// Rules of the body:
// - A value of size 2, 4 or 8 starts at the next offset (counted from the MsgType byte at 0) that is a
//   multiple of its size. The encoder writes the skipped bytes as zero.
// - A fixed char array of N is exactly N bytes. A counted string of capacity N is one unsigned length byte
//   n (the text's length up to its terminator, clipped to N) and n characters without a terminator.
//
// Decoding: the record is zeroed, then read field by field. The first read that would pass the end of the
// body fails and leaves that field and every later one zero (the decode returns false, the record keeps
// what was read). A counted string longer than its field fills the field and its surplus characters are
// skipped, so later fields stay in place. A list whose count is above its capacity is read not at all,
// except BarData, which keeps its first 120 bars, and SecurityDefinition, which keeps its first 32 legs and
// says so in LegNumber. Bytes after the last field are ignored.
//
// Alignment counts from the MsgType byte, wherever the caller's bytes lie in memory, so a body is read in
// place. ACE's write_string/read_string (4-byte length and a NUL) is not the protocol's counted string and is
// never used here.

#include "client/wire/InstrumentRecords.h"
#include "client/wire/MsgType.h"
#include "client/wire/Order.h"
#include "client/wire/SessionRecords.h"

#include <ace/CDR_Stream.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

// Largest inbound body the connection accepts; a longer length closes the connection.
inline constexpr std::size_t kMaxInboundBodyLength = 8196;

// ---- record helpers ----------------------------------------------------------------------------------

// Sets every byte of a record to zero (padding included), as every record is before it is filled.
template <class Record> void zeroRecord(Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    std::memset(static_cast<void*>(&record), 0, sizeof(Record));
}

// The text of a character field, up to its first zero byte and never more than its capacity.
template <std::size_t N> std::string_view fieldText(const char (&field)[N]) {
    const void* end = std::memchr(field, 0, N);
    return std::string_view(field, end ? static_cast<const char*>(end) - field : N);
}

// Stores text into a character field: at most N characters, the rest of the field zero.
template <std::size_t N> void setFieldText(char (&field)[N], std::string_view text) {
    const std::size_t n = text.size() < N ? text.size() : N;
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, N - n);
}

// ---- primitives --------------------------------------------------------------------------------------

// Writes zero bytes up to the next offset that is a multiple of alignment (1, 2, 4 or 8).
void writeCdrPadding(ACE_OutputCDR& out, std::size_t alignment);
// A counted string: the length byte n (text up to its terminator, clipped to capacity), then n characters.
void writeCdrString(ACE_OutputCDR& out, const char* text, std::size_t capacity);
// A fixed array of exactly n bytes.
void writeCdrCharArray(ACE_OutputCDR& out, const char* bytes, std::size_t n);
void writeCdrChar(ACE_OutputCDR& out, char value);
void writeCdrOctet(ACE_OutputCDR& out, std::uint8_t value);
void writeCdrU16(ACE_OutputCDR& out, std::uint16_t value);
void writeCdrU32(ACE_OutputCDR& out, std::uint32_t value);
void writeCdrI32(ACE_OutputCDR& out, std::int32_t value);
void writeCdrU64(ACE_OutputCDR& out, std::uint64_t value);
void writeCdrFloat(ACE_OutputCDR& out, float value);
void writeCdrDouble(ACE_OutputCDR& out, double value);

// ---- the reader ---------------------------------------------------------------------------------------

static_assert(std::endian::native == std::endian::little, "the wire and the host are little-endian");

// Reads a body in place. Every read does nothing once one has failed (a read past the end), so one short
// read leaves every later field untouched (zero); no read assigns a field it could not read whole.
class WireReader {
public:
    WireReader(const char* data, std::size_t length) : m_data(data), m_length(length) {}

    bool ok() const { return m_ok; }

    // A value of size 2, 4 or 8 starts at the next offset that is a multiple of its size.
    template <class T> bool read(T& value) {
        static_assert(std::is_arithmetic_v<T>);
        const std::size_t at = (m_position + sizeof(T) - 1) / sizeof(T) * sizeof(T);
        if (!take(at, sizeof(T))) {
            return false;
        }
        std::memcpy(&value, m_data + at, sizeof(T));
        return true;
    }
    // n bytes as they are.
    bool readBytes(char* bytes, std::size_t n) {
        if (!take(m_position, n)) {
            return false;
        }
        if (n != 0) {
            std::memcpy(bytes, m_data + m_position - n, n);
        }
        return true;
    }
    bool skip(std::size_t n) { return take(m_position, n); }

private:
    // Moves past n bytes from offset at, or fails the reader when the body ends first.
    bool take(std::size_t at, std::size_t n) {
        if (!m_ok || at > m_length || m_length - at < n) {
            m_ok = false;
            return false;
        }
        m_position = at + n;
        return true;
    }

    const char* m_data;
    std::size_t m_length;
    std::size_t m_position = 0;
    bool m_ok = true;
};

// ---- one encoder and one decoder per record ----------------------------------------------------------
// Each writes its record's fields in wire order, MsgType first, and returns the stream; each decode reads
// them back the same way.

ACE_OutputCDR& encode(ACE_OutputCDR& out, const LogonRequest& r);
void decode(WireReader& in, LogonRequest& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const Challenge& r);
void decode(WireReader& in, Challenge& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const LogonResponse& r);
void decode(WireReader& in, LogonResponse& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const Logoff& r);
void decode(WireReader& in, Logoff& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const BusinessReject& r);
void decode(WireReader& in, BusinessReject& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const RequestCompletion& r);
void decode(WireReader& in, RequestCompletion& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const CurrencyRequest& r);
void decode(WireReader& in, CurrencyRequest& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const CurrencyUpdate& r);
void decode(WireReader& in, CurrencyUpdate& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const AccountListRequest& r);
void decode(WireReader& in, AccountListRequest& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const AccountList& r);
void decode(WireReader& in, AccountList& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const PositionRequest& r);
void decode(WireReader& in, PositionRequest& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const PositionReport& r);
void decode(WireReader& in, PositionReport& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const MessageSyncRequest& r);
void decode(WireReader& in, MessageSyncRequest& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const SecurityDefinitionRequest& r);
void decode(WireReader& in, SecurityDefinitionRequest& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const SecurityList& r);
void decode(WireReader& in, SecurityList& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const MarketDataRequest& r);
void decode(WireReader& in, MarketDataRequest& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const LiquidityUpdate& r);
void decode(WireReader& in, LiquidityUpdate& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const PositionUpdate& r);
void decode(WireReader& in, PositionUpdate& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const UserAccountRelationUpdate& r);
void decode(WireReader& in, UserAccountRelationUpdate& r);

// Order: the field list is chosen by MsgType ('D' and 'G', 'F', '8', '9'); any other type is the type byte
// followed by the tail that every type ends with.
ACE_OutputCDR& encode(ACE_OutputCDR& out, const Order& r);
void decode(WireReader& in, Order& r);

ACE_OutputCDR& encode(ACE_OutputCDR& out, const SecurityDefinition& r);
void decode(WireReader& in, SecurityDefinition& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const MarketDataUpdate& r);
void decode(WireReader& in, MarketDataUpdate& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const BarData& r);
void decode(WireReader& in, BarData& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const TickData& r);
void decode(WireReader& in, TickData& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const BarSummary& r);
void decode(WireReader& in, BarSummary& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const BarDataRequest& r);
void decode(WireReader& in, BarDataRequest& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const TickDataRequest& r);
void decode(WireReader& in, TickDataRequest& r);

// ---- whole bodies ------------------------------------------------------------------------------------

namespace wire_detail {

// Room for the encoded form of a record: every text may add its length byte and every value its padding.
template <class Record> constexpr std::size_t encodeCapacity() {
    return sizeof(Record) + 256;
}

std::string takeBytes(ACE_OutputCDR& out);

} // namespace wire_detail

// Encodes one record into the body of a message. Returns false (body empty) when the stream failed.
template <class Record> bool encodeMessage(const Record& record, std::string& body) {
    constexpr std::size_t capacity = wire_detail::encodeCapacity<Record>();
    alignas(ACE_CDR::MAX_ALIGNMENT) char buffer[capacity];
    ACE_OutputCDR out(buffer, capacity, ACE_CDR::BYTE_ORDER_LITTLE_ENDIAN);
    encode(out, record);
    if (!out.good_bit()) {
        body.clear();
        return false;
    }
    body = wire_detail::takeBytes(out);
    return true;
}

template <class Record> std::string encodeMessage(const Record& record) {
    std::string body;
    encodeMessage(record, body);
    return body;
}

// Zeroes the record and decodes a message body into it. Returns true when every field of the record was
// read, false when the body ended early (the record then holds what was read; the rest is zero).
template <class Record> bool decodeMessage(const char* body, std::size_t length, Record& record) {
    zeroRecord(record);
    if (body == nullptr || length == 0) {
        return false;
    }
    WireReader in(body, length);
    decode(in, record);
    return in.ok();
}

template <class Record> bool decodeMessage(const std::string& body, Record& record) {
    return decodeMessage(body.data(), body.size(), record);
}
