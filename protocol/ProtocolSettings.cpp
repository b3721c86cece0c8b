/*
 * Reads and writes the register's part of the settings file and derives document numbers from it.
 * Writing goes through IniFile::update, whose callback sets the values. NormalizeStartNumber
 * shapes what the user typed before it is stored; ProposedNumber later adds the archive's record
 * count to that start, and ArchiveYear takes the year from an archive's name.
 */
#include "protocol/ProtocolSettings.h"

#include <QFileInfo>
#include <string>

#include "core/Env.h"
#include "core/IniFile.h"
#include "core/TextRoutines.h"

namespace {

// Section and key names are part of the file's format: after a renaming, values stored earlier
// would no longer be found.
const QString kNumbering = QStringLiteral("Numerazione Protocollo");
const QString kStart = QStringLiteral("Inizio");
const QString kYearFlag = QStringLiteral("Indicazione Anno Solare");
const QString kCard = QStringLiteral("Protocollo Documenti");
const QString kOffice = QStringLiteral("Ufficio");
const QString kOperator = QStringLiteral("Operatore");
// The numbering window compares the flag with its own copy of this text, so both have to change
// together.
const QString kYes = QStringLiteral("S\u00EC");

}  // namespace

QString ProtocolSettingsPath()
{
    return Env::programFile(QString::fromLatin1(kSettingsFileName));
}

QString SettingsReadingTask()
{
    return QStringLiteral("lettura delle impostazioni dal file ") + QLatin1String(kSettingsFileName);
}

QString SettingsWritingTask()
{
    return QStringLiteral("scrittura delle impostazioni nel file ") + QLatin1String(kSettingsFileName);
}

NumberingSettings ReadNumbering(const QString& path)
{
    const IniFile ini(path);
    return {ini.read(kNumbering, kStart), ini.read(kNumbering, kYearFlag)};
}

void WriteNumbering(const QString& path, const QString& start, bool yearFlag)
{
    IniFile::update(path, [&](IniFile& ini) {
        ini.write(kNumbering, kStart, Trim(start));
        ini.write(kNumbering, kYearFlag, yearFlag ? kYes : QStringLiteral("No"));
    });
}

OfficeOperator ReadOfficeOperator(const QString& path)
{
    const IniFile ini(path);
    return {ini.read(kCard, kOffice), ini.read(kCard, kOperator)};
}

void WriteOfficeOperator(const QString& path, const OfficeOperator& values)
{
    IniFile::update(path, [&](IniFile& ini) {
        ini.write(kCard, kOffice, Trim(values.office));
        ini.write(kCard, kOperator, Trim(values.operatorName));
    });
}

void RewriteSettings(const QString& path)
{
    IniFile::update(path, [](IniFile&) {});
}

// Rounds the typed text to a whole number of at least 1, working on its digits so that no integer
// type limits the length. Unreadable or negative text gives 1.
QString NormalizeStartNumber(const QString& text)
{
    const QString one = QStringLiteral("1");
    Decimal d;
    if (!ParseDecimal(Trim(text), &d) || d.negative)
        return one;
    std::string digits = d.intDigits.toStdString();
    // The first decimal alone decides: 12,5 gives 13 and 12,49 gives 12.
    if (!d.fracDigits.isEmpty() && d.fracDigits.at(0) >= QLatin1Char('5')) {
        // Half up: add one to the whole part.
        int i = int(digits.size()) - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        // All digits were nines: 99,5 has become 00, and the 1 put in front makes 100.
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i];
    }
    // Numbering starts at 1 at the lowest: a start of 0 would give the first
    // document the number 0.
    if (digits.find_first_not_of('0') == std::string::npos)
        return one;
    return QString::fromStdString(digits);
}

// Start 100, 11 records and the flag set for 2025 give "111/2025". A start that is not a whole
// number returns false and leaves `out` untouched.
bool ProposedNumber(const NumberingSettings& settings, int recordCount, int year, QString* out)
{
    const QString startText = Trim(settings.start);
    int start = 1;
    if (!startText.isEmpty() && !ParseWholeNumber(startText, &start))
        return false;
    // The sum is made in 64 bits, since a large start plus the count could overflow an int. A
    // start below 1 counts as 1.
    const qint64 n = qint64(qMax(start, 1)) + recordCount;
    QString number = QString::number(n);
    if (Trim(settings.yearFlag) == kYes)
        number += QLatin1Char('/') + QString::number(year).rightJustified(4, QLatin1Char('0'));
    if (out)
        *out = number;
    return true;
}

int ArchiveYear(const QString& archivePath, const QDate& today)
{
    const QString name = QFileInfo(Trim(archivePath)).completeBaseName();
    int year = 0;
    // "2025.prt" gives 2025; a name of another length or with other characters falls back to
    // today's year.
    if (name.size() == 4 && ParseWholeNumber(name, &year))
        return year;
    return today.year();
}
