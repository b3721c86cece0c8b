// The INI reader and writer: whatever a file holds, writing it and reading
// the written form back gives the same sections and values, and the written
// form is stable.
#include <cstdint>
#include <cstdlib>

#include "core/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const IniFile first = IniFile::fromBytes(bytes);
    const QByteArray written = first.writtenForm();
    const IniFile second = IniFile::fromBytes(written);
    if (second.writtenForm() != written)
        std::abort();
    if (second.encoding() != first.encoding())
        std::abort();
    // A value written through the class reads back trimmed and on one line.
    IniFile edited = IniFile::fromBytes(written);
    const QString value = QString::fromUtf8(bytes.left(64));
    edited.write(QStringLiteral("Accesso"), QStringLiteral("Valore"), value);
    const IniFile reread = IniFile::fromBytes(edited.writtenForm());
    const QString back = reread.read(QStringLiteral("accesso"), QStringLiteral("VALORE"));
    if (back.contains(QLatin1Char('\n')) || back.contains(QLatin1Char('\r')))
        std::abort();
    return 0;
}
