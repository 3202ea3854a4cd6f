#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <stdexcept>
#include <vector>

class QIODevice;

namespace orvane {

// Text that is not JSON, found while reading; says what and at which byte.
class JsonSyntaxError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads one JSON document from a device piece by piece, so that a file of any size is walked with a buffer of a
// megabyte and whatever the caller keeps: the caller asks for the next value's kind and then reads it, enters it
// (objects, arrays) or skips it. Every malformation throws JsonSyntaxError, also one found after values were
// handed out, so a caller that acts on values must be able to undo them. A UTF-8 byte-order mark before the
// document is passed over (byte offsets still count it).
//
//     reader.beginObject();
//     QString key;
//     while (reader.nextMember(key))
//         key == u"version"_s ? version = reader.readScalar() : reader.skipValue();
//     reader.expectEnd();
class JsonPullReader final {
public:
    enum class Kind { Object, Array, String, Number, Bool, Null };
    static constexpr int kMaxDepth = 256;
    // Strings (values and member names) keep at most this many bytes of UTF-8, cut at a character boundary;
    // the rest is read and checked but not kept, so that no single string of a document costs more memory.
    static constexpr qsizetype kMaxStringBytes = 1 << 20;

    explicit JsonPullReader(QIODevice& device);

    Kind peek(); // the kind of the next value
    void beginObject();
    bool nextMember(QString& key); // false at the object's end, which it consumes
    void beginArray();
    bool nextElement(); // false at the array's end, which it consumes
    // A string as QString, an integer that fits as qint64, any other number as double, a boolean, null as an
    // invalid QVariant. rawText, when given, receives the value's own text (a number's digits as written).
    QVariant readScalar(QString* rawText = nullptr);
    void skipValue();
    void expectEnd(); // only white space may follow the document
    qint64 offset() const { return m_consumed + m_pos; } // bytes of the document read so far

private:
    int peekByte();
    int nextByte();
    bool refill();
    int nonSpace(); // skips white space, then peeks
    void expect(char c);
    void separator(); // the comma before every member or element but the first
    [[noreturn]] void fail(const char* what) const;
    QString readString();
    QVariant readNumber(QString* rawText);
    void readLiteral(const char* word);
    void enter();

    QIODevice& m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_consumed = 0; // bytes before the buffer
    bool m_eof = false;
    std::vector<bool> m_first; // per open container: no member or element read yet
    QByteArray m_scratch;
};

} // namespace orvane
