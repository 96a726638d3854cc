#pragma once
// Encoding of the protocol's records into message bodies and back, with ACE's CDR streams in little-endian
// order.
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
// ACE's input stream aligns by memory address, so decodeMessage reads from an 8-byte-aligned copy of the body
// when the caller's bytes are not aligned. ACE's write_string/read_string (4-byte length and a NUL) is not
// the protocol's counted string and is never used here.

#include "client/wire/InstrumentRecords.h"
#include "client/wire/MsgType.h"
#include "client/wire/Order.h"
#include "client/wire/SessionRecords.h"

#include <ace/CDR_Stream.h>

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

// Every reader does nothing and returns false once the stream has failed, so one short read leaves every
// later field untouched (zero).
// Reads the length byte, clips it to capacity, reads that many characters into field (which the caller
// zeroed) and skips the surplus characters of an over-long string. Characters after a zero byte inside the
// text are cleared: the text ends there for every reader.
bool readCdrString(ACE_InputCDR& in, char* field, std::size_t capacity);
bool readCdrCharArray(ACE_InputCDR& in, char* bytes, std::size_t n);
bool readCdrChar(ACE_InputCDR& in, char& value);
bool readCdrOctet(ACE_InputCDR& in, std::uint8_t& value);
bool readCdrI8(ACE_InputCDR& in, std::int8_t& value);
bool readCdrU16(ACE_InputCDR& in, std::uint16_t& value);
bool readCdrU32(ACE_InputCDR& in, std::uint32_t& value);
bool readCdrI32(ACE_InputCDR& in, std::int32_t& value);
bool readCdrU64(ACE_InputCDR& in, std::uint64_t& value);
bool readCdrFloat(ACE_InputCDR& in, float& value);
bool readCdrDouble(ACE_InputCDR& in, double& value);
bool skipCdrBytes(ACE_InputCDR& in, std::size_t n);

// ---- one encoder and one decoder per record ----------------------------------------------------------
// Each writes or reads its record's fields in wire order, MsgType first, and returns the stream.

ACE_OutputCDR& encode(ACE_OutputCDR& out, const LogonRequest& r);
ACE_InputCDR& decode(ACE_InputCDR& in, LogonRequest& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const Challenge& r);
ACE_InputCDR& decode(ACE_InputCDR& in, Challenge& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const LogonResponse& r);
ACE_InputCDR& decode(ACE_InputCDR& in, LogonResponse& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const Logoff& r);
ACE_InputCDR& decode(ACE_InputCDR& in, Logoff& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const BusinessReject& r);
ACE_InputCDR& decode(ACE_InputCDR& in, BusinessReject& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const RequestCompletion& r);
ACE_InputCDR& decode(ACE_InputCDR& in, RequestCompletion& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const CurrencyRequest& r);
ACE_InputCDR& decode(ACE_InputCDR& in, CurrencyRequest& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const CurrencyUpdate& r);
ACE_InputCDR& decode(ACE_InputCDR& in, CurrencyUpdate& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const AccountListRequest& r);
ACE_InputCDR& decode(ACE_InputCDR& in, AccountListRequest& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const AccountList& r);
ACE_InputCDR& decode(ACE_InputCDR& in, AccountList& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const PositionRequest& r);
ACE_InputCDR& decode(ACE_InputCDR& in, PositionRequest& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const PositionReport& r);
ACE_InputCDR& decode(ACE_InputCDR& in, PositionReport& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const MessageSyncRequest& r);
ACE_InputCDR& decode(ACE_InputCDR& in, MessageSyncRequest& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const SecurityDefinitionRequest& r);
ACE_InputCDR& decode(ACE_InputCDR& in, SecurityDefinitionRequest& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const SecurityList& r);
ACE_InputCDR& decode(ACE_InputCDR& in, SecurityList& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const MarketDataRequest& r);
ACE_InputCDR& decode(ACE_InputCDR& in, MarketDataRequest& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const LiquidityUpdate& r);
ACE_InputCDR& decode(ACE_InputCDR& in, LiquidityUpdate& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const PositionUpdate& r);
ACE_InputCDR& decode(ACE_InputCDR& in, PositionUpdate& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const UserAccountRelationUpdate& r);
ACE_InputCDR& decode(ACE_InputCDR& in, UserAccountRelationUpdate& r);

// Order: the field list is chosen by MsgType ('D' and 'G', 'F', '8', '9'); any other type is the type byte
// followed by the tail that every type ends with.
ACE_OutputCDR& encode(ACE_OutputCDR& out, const Order& r);
ACE_InputCDR& decode(ACE_InputCDR& in, Order& r);

ACE_OutputCDR& encode(ACE_OutputCDR& out, const SecurityDefinition& r);
ACE_InputCDR& decode(ACE_InputCDR& in, SecurityDefinition& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const MarketDataUpdate& r);
ACE_InputCDR& decode(ACE_InputCDR& in, MarketDataUpdate& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const BarData& r);
ACE_InputCDR& decode(ACE_InputCDR& in, BarData& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const TickData& r);
ACE_InputCDR& decode(ACE_InputCDR& in, TickData& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const BarSummary& r);
ACE_InputCDR& decode(ACE_InputCDR& in, BarSummary& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const BarDataRequest& r);
ACE_InputCDR& decode(ACE_InputCDR& in, BarDataRequest& r);
ACE_OutputCDR& encode(ACE_OutputCDR& out, const TickDataRequest& r);
ACE_InputCDR& decode(ACE_InputCDR& in, TickDataRequest& r);

// ---- whole bodies ------------------------------------------------------------------------------------

namespace wire_detail {

// Room for the encoded form of a record: every text may add its length byte and every value its padding.
template <class Record> constexpr std::size_t encodeCapacity() {
    return sizeof(Record) + 256;
}

// Runs decode over 8-byte-aligned bytes; returns the stream's state.
template <class Record> bool decodeAligned(const char* body, std::size_t length, Record& record) {
    ACE_InputCDR in(body, length, ACE_CDR::BYTE_ORDER_LITTLE_ENDIAN);
    decode(in, record);
    return in.good_bit();
}

std::string takeBytes(ACE_OutputCDR& out);

// An 8-byte-aligned view of a body: the caller's bytes when they are aligned, else a copy of them.
class AlignedBody {
public:
    AlignedBody(const char* body, std::size_t length);
    AlignedBody(const AlignedBody&) = delete;
    AlignedBody& operator=(const AlignedBody&) = delete;
    const char* data() const { return m_data; }

private:
    const char* m_data;
    std::unique_ptr<std::uint64_t[]> m_heap;
    alignas(ACE_CDR::MAX_ALIGNMENT) char m_local[kMaxInboundBodyLength];
};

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
    const wire_detail::AlignedBody aligned(body, length);
    return wire_detail::decodeAligned(aligned.data(), length, record);
}

template <class Record> bool decodeMessage(const std::string& body, Record& record) {
    return decodeMessage(body.data(), body.size(), record);
}
