#pragma once
// The two directions of the codec behind one interface, for the codec's own files: each record has one
// template <class Io, class R> void fields(Io&, R&) that lists its fields in wire order and either encodes
// them (FieldWriter, R const) or decodes them (FieldReader). The byte rules are those of WireCodec.h.

#include "client/wire/WireCodec.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// R is the record or the const record: fields(Io&, R&) of one record type, for writing and for reading.
template <class R, class Record>
concept FieldsOf = std::same_as<std::remove_const_t<R>, Record>;

// What a list does with a count above its capacity.
enum class ListOverflow {
    Drop, // the encoder sends the first capacity items; the decoder reads none, stores 0 and ends the record
    Clip, // the encoder sends the first capacity items; the decoder keeps the first capacity items
    SendNone, // the encoder sends a count of 0 and no item; the decoder as Drop
};

class FieldWriter {
public:
    explicit FieldWriter(ACE_OutputCDR& out) : m_out(out) {}

    bool ok() const { return m_out.good_bit(); }

    void field(char v) { writeCdrChar(m_out, v); }
    void field(std::uint8_t v) { writeCdrOctet(m_out, v); }
    void field(std::int8_t v) { writeCdrOctet(m_out, static_cast<std::uint8_t>(v)); }
    void field(std::uint16_t v) { writeCdrU16(m_out, v); }
    void field(std::uint32_t v) { writeCdrU32(m_out, v); }
    void field(std::int32_t v) { writeCdrI32(m_out, v); }
    void field(std::uint64_t v) { writeCdrU64(m_out, v); }
    void field(float v) { writeCdrFloat(m_out, v); }
    void field(double v) { writeCdrDouble(m_out, v); }
    // A counted string of capacity N.
    template <std::size_t N> void text(const char (&f)[N]) { writeCdrString(m_out, f, N); }
    // A fixed array of exactly n bytes.
    template <std::size_t N> void bytes(const char (&f)[N]) { writeCdrCharArray(m_out, f, N); }
    void bytes(const char* p, std::size_t n) { writeCdrCharArray(m_out, p, n); }

    // Writes the count of a list and returns how many of its items follow.
    template <class Count> int count(const Count& count, int capacity, ListOverflow overflow) {
        Count sent = count;
        if (static_cast<int>(count) > capacity) {
            sent = static_cast<Count>(overflow == ListOverflow::SendNone ? 0 : capacity);
        }
        field(sent);
        return std::clamp(static_cast<int>(sent), 0, capacity);
    }

private:
    ACE_OutputCDR& m_out;
};

class FieldReader {
public:
    explicit FieldReader(WireReader& in) : m_in(in) {}

    bool ok() const { return m_in.ok(); }

    template <class T> void field(T& v) { m_in.read(v); }
    // Reads the length byte, clips it to N, reads that many characters and skips the surplus of an
    // over-long string. Characters after a zero byte inside the text are cleared: the text ends there for
    // every reader, so the field holds exactly what a writer of that text would send.
    template <std::size_t N> void text(char (&f)[N]) {
        std::uint8_t length = 0;
        if (!m_in.read(length)) {
            return;
        }
        const std::size_t kept = std::min<std::size_t>(length, N);
        if (!m_in.readBytes(f, kept)) {
            return;
        }
        if (void* end = std::memchr(f, 0, kept)) {
            std::memset(end, 0, kept - static_cast<std::size_t>(static_cast<char*>(end) - f));
        }
        m_in.skip(length - kept);
    }
    template <std::size_t N> void bytes(char (&f)[N]) { m_in.readBytes(f, N); }
    void bytes(char* p, std::size_t n) { m_in.readBytes(p, n); }

    // Reads the count of a list and returns how many items to read; -1 when the record ends here (the body
    // ended, or a count above the capacity that the list drops, stored as 0).
    template <class Count> int count(Count& count, int capacity, ListOverflow overflow) {
        if (!m_in.read(count)) {
            return -1;
        }
        if (static_cast<int>(count) > capacity) {
            if (overflow == ListOverflow::Clip) {
                count = static_cast<Count>(capacity);
                return capacity;
            }
            count = 0;
            return -1;
        }
        return std::max(0, static_cast<int>(count));
    }

private:
    WireReader& m_in;
};

// The encoder and decoder of a record, both from its one field list.
#define QUORVEX_WIRE_CODEC(Record)                                                                           \
    ACE_OutputCDR& encode(ACE_OutputCDR& out, const Record& r) {                                             \
        FieldWriter io(out);                                                                                 \
        fields(io, r);                                                                                       \
        return out;                                                                                          \
    }                                                                                                        \
    void decode(WireReader& in, Record& r) {                                                                 \
        FieldReader io(in);                                                                                  \
        fields(io, r);                                                                                       \
    }
