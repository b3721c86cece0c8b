#include "core/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include "core/Cp1252.h"
#include "core/SafeFile.h"
#include "core/TextRoutines.h"

namespace {

bool sameName(const QString& a, const QString& b)
{
    return UpperAscii(a) == UpperAscii(b);
}

QString decodeText(const QByteArray& bytes, IniFile::Encoding* encoding)
{
    const auto starts = [&bytes](std::initializer_list<unsigned char> mark) {
        if (bytes.size() < qsizetype(mark.size()))
            return false;
        qsizetype i = 0;
        for (unsigned char m : mark)
            if (static_cast<unsigned char>(bytes.at(i++)) != m)
                return false;
        return true;
    };
    const auto decodeWith = [](QStringConverter::Encoding e, QByteArrayView data) {
        QStringDecoder d(e, QStringConverter::Flag::ConvertInitialBom);
        return QString(d.decode(data));
    };
    if (starts({0xEF, 0xBB, 0xBF})) {
        *encoding = IniFile::Encoding::Utf8;
        return decodeWith(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
    }
    if (starts({0xFF, 0xFE})) {
        *encoding = IniFile::Encoding::Utf16LE;
        return decodeWith(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2));
    }
    if (starts({0xFE, 0xFF})) {
        *encoding = IniFile::Encoding::Utf16BE;
        return decodeWith(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2));
    }
    *encoding = IniFile::Encoding::Utf8;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Not UTF-8: a file saved by an older editor in the Windows code page.
    // Read it as such so no character is lost; it is written back as UTF-8.
    return Cp1252::decode(bytes);
}

QVector<QString> splitLines(const QString& text)
{
    QVector<QString> lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(current);
            current.clear();
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

}  // namespace

IniFile::IniFile(const QString& path) : m_path(path)
{
    QFile f(path);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly))
        throw IniReadError("cannot open " + path.toStdString());
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw IniReadError("cannot read " + path.toStdString());
    parse(bytes);
}

IniFile IniFile::fromBytes(const QByteArray& bytes)
{
    IniFile ini;
    ini.parse(bytes);
    return ini;
}

void IniFile::parse(const QByteArray& bytes)
{
    m_sections.clear();
    const QString text = decodeText(bytes, &m_encoding);
    Section* current = nullptr;
    for (const QString& raw : splitLines(text)) {
        const QString line = Trim(raw);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() >= 2) {
            const QString name = Trim(line.mid(1, line.size() - 2));
            current = findSection(name);
            if (!current) {
                m_sections.append(Section{name, {}});
                current = &m_sections.last();
            }
            continue;
        }
        if (!current)
            continue;  // before the first section
        Line l;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            l.entry = true;
            l.key = Trim(line.left(eq));
            l.value = Trim(line.mid(eq + 1));
        } else {
            l.text = line;
        }
        current->lines.append(l);
    }
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    for (Section& s : m_sections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    for (const Section& s : m_sections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

QString IniFile::read(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Section* s = findSection(section);
    if (!s)
        return defaultValue;
    for (const Line& l : s->lines)
        if (l.entry && sameName(l.key, key))
            return l.value;
    return defaultValue;
}

void IniFile::write(const QString& section, const QString& key, const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    Section* s = findSection(section);
    if (!s) {
        m_sections.append(Section{section, {}});
        s = &m_sections.last();
    }
    for (Line& l : s->lines) {
        if (l.entry && sameName(l.key, key)) {
            l.value = v;
            return;
        }
    }
    Line l;
    l.entry = true;
    l.key = key;
    l.value = v;
    s->lines.append(l);
}

QByteArray IniFile::writtenForm() const
{
    QString text;
    for (const Section& s : m_sections) {
        text += QLatin1Char('[') + s.name + QLatin1String("]\n");
        for (const Line& l : s.lines) {
            if (l.entry)
                text += l.key + QLatin1Char('=') + l.value + QLatin1Char('\n');
            else
                text += l.text + QLatin1Char('\n');
        }
        text += QLatin1Char('\n');
    }
    switch (m_encoding) {
    case Encoding::Utf16LE: {
        QStringEncoder enc(QStringConverter::Utf16LE);
        return QByteArray("\xFF\xFE", 2) + QByteArray(enc.encode(text));
    }
    case Encoding::Utf16BE: {
        QStringEncoder enc(QStringConverter::Utf16BE);
        return QByteArray("\xFE\xFF", 2) + QByteArray(enc.encode(text));
    }
    case Encoding::Utf8:
        break;
    }
    return QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8();
}

void IniFile::release()
{
    WriteFileSafely(m_path, writtenForm());
}
