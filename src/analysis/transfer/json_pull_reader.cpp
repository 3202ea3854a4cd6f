#include "analysis/transfer/json_pull_reader.h"

#include <QIODevice>

#include <string>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

constexpr qint64 kChunkBytes = 1 << 20;

int hexValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void appendUtf8(QByteArray& out, char32_t code)
{
    if (code < 0x80) {
        out.append(static_cast<char>(code));
    } else if (code < 0x800) {
        out.append(static_cast<char>(0xC0 | (code >> 6)));
        out.append(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(static_cast<char>(0xE0 | (code >> 12)));
        out.append(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.append(static_cast<char>(0xF0 | (code >> 18)));
        out.append(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.append(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

} // namespace

JsonPullReader::JsonPullReader(QIODevice& device) : m_device(device) {}

bool JsonPullReader::refill()
{
    if (m_eof)
        return false;
    const bool first = m_consumed == 0 && m_buffer.isEmpty();
    m_consumed += m_pos;
    m_buffer = m_device.read(kChunkBytes);
    m_pos = 0;
    if (m_buffer.isEmpty()) {
        m_eof = true;
        return false;
    }
    if (first && m_buffer.startsWith("\xEF\xBB\xBF")) // a UTF-8 byte-order mark before the document
        m_pos = 3;
    return true;
}

int JsonPullReader::peekByte()
{
    while (m_pos >= m_buffer.size()) { // a chunk may be all byte-order mark
        if (!refill())
            return -1;
    }
    return static_cast<unsigned char>(m_buffer[m_pos]);
}

int JsonPullReader::nextByte()
{
    const int c = peekByte();
    if (c >= 0)
        ++m_pos;
    return c;
}

int JsonPullReader::nonSpace()
{
    for (;;) {
        const int c = peekByte();
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            return c;
        ++m_pos;
    }
}

void JsonPullReader::fail(const char* what) const
{
    throw JsonSyntaxError(std::string(what) + " at byte " + std::to_string(m_consumed + m_pos));
}

void JsonPullReader::expect(char c)
{
    const int got = nonSpace();
    if (got < 0)
        fail("unexpected end of data");
    if (got != c)
        fail((std::string("expected '") + c + "'").c_str());
    ++m_pos;
}

JsonPullReader::Kind JsonPullReader::peek()
{
    switch (nonSpace()) {
    case '{':
        return Kind::Object;
    case '[':
        return Kind::Array;
    case '"':
        return Kind::String;
    case 't':
    case 'f':
        return Kind::Bool;
    case 'n':
        return Kind::Null;
    case -1:
        fail("unexpected end of data");
    default:
        if (const int c = nonSpace(); c == '-' || isDigit(c))
            return Kind::Number;
        fail("unexpected character");
    }
}

void JsonPullReader::enter()
{
    if (m_first.size() >= kMaxDepth)
        fail("nesting too deep");
    m_first.push_back(true);
}

void JsonPullReader::beginObject()
{
    expect('{');
    enter();
}

void JsonPullReader::beginArray()
{
    expect('[');
    enter();
}

void JsonPullReader::separator()
{
    if (m_first.back())
        m_first.back() = false;
    else
        expect(',');
}

bool JsonPullReader::nextMember(QString& key)
{
    const int c = nonSpace();
    if (c < 0)
        fail("unexpected end of data");
    if (c == '}') {
        ++m_pos;
        m_first.pop_back();
        return false;
    }
    separator();
    if (nonSpace() != '"')
        fail("expected a member name");
    key = readString();
    expect(':');
    return true;
}

bool JsonPullReader::nextElement()
{
    const int c = nonSpace();
    if (c < 0)
        fail("unexpected end of data");
    if (c == ']') {
        ++m_pos;
        m_first.pop_back();
        return false;
    }
    separator();
    return true;
}

QString JsonPullReader::readString()
{
    expect('"');
    m_scratch.clear();
    bool cut = false;
    for (;;) {
        if (m_scratch.size() > kMaxStringBytes) { // an escape went past the limit
            m_scratch.truncate(kMaxStringBytes);
            cut = true;
        }
        if (m_pos >= m_buffer.size() && !refill())
            fail("unexpected end of data in a string");
        // Copy the plain run up to the next quote, backslash or control character in one go.
        const char* data = m_buffer.constData();
        qsizetype end = m_pos;
        while (end < m_buffer.size()) {
            const auto c = static_cast<unsigned char>(data[end]);
            if (c == '"' || c == '\\' || c < 0x20)
                break;
            ++end;
        }
        if (m_scratch.size() < kMaxStringBytes)
            m_scratch.append(data + m_pos, std::min(end - m_pos, kMaxStringBytes - m_scratch.size()));
        else
            cut = true;
        m_pos = end;
        if (m_pos >= m_buffer.size())
            continue;
        const int c = nextByte();
        if (c == '"') {
            if (!cut && m_scratch.size() < kMaxStringBytes)
                return QString::fromUtf8(m_scratch);
            // The cut may have split the last character: its replacement goes.
            QString text = QString::fromUtf8(m_scratch);
            if (text.endsWith(QChar::ReplacementCharacter))
                text.chop(1);
            return text;
        }
        if (c != '\\')
            fail("control character in a string");
        switch (nextByte()) {
        case '"': m_scratch.append('"'); break;
        case '\\': m_scratch.append('\\'); break;
        case '/': m_scratch.append('/'); break;
        case 'b': m_scratch.append('\b'); break;
        case 'f': m_scratch.append('\f'); break;
        case 'n': m_scratch.append('\n'); break;
        case 'r': m_scratch.append('\r'); break;
        case 't': m_scratch.append('\t'); break;
        case 'u': {
            auto hex4 = [this] {
                char32_t value = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = hexValue(nextByte());
                    if (digit < 0)
                        fail("bad \\u escape");
                    value = value * 16 + static_cast<char32_t>(digit);
                }
                return value;
            };
            char32_t code = hex4();
            if (code >= 0xD800 && code < 0xDC00 && peekByte() == '\\') {
                ++m_pos;
                if (nextByte() != 'u')
                    fail("bad surrogate pair");
                const char32_t low = hex4();
                if (low < 0xDC00 || low > 0xDFFF)
                    fail("bad surrogate pair");
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            } else if (code >= 0xD800 && code < 0xE000) {
                code = 0xFFFD; // a lone surrogate
            }
            appendUtf8(m_scratch, code);
            break;
        }
        default:
            fail("bad escape in a string");
        }
    }
}

QVariant JsonPullReader::readNumber(QString* rawText)
{
    nonSpace();
    m_scratch.clear();
    auto take = [this] { m_scratch.append(static_cast<char>(nextByte())); };
    bool integral = true;
    if (peekByte() == '-')
        take();
    if (peekByte() == '0') {
        take();
    } else if (isDigit(peekByte())) {
        while (isDigit(peekByte()))
            take();
    } else {
        fail("bad number");
    }
    if (peekByte() == '.') {
        integral = false;
        take();
        if (!isDigit(peekByte()))
            fail("bad number");
        while (isDigit(peekByte()))
            take();
    }
    if (peekByte() == 'e' || peekByte() == 'E') {
        integral = false;
        take();
        if (peekByte() == '+' || peekByte() == '-')
            take();
        if (!isDigit(peekByte()))
            fail("bad number");
        while (isDigit(peekByte()))
            take();
    }
    if (rawText)
        *rawText = QString::fromLatin1(m_scratch);
    if (integral) {
        bool ok = false;
        const qint64 value = m_scratch.toLongLong(&ok);
        if (ok)
            return QVariant::fromValue<qint64>(value);
    }
    return m_scratch.toDouble();
}

void JsonPullReader::readLiteral(const char* word)
{
    nonSpace();
    for (const char* p = word; *p; ++p) {
        if (nextByte() != *p)
            fail("bad literal");
    }
}

QVariant JsonPullReader::readScalar(QString* rawText)
{
    switch (peek()) {
    case Kind::String: {
        QString text = readString();
        if (rawText)
            *rawText = text;
        return text;
    }
    case Kind::Number:
        return readNumber(rawText);
    case Kind::Bool: {
        const bool value = nonSpace() == 't';
        readLiteral(value ? "true" : "false");
        if (rawText)
            *rawText = value ? u"true"_s : u"false"_s;
        return value;
    }
    case Kind::Null:
        readLiteral("null");
        if (rawText)
            *rawText = u"null"_s;
        return {};
    case Kind::Object:
    case Kind::Array:
        break;
    }
    fail("expected a plain value");
}

void JsonPullReader::skipValue()
{
    switch (peek()) {
    case Kind::Object: {
        beginObject();
        QString key;
        while (nextMember(key))
            skipValue();
        return;
    }
    case Kind::Array:
        beginArray();
        while (nextElement())
            skipValue();
        return;
    default:
        readScalar();
    }
}

void JsonPullReader::expectEnd()
{
    if (nonSpace() >= 0)
        fail("data after the end of the document");
}

} // namespace orvane
