/*
 * Reads and writes Qt's INI text as a QSettings format whose values are only texts and lists of
 * texts. read() takes the bytes one logical line at a time through nextLine and turns "[...]"
 * lines into a section prefix. Other lines are split at their first unquoted "=", the key decoded
 * by unescapedKey and the value by unescapedValue, and values that plainText rejects are dropped.
 * write() puts every key under "[General]", encoding keys with escapedKey and texts with
 * escapedValue, whose "@" and NUL forms plainText undoes.
 */
#include "Platform/foundation/PlainIniFormat.h"

#include <QIODevice>
#include <QStringList>
#include <optional>

namespace plat {

namespace {

// Qt's INI text: a backslash escapes the next character (a line end too),
// double quotes keep line ends, commas and semicolons inside a value, ";" at
// the start of a line begins a comment and elsewhere ends the line, and an
// unquoted comma separates the words of a list.

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

struct Line {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype equals = -1; // the first "=" outside quotes
};

// Leading whitespace, blank lines included, is skipped. The line ends at an unquoted line end or
// at a ";" that is not its first character, and pos is left on that character: the next call skips
// a line end as whitespace or takes the ";" as the start of a comment. For "a=1;x\nb=2" the calls
// give "a=1", then skip ";x" and give "b=2".
bool nextLine(QByteArrayView data, qsizetype& pos, Line& line)
{
    const qsizetype n = data.size();
    bool inQuotes = false;
    line.equals = -1;
    qsizetype start = pos;
    while (start < n && isSpace(data[start]))
        ++start;
    qsizetype i = start;
    while (i < n) {
        const char ch = data[i++];
        if (ch == '=') {
            if (!inQuotes && line.equals == -1)
                line.equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (!inQuotes) {
                // Stepping back keeps the line end out of the line and leaves it for the next call
                // to skip.
                --i;
                break;
            }
        } else if (ch == '\\') {
            // The escaped character is taken whatever it is, so an escaped "=", quote or line end
            // neither splits the line, toggles quotes nor ends the line; CRLF or LFCR after a
            // backslash counts as one line end.
            if (i < n) {
                const char escaped = data[i++];
                if (i < n && ((escaped == '\n' && data[i] == '\r') || (escaped == '\r' && data[i] == '\n')))
                    ++i;
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (ch == ';') {
            // A ";" first on the line makes it a comment: the rest of it and the whitespace after
            // it are skipped, and scanning restarts there as a new line.
            if (i == start + 1) {
                while (i < n && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < n && isSpace(data[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line.start = start;
    line.length = i - start;
    // Every line found holds a non-space character, so false comes only when nothing but
    // whitespace and comments is left, which ends read()'s loop.
    return line.length > 0;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "\\" stands for "/", "%XX" and "%UXXXX" for a UTF-16 unit.
QString unescapedKey(QByteArrayView key)
{
    QString result;
    qsizetype i = 0;
    while (i < key.size()) {
        const char ch = key[i];
        if (ch == '\\') {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch == '%') {
            const bool wide = i + 1 < key.size() && key[i + 1] == 'U';
            const qsizetype first = i + (wide ? 2 : 1);
            const int digits = wide ? 4 : 2;
            // Too few characters left (as "%4" at the end) or a non-hex digit make code -1, and
            // the "%" is then copied as it stands; "%41" gives "A" and "%U00E9" gives "é".
            int code = first + digits <= key.size() ? 0 : -1;
            for (int d = 0; code >= 0 && d < digits; ++d) {
                const int v = hexValue(key[first + d]);
                code = v < 0 ? -1 : code * 16 + v;
            }
            if (code >= 0) {
                result += QChar(char16_t(code));
                i = first + digits;
                continue;
            }
        }
        // Starting at i + 1 keeps a "%" that formed no escape inside the copied run.
        qsizetype j = i + 1;
        while (j < key.size() && key[j] != '%' && key[j] != '\\')
            ++j;
        result += QString::fromUtf8(key.sliced(i, j - i));
        i = j;
    }
    return result;
}

QByteArray escapedKey(const QString& key)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        // A "/" becomes "\\", which unescapedKey turns back, while a "\\" in the key falls to
        // "%5C", so the two never mix.
        if (u == '/') {
            out += '\\';
        } else if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-' ||
                   u == '.') {
            out += char(u);
        } else if (u <= 0xFF) {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hex[(u >> shift) & 15];
        }
    }
    return out;
}

void chopTrailingSpaces(QString& text, qsizetype limit)
{
    // Spaces and tabs are cut only past limit, so a tab made by an escape, as in "a\t " written
    // with the escape, stays.
    while (text.size() > limit && (text.back() == QLatin1Char(' ') || text.back() == QLatin1Char('\t')))
        text.chop(1);
}

// The value after "=": one text, or the words of an unquoted list.
QStringList unescapedValue(QByteArrayView value, bool* isList)
{
    QStringList words;
    QString current;
    bool inQuotes = false;
    bool quoted = false;
    // The length of current that trailing trimming may not cut into; skipSpaces and every escape
    // raise it to the length so far.
    qsizetype chopLimit = 0;
    *isList = false;
    qsizetype i = 0;
    auto skipSpaces = [&] {
        while (i < value.size() && (value[i] == ' ' || value[i] == '\t'))
            ++i;
        chopLimit = current.size();
    };
    skipSpaces();
    while (i < value.size()) {
        const char ch = value[i];
        if (ch == '\\') {
            if (++i >= value.size())
                break;
            const char e = value[i++];
            switch (e) {
            case 'a':
                current += QLatin1Char('\a');
                break;
            case 'b':
                current += QLatin1Char('\b');
                break;
            case 'f':
                current += QLatin1Char('\f');
                break;
            case 'n':
                current += QLatin1Char('\n');
                break;
            case 'r':
                current += QLatin1Char('\r');
                break;
            case 't':
                current += QLatin1Char('\t');
                break;
            case 'v':
                current += QLatin1Char('\v');
                break;
            case '"':
            case '?':
            case '\'':
            case '\\':
                current += QLatin1Char(e);
                break;
            case 'x':
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7': {
                // As many digits as follow, kept to 16 bits.
                const int base = e == 'x' ? 16 : 8;
                // Octal starts with the digit after the backslash and takes further digits below
                // 8; hex takes every hex digit after "x"; both wrap to 16 bits, so "\101" and
                // "\x41" each give "A".
                char16_t code = e == 'x' ? 0 : char16_t(e - '0');
                if (e == 'x' && (i >= value.size() || hexValue(value[i]) < 0))
                    break; // "\x" without digits stands for nothing
                while (i < value.size()) {
                    const int v = hexValue(value[i]);
                    if (v < 0 || v >= base)
                        break;
                    code = char16_t(code * base + v);
                    ++i;
                }
                current += QChar(code);
                break;
            }
            case '\n':
            case '\r':
                // An escaped line end joins the next line on and takes the other half of a CRLF or
                // LFCR pair with it; two equal line ends stay two.
                if (i < value.size() && (value[i] == '\n' || value[i] == '\r') && value[i] != e)
                    ++i;
                break;
            default:
                break; // an unknown escape stands for nothing
            }
            chopLimit = current.size();
        } else if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipSpaces();
        } else if (ch == ',' && !inQuotes) {
            // A quoted word keeps its trailing spaces; an unquoted one loses those not protected
            // by chopLimit.
            if (!quoted)
                chopTrailingSpaces(current, chopLimit);
            *isList = true;
            words.append(current);
            current.clear();
            quoted = false;
            ++i;
            skipSpaces();
        } else {
            qsizetype j = i + 1;
            while (j < value.size() && value[j] != '\\' && value[j] != '"' && value[j] != ',')
                ++j;
            current += QString::fromUtf8(value.sliced(i, j - i));
            i = j;
        }
    }
    if (!quoted)
        chopTrailingSpaces(current, chopLimit);
    // The last word is always appended, so words is never empty: an empty value gives one empty
    // text, and "a," gives the list "a" and "".
    words.append(current);
    return words;
}

// The text a value stands for; none for Qt's typed forms ("@Variant(...)",
// "@ByteArray(...)"...) or anything else starting with a single "@".
std::optional<QString> plainText(const QString& value)
{
    if (!value.startsWith(QLatin1Char('@')))
        return value;
    // "@@x" reads as "@x".
    if (value.startsWith(QLatin1String("@@")))
        return value.mid(1);
    // Qt's form of a text holding NUL characters.
    if (value.startsWith(QLatin1String("@String(")) && value.endsWith(QLatin1Char(')')))
        return value.mid(8, value.size() - 9);
    return std::nullopt;
}

QByteArray escapedText(const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    QByteArray out;
    QString run; // characters written as they are, in UTF-8 (surrogate pairs whole)
    auto flush = [&] {
        out += run.toUtf8();
        run.clear();
    };
    // Set by ";", "," or "=", which are written only inside quotes.
    bool needsQuotes = false;
    bool escapeNextIfHexDigit = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == ';' || u == ',' || u == '=')
            needsQuotes = true;
        // "\x" takes every hex digit that follows: a digit after one is escaped too.
        if (escapeNextIfHexDigit && u < 0x80 && hexValue(char(u)) >= 0) {
            // The flag stays set here, so each digit of a run after "\0" is escaped: NUL followed
            // by "12" gives "\0\x31\x32".
            flush();
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
            continue;
        }
        escapeNextIfHexDigit = false;
        // Characters above 0x1F other than quote and backslash, non-ASCII included, go out as they
        // are.
        if (u > 0x1F && u != '"' && u != '\\') {
            run += c;
            continue;
        }
        flush();
        switch (u) {
        case 0:
            out += "\\0";
            escapeNextIfHexDigit = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            // Other control characters take "\x" and one or two hex digits: 0x01 gives "\x1", 0x1B
            // gives "\x1b".
            out += "\\x";
            if (u >= 16)
                out += hex[u >> 4];
            out += hex[u & 15];
            escapeNextIfHexDigit = true;
        }
    }
    flush();
    // Leading or trailing spaces are quoted because the reader would skip or trim them; "a,b" is
    // quoted so it reads back as one text, not a list.
    if (needsQuotes || (!out.isEmpty() && (out.front() == ' ' || out.back() == ' ')))
        return '"' + out + '"';
    return out;
}

QByteArray escapedValue(const QString& text)
{
    // A text holding NUL is wrapped in "@String(...)" and one starting with "@" gets another "@";
    // plainText undoes both, so "@x" is written "@@x" and reads back as "@x".
    if (text.contains(QChar(u'\0')))
        return escapedText(QStringLiteral("@String(") + text + QLatin1Char(')'));
    if (text.startsWith(QLatin1Char('@')))
        return escapedText(QLatin1Char('@') + text);
    return escapedText(text);
}

bool readDevice(QIODevice& device, QSettings::SettingsMap& map)
{
    // Always true: read() never fails, it leaves out what it cannot take.
    map = PlainIniFormat::read(device.readAll());
    return true;
}

bool writeDevice(QIODevice& device, const QSettings::SettingsMap& map)
{
    const QByteArray text = PlainIniFormat::write(map);
    // True only when every byte reached the device.
    return device.write(text) == text.size();
}

} // namespace

QSettings::Format PlainIniFormat::format()
{
    // The static local registers the format on the first call only, even when several threads call
    // at once.
    static const QSettings::Format registered =
        QSettings::registerFormat(QStringLiteral("ini"), readDevice, writeDevice);
    return registered;
}

QSettings::SettingsMap PlainIniFormat::read(const QByteArray& text)
{
    QSettings::SettingsMap map;
    QByteArrayView data(text);
    // A UTF-8 byte-order mark before the first line is dropped.
    if (data.startsWith("\xef\xbb\xbf"))
        data = data.sliced(3);
    QString section;
    qsizetype pos = 0;
    Line line;
    while (nextLine(data, pos, line)) {
        const QByteArrayView content = data.sliced(line.start, line.length);
        if (content.startsWith('[')) {
            const qsizetype close = content.indexOf(']');
            const QByteArrayView name = content.sliced(1, (close < 0 ? content.size() : close) - 1).trimmed();
            // "[General]" in any case adds no prefix, while "[%General]" stands for a section
            // truly named so and gives "General/"; a missing "]" takes the name to the end of the
            // line.
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.sliced(1)) + QLatin1Char('/');
            else
                section = unescapedKey(name) + QLatin1Char('/');
            continue;
        }
        if (line.equals < 0)
            continue;
        // Under "[a%20b]", the line "c\\d=1" gives the key "a b/c/d".
        const QString key = section + unescapedKey(data.sliced(line.start, line.equals - line.start).trimmed());
        bool isList = false;
        const QStringList words =
            unescapedValue(data.sliced(line.equals + 1, line.start + line.length - line.equals - 1), &isList);
        QStringList texts;
        for (const QString& word : words) {
            const std::optional<QString> text = plainText(word);
            // One rejected word leaves the whole value out.
            if (!text)
                break;
            texts.append(*text);
        }
        if (texts.size() != words.size()) {
            map.remove(key); // a later line of the key wins, also when it is left out
            continue;
        }
        // words is never empty, so front() always exists; a value without an unquoted comma stays
        // a single text.
        map.insert(key, isList ? QVariant(texts) : QVariant(texts.front()));
    }
    return map;
}

QByteArray PlainIniFormat::write(const QSettings::SettingsMap& map)
{
    // A key "a/b" is written "a\\b" here, which read() turns back into "a/b".
    QByteArray out = "[General]\n";
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        out += escapedKey(it.key());
        out += '=';
        if (it.value().typeId() == QMetaType::QStringList) {
            const QStringList words = it.value().toStringList();
            for (qsizetype w = 0; w < words.size(); ++w) {
                // read() skips the space after each comma.
                if (w > 0)
                    out += ", ";
                out += escapedValue(words[w]);
            }
        } else {
            out += escapedValue(it.value().toString());
        }
        out += '\n';
    }
    return out;
}

} // namespace plat
