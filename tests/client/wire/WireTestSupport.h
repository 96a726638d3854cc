#pragma once
// Helpers of the codec tests: expected bodies built byte by byte at the offsets of the protocol, and the
// generic checks that every record type goes through.

#include "client/wire/WireCodec.h"

#include <QByteArray>
#include <QtTest>

#include <cstring>
#include <string_view>

// A body of a fixed size, zero-filled, with little-endian values placed at explicit offsets.
class Bytes {
public:
    explicit Bytes(int size) : m_data(size, '\0') {}

    Bytes& c(int offset, char value) {
        put(offset, &value, 1);
        return *this;
    }
    Bytes& u8(int offset, std::uint8_t value) {
        put(offset, &value, 1);
        return *this;
    }
    Bytes& u16(int offset, std::uint16_t value) { return little(offset, value); }
    Bytes& u32(int offset, std::uint32_t value) { return little(offset, value); }
    Bytes& i32(int offset, std::int32_t value) { return little(offset, static_cast<std::uint32_t>(value)); }
    Bytes& u64(int offset, std::uint64_t value) { return little(offset, value); }
    Bytes& f32(int offset, float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return little(offset, bits);
    }
    Bytes& f64(int offset, double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return little(offset, bits);
    }
    Bytes& raw(int offset, std::string_view text) {
        put(offset, text.data(), static_cast<int>(text.size()));
        return *this;
    }
    // A counted string: the length byte at offset, the characters after it.
    Bytes& str(int offset, std::string_view text) {
        u8(offset, static_cast<std::uint8_t>(text.size()));
        return raw(offset + 1, text);
    }
    QByteArray bytes() const { return m_data; }
    operator QByteArray() const { return m_data; }

private:
    template <class T> Bytes& little(int offset, T value) {
        char b[sizeof(T)];
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            b[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
        put(offset, b, sizeof(T));
        return *this;
    }
    void put(int offset, const void* data, int n) {
        if (offset < 0 || offset + n > m_data.size()) {
            qFatal("Bytes: write at %d+%d outside a body of %d", offset, n, int(m_data.size()));
        }
        std::memcpy(m_data.data() + offset, data, n);
    }
    QByteArray m_data;
};

template <class R> QByteArray encodeToBytes(const R& record) {
    const std::string body = encodeMessage(record);
    return QByteArray(body.data(), static_cast<int>(body.size()));
}

template <class R> bool decodeBytes(const QByteArray& body, R& record) {
    return decodeMessage(body.constData(), static_cast<std::size_t>(body.size()), record);
}

template <class R> bool sameBytes(const R& a, const R& b) {
    return std::memcmp(&a, &b, sizeof(R)) == 0;
}

// Every byte of `partial` is either the byte of `full` or zero: what a decode of a cut body may hold.
template <class R> bool isPrefixOf(const R& partial, const R& full) {
    const auto* p = reinterpret_cast<const unsigned char*>(&partial);
    const auto* f = reinterpret_cast<const unsigned char*>(&full);
    for (std::size_t i = 0; i < sizeof(R); ++i) {
        if (p[i] != 0 && p[i] != f[i]) {
            return false;
        }
    }
    return true;
}

// The checks of one row: the record encodes to exactly the expected bytes (also over a stream whose
// buffer held garbage, so padding is written as zero, not left); the expected bytes decode back to the
// record, from aligned and unaligned memory; every cut of the body decodes as a prefix of the record and
// reports that it ended early.
template <class R> void verifyCodec(const R& record, const QByteArray& expected) {
    QCOMPARE(encodeToBytes(record).toHex(' '), expected.toHex(' '));

    alignas(8) char dirty[sizeof(R) + 256];
    std::memset(dirty, 0xA5, sizeof dirty);
    ACE_OutputCDR out(dirty, sizeof dirty, ACE_CDR::BYTE_ORDER_LITTLE_ENDIAN);
    encode(out, record);
    QVERIFY(out.good_bit());
    QVERIFY(out.begin()->cont() == nullptr);
    QCOMPARE(QByteArray(out.buffer(), static_cast<int>(out.total_length())).toHex(' '), expected.toHex(' '));

    R decoded;
    std::memset(&decoded, 0x5A, sizeof decoded);
    QVERIFY(decodeBytes(expected, decoded));
    QVERIFY2(sameBytes(decoded, record), "decoded record differs from the encoded one");

    QByteArray shifted(1, 'x');
    shifted += expected;
    R fromUnaligned;
    QVERIFY(decodeMessage(shifted.constData() + 1, static_cast<std::size_t>(expected.size()), fromUnaligned));
    QVERIFY(sameBytes(fromUnaligned, record));

    // Bytes after the last field are ignored.
    R withSurplus;
    QVERIFY(decodeBytes(expected + QByteArray(9, '\x7f'), withSurplus));
    QVERIFY(sameBytes(withSurplus, record));

    R previous;
    zeroRecord(previous);
    for (int cut = 1; cut < expected.size(); ++cut) {
        R partial;
        std::memset(&partial, 0x5A, sizeof partial);
        const bool complete = decodeBytes(expected.left(cut), partial);
        QVERIFY2(!complete, qPrintable(QString("cut at %1 reported complete").arg(cut)));
        QVERIFY2(isPrefixOf(partial, record), qPrintable(QString("cut at %1 holds foreign bytes").arg(cut)));
        QVERIFY2(isPrefixOf(previous, partial), qPrintable(QString("cut at %1 lost a field").arg(cut)));
        std::memcpy(static_cast<void*>(&previous), &partial, sizeof(R));
    }
}
